// The Windows launcher's whole player flow under Wine, with the scripted engine over the wire:
// every page the launcher's views load is a real request the demo platform logs, and every
// window is the shipped code's, checked where the system keeps it (position, z-order,
// visibility).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "flow_fixture.h"
#include "platform/text/utf8_codec.h"
#include "tests/common/skin_geometry.h"

namespace {

constexpr int kWait = 20000;
const char kStart[] =
    "index.html go /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1";
const char kQQStart[] =
    "/login?go=qq go /zem/wd/start.html?wd_username=qq_player&wd_server=s1&wd_entergame=1";
const wchar_t kCaption[] = L"提示";
const wchar_t kExitQuestion[] = L"此操作将退出游戏，是否继续？";
const wchar_t kGameExitQuestion[] = L"正在游戏中，确认退出？";

// The query of the first statistics request whose event code is at, as ordered pairs.
std::vector<std::pair<std::string, std::string>> StatsQuery(const std::string& at) {
    for (const std::string& line : Requests()) {
        if (line.rfind("GET /ps.gif?", 0) != 0 || line.find("&at=" + at + " ") == std::string::npos)
            continue;
        const std::string query = line.substr(12, line.rfind(' ') - 12);
        std::vector<std::pair<std::string, std::string>> fields;
        size_t start = 0;
        while (start <= query.size()) {
            size_t end = query.find('&', start);
            if (end == std::string::npos) end = query.size();
            const std::string field = query.substr(start, end - start);
            const size_t eq = field.find('=');
            fields.emplace_back(field.substr(0, eq),
                                eq == std::string::npos ? "" : field.substr(eq + 1));
            start = end + 1;
        }
        return fields;
    }
    return {};
}

std::string Keys(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string keys;
    for (const auto& f : fields) keys += f.first + ",";
    return keys;
}

std::map<std::string, std::string> AsMap(
    const std::vector<std::pair<std::string, std::string>>& fields) {
    return {fields.begin(), fields.end()};
}

// What the screen shows at a point: the picture the player sees, whatever the system's own
// window order says.
COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

// Where the launcher centres a window of that size in the work area.
POINT Centred(int width, int height) {
    const RECT work = WorkArea();
    return POINT{(work.right - width) / 2, (work.bottom - height) / 2};
}

// The open message box of the process with that caption, or null.
HWND QuestionBox(const CLauncherRun& run, const std::wstring& caption) {
    for (const CShownWindow& w : run.Windows())
        if (w.className == L"#32770" && w.title == caption) return w.hwnd;
    return nullptr;
}

// Whether the screen shows the login window's page (the test engine's paper) at points spread
// over the page, leaving out those a message box covers.
bool ScreenShowsThePage(const RECT& login, HWND box) {
    RECT cover = {};
    if (box != nullptr) GetWindowRect(box, &cover);
    int seen = 0;
    for (int dx : {40, 975 / 2, 975 - 40}) {
        for (int dy : {40, 579 / 2, 579 - 40}) {
            const POINT p = {login.left + 147 + dx, login.top + 147 + dy};
            if (PtInRect(&cover, p)) continue;
            if (ScreenPixel(p.x, p.y) != RGB(240, 232, 210)) return false;
            ++seen;
        }
    }
    return seen >= 4;
}

class WindowsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FlowReady())
            GTEST_SKIP() << "ZEM_FLOW_DIR names no demo platform (run through with-demo-platform)";
        WriteSetting(L"Common", L"TopMost", L"0");
        WriteSetting(L"Common", L"Refer", L"e2etag");
        WriteSetting(L"Common", L"UID", L"u7");
        WriteSetting(L"Common", L"ActiveCount", nullptr);
        DeleteFileW(FlowPath(L"request.log").c_str());
    }
    // The login pair shown for the first time: the page requested and shown, centred.
    const CShownWindow* WaitForLogin(std::vector<CShownWindow>& windows) {
        const CShownWindow* login = nullptr;
        WaitFor(
            [&] {
                windows = run.Windows();
                login = run.Find(windows, IsLogin);
                return login != nullptr && login->rect.left >= 0;
            },
            kWait);
        return login;
    }
    int ZOrder(const std::vector<CShownWindow>& windows, bool (*fits)(const CShownWindow&)) {
        for (size_t i = 0; i < windows.size(); ++i)
            if (fits(windows[i])) return int(i);
        return -1;
    }

    CSettingsGuard settings;
    CLauncherRun run;
};

