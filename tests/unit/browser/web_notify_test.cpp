// Web notifications: delivery in subscription order with the exact arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/web_notify.h"

namespace {

struct CListener {
    explicit CListener(std::vector<std::string>* log, const char* name) : log(log), name(name) {}
    void OnWebNotify(UINT code, WPARAM wParam, LPARAM lParam) {
        log->push_back(name + ":" + std::to_string(code) + "," + std::to_string(wParam) + "," +
                       std::to_string(lParam));
    }
    std::vector<std::string>* log;
    std::string name;
};

TEST(WebNotify, DeliversToEverySubscriptionInOrder) {
    std::vector<std::string> log;
    CListener first(&log, "a"), second(&log, "b");
    CWebNotify source;
    ICWebNotifyEventHandler* h1 = source.Subscribe(&first, &CListener::OnWebNotify);
    source.Subscribe(&second, &CListener::OnWebNotify);
    source.Subscribe(&first, &CListener::OnWebNotify);
    ASSERT_NE(h1, nullptr);

    source.Fire(WN_TITLE_CHANGE, 3, -5);
    source.Fire(WN_NAVIGATE_BLOCKED, 0, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:9,3,-5", "b:9,3,-5", "a:9,3,-5", "a:10,0,7",
                                             "b:10,0,7", "a:10,0,7"}));

    // The returned handler is the subscription itself.
    log.clear();
    h1->Invoke(WN_DOCUMENT_COMPLETE, 1, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0,1,2"}));
}

TEST(WebNotify, PointerSizedArgumentsArriveWhole) {
    std::vector<std::string> log;
    CListener l(&log, "p");
    CWebNotify source;
    source.Subscribe(&l, &CListener::OnWebNotify);
    int object = 0;
    LPARAM address = reinterpret_cast<LPARAM>(&object);
    source.Fire(WN_DOCUMENT_COMPLETE, 0, address);
    EXPECT_EQ(log, (std::vector<std::string>{"p:0,0," + std::to_string(address)}));
}

}  // namespace
