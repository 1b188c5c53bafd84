// One table of server behaviours that both builds must answer alike: redirects without end
// or to schemes a download must not follow, lengths that lie, headers and bodies that
// trickle, and file names that are devices on Windows. Each case also runs as a pool task
// that is stopped while it is in flight: StopAll must come back within 5 seconds.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "net/http_timeouts.h"
#include "net/perform_request.h"
#include "net/task_pool.h"
#include "temp_dir.h"
#include "test_server.h"

namespace {

enum class Server { Main, Raw };

struct Case {
    const char* name;
    Server server;
    std::string path;
    // 0: no target; 1: a file in the target folder; 2: the folder, named from the address
    int target;
    HttpResult expected;
};

std::vector<Case> Cases() {
    return {
        {"redirect loop", Server::Main, "/loop", 0, HttpResult::RequestFailed},
        {"redirect to file:", Server::Raw, "/to/file", 1, HttpResult::RequestFailed},
        {"redirect to ftp:", Server::Raw, "/to/ftp", 1, HttpResult::RequestFailed},
        {"a redirect that stays on http", Server::Main, "/redirect/bytes/50", 1, HttpResult::Ok},
        {"Content-Length: abc", Server::Raw, "/length/abc", 1, HttpResult::StatusFailed},
        {"two differing lengths", Server::Raw, "/length/conflict", 1, HttpResult::StatusFailed},
        {"the same length twice", Server::Raw, "/length/same", 1, HttpResult::Ok},
        {"chunked with a length", Server::Raw, "/length/chunked", 1, HttpResult::StatusFailed},
        {"body shorter than announced", Server::Main, "/short/25000/12000", 1,
         HttpResult::ReadFailed},
        {"headers at 2 bytes a second", Server::Raw, "/drip/headers", 0, HttpResult::RequestFailed},
        {"body at 2 bytes a second", Server::Raw, "/drip/body", 1, HttpResult::ReadFailed},
        {"file name NUL", Server::Main, "/bytes/10/NUL", 2, HttpResult::FileCreateFailed},
        {"file name con.txt", Server::Main, "/bytes/10/con.txt", 2, HttpResult::FileCreateFailed},
        {"file name Com1", Server::Main, "/bytes/10/Com1", 2, HttpResult::FileCreateFailed},
        {"file name lpt9.log", Server::Main, "/bytes/10/lpt9.log", 2, HttpResult::FileCreateFailed},
        {"file name aux", Server::Main, "/bytes/10/aux", 2, HttpResult::FileCreateFailed},
        {"file name COM0 is no device", Server::Main, "/bytes/10/COM0", 2, HttpResult::Ok},
    };
}

// A query makes each request unique in the server's log; a file name is taken whole from
// the last segment, so the cases that name files go without one.
std::string Tagged(const Case& c, int round) {
    if (c.path.rfind("/bytes/", 0) == 0) return c.path;
    std::string tag = c.name;
    for (char& ch : tag)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return c.path + "?case=" + tag + std::to_string(round);
}

std::wstring Address(const Case& c, int round) {
    return c.server == Server::Main ? TestUrl(Tagged(c, round)) : TestRawUrl(Tagged(c, round));
}

class HostileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!TestServerReady(why)) GTEST_FAIL() << why;
        // A short stall window so that the trickling cases end in a few seconds.
        SetHttpTimeouts(2000, 1500);
    }
    void TearDown() override { SetHttpTimeouts(10000, 30000); }
};

TEST_F(HostileServerTest, BothBuildsGiveTheSameResults) {
    for (const Case& c : Cases()) {
        CTempDir dir;
        DownloadTask task;
        task.url = Address(c, 0);
        task.targetPath = c.target == 0 ? L"" : c.target == 1 ? dir.File("body.bin") : dir.Wide();
        task.nameFromUrl = c.target == 2;
        CStopFlag stop;
        EXPECT_EQ(PerformRequest(task, stop), c.expected) << c.name;
        if (c.expected == HttpResult::FileCreateFailed) {
            EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.name;
        }
    }
    // The loop was followed ten times after the first request, then refused.
    const Case loop = Cases()[0];
    EXPECT_EQ(TestRequestsTo(Tagged(loop, 0)).size(), 11u);
}

struct Started {
    std::mutex lock;
    std::condition_variable signal;
    bool started = false;
};

void OnStarted(std::uintptr_t userData, int, int event, int, std::uintptr_t) {
    if (event != static_cast<int>(TaskEvent::Started)) return;
    auto* s = reinterpret_cast<Started*>(userData);
    std::lock_guard<std::mutex> guard(s->lock);
    s->started = true;
    s->signal.notify_all();
}

TEST_F(HostileServerTest, StopAllReturnsWithinFiveSecondsInEveryCase) {
    std::vector<Case> cases = Cases();
    // And a server that never answers at all.
    cases.push_back({"no answer", Server::Main, "/stall", 1, HttpResult::Stopped});
    for (const Case& c : cases) {
        CTempDir dir;
        CTaskPool pool;
        ASSERT_TRUE(pool.Start());
        Started started;
        DownloadTask task;
        task.url = Address(c, 1);
        task.targetPath = c.target == 0 ? L"" : c.target == 1 ? dir.File("body.bin") : dir.Wide();
        task.nameFromUrl = c.target == 2;
        task.callback = &OnStarted;
        task.userData = reinterpret_cast<std::uintptr_t>(&started);
        ASSERT_EQ(pool.AddTask(task), 1);
        {
            std::unique_lock<std::mutex> guard(started.lock);
            started.signal.wait_for(guard, std::chrono::seconds(5),
                                    [&] { return started.started; });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // in flight
        auto begin = std::chrono::steady_clock::now();
        pool.StopAll();
        auto elapsed = std::chrono::steady_clock::now() - begin;
        EXPECT_LT(elapsed, std::chrono::milliseconds(5500)) << c.name;
    }
}

}  // namespace