TEST_F(WindowsFlow, SignsInPlaysReturnsSignsInThroughQQAndQuits) {
    ASSERT_TRUE(run.Start());

    // Normal start: the login page is requested and the pair is shown centred, the login window
    // above the backdrop.
    std::vector<CShownWindow> windows;
    const CShownWindow* login = WaitForLogin(windows);
    ASSERT_NE(nullptr, login) << "the login window was never shown";
    const POINT centre = Centred(skin::kPairWidth, skin::kPairHeight);
    EXPECT_EQ(centre.x, login->rect.left);
    EXPECT_EQ(centre.y, login->rect.top);
    const CShownWindow* backdrop = run.Find(windows, IsBackdrop);
    ASSERT_NE(nullptr, backdrop);
    EXPECT_TRUE(EqualRect(&backdrop->rect, &login->rect));
    EXPECT_LT(ZOrder(windows, IsLogin), ZOrder(windows, IsBackdrop));
    EXPECT_EQ(0, login->exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(1u, CountRequests("GET /zem/wd/index.html?referer=e2etag&"));
    EXPECT_EQ(1u, CountRequests("&version=3000&"));

    // The version check, once; the activation report with its fields in their order.
    ASSERT_TRUE(
        WaitFor([] { return CountRequests("GET /quarne/zem/official/app.ini 200") == 1; }, kWait));
    ASSERT_TRUE(WaitFor([] { return !StatsQuery("5").empty(); }, kWait)) << "no activation report";
    const auto fields = StatsQuery("5");
    EXPECT_EQ("id,gid,e1,e2,e3,e4,e5,e6,e8,e9,at,", Keys(fields));
    auto report = AsMap(fields);
    EXPECT_EQ("2", report["id"]);
    EXPECT_EQ("1069", report["gid"]);
    EXPECT_EQ("wd", report["e1"]);
    EXPECT_EQ("e2etag", report["e2"]);
    EXPECT_EQ("u7", report["e3"]);
    EXPECT_EQ(WideToUtf8(ReadSetting(L"Install", L"GUID")), report["e4"]);
    EXPECT_EQ(32u, report["e4"].size());
    EXPECT_EQ(32u, report["e5"].size());
    EXPECT_EQ(std::string::npos, report["e5"].find_first_not_of("0123456789abcdef"));
    EXPECT_EQ("2", report["e6"]);
    EXPECT_EQ("3000", report["e8"]);
    // The install time travels with its space, which the HTTP layer sends escaped.
    std::string installTime = WideToUtf8(ReadSetting(L"Install", L"InstallTime"));
    installTime.replace(installTime.find(' '), 1, "%20");
    EXPECT_EQ(installTime, report["e9"]);
    EXPECT_EQ(L"1", ReadSetting(L"Common", L"ActiveCount"));

    // Start: the login page keeps its page (the start address is not loaded there) and the
    // game window opens over the work area with the marker address; the pair hides.
    ASSERT_TRUE(CLauncherRun::Command(kStart));
    ASSERT_TRUE(WaitFor([&] { return run.Find(run.Windows(), IsGame) != nullptr; }, kWait))
        << "no game window";
    EXPECT_EQ(1u,
              CountRequests(
                  "GET /zem/wd/start.html?wd_username=player1&wd_server=s1&wd_entergame=1 200"));
    windows = run.Windows();
    EXPECT_EQ(nullptr, run.Find(windows, IsLogin));
    EXPECT_EQ(nullptr, run.Find(windows, IsBackdrop));

    // Return: the game window closes before the page the link names is asked for, and the
    // login page is loaded again; the version check does not run again.
    ASSERT_TRUE(CLauncherRun::Command("start.html click back"));
    ASSERT_TRUE(
        WaitFor([] { return CountRequests("GET /zem/wd/index.html?referer=") == 2; }, kWait));
    login = WaitForLogin(windows);
    ASSERT_NE(nullptr, login);
    EXPECT_EQ(nullptr, run.Find(windows, IsGame));
    const RECT loginRect = login->rect;
    EXPECT_TRUE(WaitFor([&] { return ScreenShowsThePage(loginRect, nullptr); }, kWait))
        << "back from the game";
    EXPECT_EQ(0u, CountRequests("wd_returnlogin=1"));
    EXPECT_EQ(1u, CountRequests("GET /quarne/zem/official/app.ini "));
    EXPECT_EQ(1u, CountRequests("GET /ps.gif?"));

    // The page's QQ link: its new window becomes the QQ window, centred above the login window.
    ASSERT_TRUE(CLauncherRun::Command("index.html open /qqconn/oauth/redirect_to_login.php"));
    const CShownWindow* qq = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            windows = run.Windows();
            qq = run.Find(windows, IsQQ);
            return qq != nullptr;
        },
        kWait))
        << "no QQ window";
    const POINT qqCentre = Centred(skin::kQQWidth, skin::kQQHeight);
    EXPECT_EQ(qqCentre.x, qq->rect.left);
    EXPECT_EQ(qqCentre.y, qq->rect.top);
    EXPECT_LT(ZOrder(windows, IsQQ), ZOrder(windows, IsLogin));
    ASSERT_TRUE(WaitFor(
        [] { return CountRequests("GET /qqconn/oauth/redirect_to_login.php 200") == 1; }, kWait));

    // Authorise: the QQ window closes and hands the completion address to the login window,
    // whose page then (by its script) starts the game.
    ASSERT_TRUE(CLauncherRun::Command("redirect_to_login click authorise"));
    ASSERT_TRUE(
        WaitFor([] { return CountRequests("GET /login?go=qq&user=qq_player 200") == 1; }, kWait));
    ASSERT_TRUE(WaitFor([&] { return run.Find(run.Windows(), IsQQ) == nullptr; }, kWait));
    EXPECT_TRUE(WaitFor([&] { return ScreenShowsThePage(loginRect, nullptr); }, kWait))
        << "after the QQ window";
    ASSERT_TRUE(CLauncherRun::Command(kQQStart));
    const CShownWindow* game = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            windows = run.Windows();
            game = run.Find(windows, IsGame);
            return game != nullptr;
        },
        kWait));
    EXPECT_EQ(1u,
              CountRequests(
                  "GET /zem/wd/start.html?wd_username=qq_player&wd_server=s1&wd_entergame=1 200"));
    EXPECT_EQ(1u, CountRequests("GET /login?go=qq"));  // once, by the login window only

    // The game's close button asks; yes closes the game and brings the login window back.
    CLauncherRun::Click(game->hwnd, Width(game->rect) - 6, 6);
    ASSERT_TRUE(run.AnswerMessageBox(kCaption, kGameExitQuestion, IDYES, kWait))
        << "no game exit question";
    ASSERT_TRUE(
        WaitFor([] { return CountRequests("GET /zem/wd/index.html?referer=") == 3; }, kWait));
    login = WaitForLogin(windows);
    ASSERT_NE(nullptr, login);
    EXPECT_EQ(nullptr, run.Find(windows, IsGame));

    // The login window's close button asks; yes ends the launcher with exit code 0.
    CLauncherRun::Click(login->hwnd, 1131, 73);
    ASSERT_TRUE(run.AnswerMessageBox(kCaption, kExitQuestion, IDYES, kWait)) << "no exit question";
    DWORD exitCode = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, exitCode)) << "the launcher did not quit";
    EXPECT_EQ(0u, exitCode);
}

