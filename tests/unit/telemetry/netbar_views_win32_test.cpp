// The café keys are looked for in both registry views of HKEY_LOCAL_MACHINE, the 64-bit view
// first. Wine's 32-bit prefix has one registry, where the view flags change nothing, so each
// view here is a private key of its own: a key made in one of them is found through that
// view, and the flags asked for show which view answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "telemetry/hklm_views_win32.h"
#include "telemetry/netbar_detect.h"

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Two private keys under HKEY_CURRENT_USER standing in for the 64-bit and the 32-bit view,
// and the opens asked of them, in order.
class TwoViews {
public:
    TwoViews() {
        name_ = L"Software\\ZemrathTests\\views-" + std::to_wstring(GetCurrentProcessId());
        ok_ = Make(L"\\64", &root64_) && Make(L"\\32", &root32_);
    }
    ~TwoViews() {
        if (root64_) RegCloseKey(root64_);
        if (root32_) RegCloseKey(root32_);
        RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, name_.c_str());
    }
    bool ok() const { return ok_; }
    std::vector<HklmView> views() const {
        return {{root64_, KEY_WOW64_64KEY}, {root32_, KEY_WOW64_32KEY}};
    }
    KeyOpener opener() {
        return [this](HKEY root, const wchar_t* path, REGSAM access, HKEY* key) {
            asked.push_back({root == root64_   ? "64"
                             : root == root32_ ? "32"
                                               : "other",
                             access, path});
            return RegOpenKeyExW(root, path, 0, access, key);
        };
    }
    HKEY root(bool view64) const { return view64 ? root64_ : root32_; }

    struct Open {
        std::string root;
        REGSAM access;
        std::wstring path;
    };
    std::vector<Open> asked;

private:
    bool Make(const wchar_t* leaf, HKEY* key) {
        return RegCreateKeyExW(HKEY_CURRENT_USER, (name_ + leaf).c_str(), 0, nullptr, 0,
                               KEY_ALL_ACCESS, nullptr, key, nullptr) == ERROR_SUCCESS;
    }
    std::wstring name_;
    HKEY root64_ = nullptr, root32_ = nullptr;
    bool ok_ = false;
};

bool MakeKey(HKEY root, const std::wstring& path) {
    HKEY made = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made,
                        nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(made);
    return true;
}

std::wstring WithoutLeadingSeparators(std::wstring path) {
    while (!path.empty() && path[0] == L'\\') path.erase(0, 1);
    return path;
}

TEST(NetbarViews, TheMachineIsAskedInTheSixtyFourBitViewFirstThenTheThirtyTwoBitView) {
    const std::vector<HklmView> views = MachineViews();
    ASSERT_EQ(2u, views.size());
    EXPECT_EQ(HKEY_LOCAL_MACHINE, views[0].root);
    EXPECT_EQ(static_cast<REGSAM>(KEY_WOW64_64KEY), views[0].view);
    EXPECT_EQ(HKEY_LOCAL_MACHINE, views[1].root);
    EXPECT_EQ(static_cast<REGSAM>(KEY_WOW64_32KEY), views[1].view);
}

struct ViewCase {
    const char* name;
    bool in64, in32;
    bool found;
    std::vector<std::string> asked;  // the views opened, in order
};

TEST(NetbarViews, AKeyInEitherViewIsFoundAndTheSixtyFourBitViewAnswersFirst) {
    const ViewCase cases[] = {
        {"in neither view", false, false, false, {"64", "32"}},
        {"in the 64-bit view only", true, false, true, {"64"}},
        {"in the 32-bit view only", false, true, true, {"64", "32"}},
        {"in both views", true, true, true, {"64"}},
    };
    const wchar_t path[] =
        L"\\SOFTWARE\\Hintsoft\\PubwinClient";  // leading separator as in the table
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        TwoViews views;
        ASSERT_TRUE(views.ok());
        if (c.in64) {
            ASSERT_TRUE(MakeKey(views.root(true), WithoutLeadingSeparators(path)));
        }
        if (c.in32) {
            ASSERT_TRUE(MakeKey(views.root(false), WithoutLeadingSeparators(path)));
        }
        EXPECT_EQ(c.found, KeyExistsInViews(path, views.views(), views.opener()));
        std::vector<std::string> asked;
        for (const TwoViews::Open& open : views.asked) {
            asked.push_back(open.root);
            // The right to query values only, in the view's own flag.
            EXPECT_EQ(static_cast<REGSAM>(KEY_QUERY_VALUE |
                                          (open.root == "64" ? KEY_WOW64_64KEY : KEY_WOW64_32KEY)),
                      open.access);
            EXPECT_EQ(WithoutLeadingSeparators(path), open.path);
        }
        EXPECT_EQ(c.asked, asked);
    }
}

// Every registry row of the café table, made in one view only, gives the row's own code.
TEST(NetbarViews, EveryRegistryRowIsDetectedFromEitherView) {
    const std::vector<std::wstring> rows = NetbarRegistryTraces();
    ASSERT_EQ(19u, rows.size());
    for (bool view64 : {true, false}) {
        for (const std::wstring& row : rows) {
            SCOPED_TRACE(Narrow(row) + (view64 ? " in the 64-bit view" : " in the 32-bit view"));
            TwoViews views;
            ASSERT_TRUE(views.ok());
            const KeyOpener open = views.opener();
            const NetbarView registry{
                [&](const wchar_t* p) { return KeyExistsInViews(p, views.views(), open); }, {}};
            EXPECT_EQ(-1, DetectNetbarIn(registry));
            ASSERT_TRUE(MakeKey(views.root(view64), WithoutLeadingSeparators(row)));
            const NetbarView onlyThisRow{[&](const wchar_t* p) { return row == p; }, {}};
            const int expected = DetectNetbarIn(onlyThisRow);
            ASSERT_GE(expected, 0);
            EXPECT_EQ(expected, DetectNetbarIn(registry));
        }
    }
}

}  // namespace