TEST_F(WindowsFlow, TheQQWindowOpensAboveTheFreshLoginPairInEitherBand) {
    for (const wchar_t* topMost : {L"0", L"1"}) {
        SCOPED_TRACE(WideToUtf8(topMost));
        const LONG band = topMost[0] == L'1' ? WS_EX_TOPMOST : 0;
        WriteSetting(L"Common", L"TopMost", topMost);
        CLauncherRun fresh;
        ASSERT_TRUE(fresh.Start());
        std::vector<CShownWindow> windows;
        const CShownWindow* login = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                windows = fresh.Windows();
                login = fresh.Find(windows, IsLogin);
                return login != nullptr && login->rect.left >= 0;
            },
            kWait));
        EXPECT_EQ(band, login->exStyle & WS_EX_TOPMOST);
        const CShownWindow* backdrop = fresh.Find(windows, IsBackdrop);
        ASSERT_NE(nullptr, backdrop);
        EXPECT_EQ(band, backdrop->exStyle & WS_EX_TOPMOST);
        EXPECT_LT(ZOrder(windows, IsLogin), ZOrder(windows, IsBackdrop));
        // On screen too: the middle of the page is the test engine's paper, not the backdrop
        // the login window stands on.
        const int pageX = login->rect.left + skin::kPageLeft + skin::kPageWidth / 2,
                  pageY = login->rect.top + skin::kPageTop + skin::kPageHeight / 2;
        EXPECT_TRUE(WaitFor([&] { return ScreenPixel(pageX, pageY) == RGB(240, 232, 210); }, kWait))
            << std::hex << ScreenPixel(pageX, pageY);
        ASSERT_TRUE(CLauncherRun::Command("index.html open /qqconn/oauth/redirect_to_login.php"));
        const CShownWindow* qq = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                windows = fresh.Windows();
                qq = fresh.Find(windows, IsQQ);
                return qq != nullptr;
            },
            kWait));
        EXPECT_EQ(band, qq->exStyle & WS_EX_TOPMOST);
        EXPECT_LT(ZOrder(windows, IsQQ), ZOrder(windows, IsLogin));
    }
}

// Every path that brings the pair back or asks the exit question leaves the login window, its
// page and buttons, in front of the backdrop on the screen and in the foreground: as after the
// first show.
TEST_F(WindowsFlow, TheLoginWindowStaysInFrontAfterARestoreAndDuringTheExitQuestion) {
    ASSERT_TRUE(run.Start());
    std::vector<CShownWindow> windows;
    const CShownWindow* shown = WaitForLogin(windows);
    ASSERT_NE(nullptr, shown);
    const CShownWindow login = *shown;
    const CShownWindow* backdropShown = run.Find(windows, IsBackdrop);
    ASSERT_NE(nullptr, backdropShown);
    const HWND backdrop = backdropShown->hwnd;
    ASSERT_TRUE(WaitFor([&] { return ScreenShowsThePage(login.rect, nullptr); }, kWait));
    auto inFront = [&] {
        windows = run.Windows();
        return GetForegroundWindow() == login.hwnd && ZOrder(windows, IsLogin) >= 0 &&
               ZOrder(windows, IsLogin) < ZOrder(windows, IsBackdrop) &&
               ScreenShowsThePage(login.rect, nullptr);
    };

    // The login window's minimise button minimises the backdrop; the taskbar's restore of it
    // brings both back where they were.
    CLauncherRun::Click(login.hwnd, 1101, 93);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(backdrop) != 0; }, kWait)) << "not minimised";
    PostMessageW(backdrop, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsIconic(backdrop); }, kWait)) << "not restored";
    EXPECT_TRUE(WaitFor(inFront, kWait))
        << "after the restore: foreground " << GetForegroundWindow() << ", pixel " << std::hex
        << ScreenPixel(login.rect.left + 187, login.rect.top + 187);
    RECT at = {};
    GetWindowRect(login.hwnd, &at);
    EXPECT_TRUE(EqualRect(&at, &login.rect));

    // The exit question, asked by the taskbar's close of the backdrop and by the login window's
    // close button: the page stays in front while it is open, and after a no.
    for (bool fromBackdrop : {true, false}) {
        SCOPED_TRACE(fromBackdrop ? "the backdrop's close" : "the close button");
        if (fromBackdrop)
            PostMessageW(backdrop, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            CLauncherRun::Click(login.hwnd, 1131, 73);
        HWND box = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (box = QuestionBox(run, kCaption)) != nullptr; }, kWait))
            << "no question";
        EXPECT_TRUE(WaitFor([&] { return ScreenShowsThePage(login.rect, box); }, kWait))
            << "the backdrop covers the page while the question is open";
        windows = run.Windows();
        EXPECT_LT(ZOrder(windows, IsLogin), ZOrder(windows, IsBackdrop));
        ASSERT_TRUE(run.AnswerMessageBox(kCaption, kExitQuestion, IDNO, kWait));
        ASSERT_TRUE(WaitFor([&] { return QuestionBox(run, kCaption) == nullptr; }, kWait));
        EXPECT_TRUE(WaitFor(inFront, kWait))
            << "after the no: foreground " << GetForegroundWindow();
        ASSERT_TRUE(run.Running());
    }

    CLauncherRun::Click(login.hwnd, 1131, 73);
    ASSERT_TRUE(run.AnswerMessageBox(kCaption, kExitQuestion, IDYES, kWait));
    DWORD exitCode = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, exitCode));
    EXPECT_EQ(0u, exitCode);
}

TEST_F(WindowsFlow, AutorunStartIsReportedAsSuch) {
    ASSERT_TRUE(run.Start(L"/autorun"));
    std::vector<CShownWindow> windows;
    ASSERT_NE(nullptr, WaitForLogin(windows));
    ASSERT_TRUE(WaitFor([] { return !StatsQuery("4").empty(); }, kWait))
        << "no activation report with at=4";
    EXPECT_EQ(0u, CountRequests("&at=5 "));
}

struct CallbackCase {
    const wchar_t* switches;
    const char* at;
    const char* keys;
};

TEST_F(WindowsFlow, InstallerAndUninstallerCallbacksReportAndQuitWithoutAWindow) {
    const CallbackCase cases[] = {
        {L"/setupsucc", "2", "id,gid,e1,e2,e3,e4,e5,e6,e8,e9,at,"},
        {L"/uninstallsucc", "6", "id,gid,e1,e2,e3,e4,e5,e6,e7,e8,e9,at,"},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.switches));
        DeleteFileW(FlowPath(L"request.log").c_str());
        CLauncherRun callback;
        ASSERT_TRUE(callback.Start(c.switches));
        bool windowSeen = false;
        DWORD exitCode = 1;
        ASSERT_TRUE(WaitFor(
            [&] {
                windowSeen = windowSeen || !callback.Windows().empty();
                return !callback.Running();
            },
            kWait))
            << "it did not quit";
        ASSERT_TRUE(callback.WaitForExit(0, exitCode));
        EXPECT_EQ(0u, exitCode);
        EXPECT_FALSE(windowSeen);
        EXPECT_EQ(Keys(StatsQuery(c.at)), c.keys);
        EXPECT_EQ(1u, CountRequests("GET /ps.gif?"));
        EXPECT_EQ(0u, CountRequests("/zem/wd/index.html"));
    }
}

std::string AllRequests() {
    std::string all;
    for (const std::string& line : Requests()) all += line + "\n";
    return all;
}

// The files of the launcher's crash folder, by name.
std::vector<std::wstring> CrashFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// A crash of the test build (a fault, then an abort) leaves a record and a minidump in the
// data folder's Crash folder and ends the process with the crash's code; the next start sends
// both once and deletes them; the start after that sends nothing.
TEST_F(WindowsFlow, ACrashLeavesARecordAndAMinidumpThatTheNextStartSendsOnce) {
    std::wstring folder = CSettingsGuard::SettingsFile();
    folder = folder.substr(0, folder.rfind(L'\\') + 1) + L"Crash\\";
    for (const std::wstring& name : CrashFiles(folder)) DeleteFileW((folder + name).c_str());
    struct Case {
        const wchar_t* how;
        DWORD exitCode;
        const char* reason;
    } const cases[] = {{L"fault", 0xC0000005, "\nexception=0xc0000005 "},
                       {L"abort", 3, "\nsignal=22 SIGABRT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.how));
        CLauncherRun crashing;
        SetEnvironmentVariableW(L"ZEM_CRASH_ON_PURPOSE", c.how);
        const bool started = crashing.Start();
        SetEnvironmentVariableW(L"ZEM_CRASH_ON_PURPOSE", nullptr);
        ASSERT_TRUE(started);
        DWORD exitCode = 0;
        ASSERT_TRUE(crashing.WaitForExit(kWait * 2, exitCode)) << "the test build did not crash";
        EXPECT_EQ(exitCode, c.exitCode);
        std::vector<std::wstring> files = CrashFiles(folder);
        std::sort(files.begin(), files.end());
        ASSERT_EQ(files.size(), 2u);
        const std::wstring stem = files[0].substr(0, files[0].size() - 4);
        EXPECT_EQ(files[0], stem + L".dmp");
        EXPECT_EQ(files[1], stem + L".txt");
        EXPECT_EQ(ReadFile(folder + files[0]).substr(0, 4), "MDMP");
        const std::string record = ReadFile(folder + files[1]);
        EXPECT_NE(record.find("\nversion=3000 "), std::string::npos) << record;
        EXPECT_NE(record.find(c.reason), std::string::npos) << record;
        EXPECT_EQ(record.find("\nmachine=\n"), std::string::npos) << "no machine id: " << record;
        EXPECT_NE(record.find("\nthread="), std::string::npos) << record;
        EXPECT_NE(record.find("Zemrath-scripted.exe +0x"), std::string::npos) << record;

        const std::string post = "POST /crashreport?name=" + WideToUtf8(stem);
        {
            CLauncherRun next;
            ASSERT_TRUE(next.Start());
            ASSERT_TRUE(
                WaitFor([&] { return CountRequests(post + "&part=record 200") == 1; }, kWait))
                << record;
            EXPECT_TRUE(
                WaitFor([&] { return CountRequests(post + "&part=minidump 200") == 1; }, kWait))
                << AllRequests();
            EXPECT_TRUE(WaitFor([&] { return CrashFiles(folder).empty(); }, kWait))
                << CrashFiles(folder).size();
        }
        const size_t activations = CountRequests("GET /ps.gif?");
        {
            CLauncherRun after;
            ASSERT_TRUE(after.Start());
            ASSERT_TRUE(
                WaitFor([&] { return CountRequests("GET /ps.gif?") > activations; }, kWait));
        }
        EXPECT_EQ(CountRequests(post), 2u);
    }
}

}  // namespace
