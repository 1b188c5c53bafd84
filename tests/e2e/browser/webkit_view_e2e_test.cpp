// A browser view on WebKitGTK inside a window of the GTK backend, loading pages from a
// loopback server: the notifications of a page load, a blocked executable link, a script
// that opens a window (a real one, blank ones, a loop of them), a missing page, a frame's
// navigation told from the page's own, the context menu, a form POST, and the page shown at
// the view's place.
#include <gdk/gdk.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <httplib.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "browser/browser_view.h"
#include "settings/data_dir.h"

namespace {

// One notification as it stood on arrival. The text and the flag are copies, because the view's
// address and its topLevelNavigation change with later navigations while the tests examine the
// notes afterwards.
struct CNote {
    UINT code;
    std::wstring text;  // the view's URL, or the title
    bool topLevel;      // what the view said of a reported navigation
};

class CRecordingForm {
public:
    explicit CRecordingForm(CBrowserView& v) : view(v) {}
    void OnWebNotify(UINT code, WPARAM, LPARAM lParam) {
        notes.push_back({code,
                         code == WN_TITLE_CHANGE
                             ? std::wstring(reinterpret_cast<const wchar_t*>(lParam))
                             : view.GetUrl(),
                         view.topLevelNavigation});
        if (react) react(code);
    }
    int Count(UINT code) const {
        int n = 0;
        for (const CNote& note : notes) n += note.code == code;
        return n;
    }
    bool Has(UINT code, const std::wstring& text) const {
        for (const CNote& note : notes) {
            if (note.code == code && note.text == text) return true;
        }
        return false;
    }
    CBrowserView& view;
    std::vector<CNote> notes;
    std::function<void(UINT)> react;
};

// What the server saw.
struct CServerLog {
    std::mutex lock;
    std::vector<std::string> paths;
    std::string postBody, postType;
    bool Saw(const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& p : paths) {
            if (p == path) return true;
        }
        return false;
    }
    size_t Times(const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        size_t n = 0;
        for (const auto& p : paths) n += p == path;
        return n;
    }
};

constexpr const char* kGreenPage =
    "<html><head><title>Zem "
    "green</title><style>html,body{margin:0;background:#00ff00;height:100%}</style></head>"
    "<body><iframe src=\"/frame.html\" "
    "style=\"border:0;width:50px;height:50px\"></iframe></body></html>";

class CServer {
public:
    CServer() {
        auto page = [](const char* html) {
            return [html](const httplib::Request&, httplib::Response& res) {
                res.set_content(html, "text/html");
            };
        };
        m_server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard<std::mutex> guard(log.lock);
            log.paths.push_back(req.path);
        });
        m_server.Get("/page.html", page(kGreenPage));
        m_server.Get("/frame.html", page("<html><body style=\"height:500px\">frame</body></html>"));
        m_server.Get(
            "/exe.html",
            page("<html><body><a id=\"dl\" href=\"/dl/setup.exe?v=3\">get</a>"
                 "<script>window.onload=function(){document.getElementById('dl').click();}</script>"
                 "</body></html>"));
        m_server.Get("/popup.html", page("<html><head><title>before</title></head><body><script>"
                                         "window.onload=function(){window.open('/popped.html');"
                                         "setTimeout(function(){document.title='after';},300);};"
                                         "</script></body></html>"));
        m_server.Get("/popped.html", page("<html><body>popped</body></html>"));
        // A third party's frame inside the page that navigates itself to the start address.
        m_server.Get("/framed.html", page("<html><head><title>framed</title></head><body>"
                                          "<iframe src=\"/third.html\"></iframe></body></html>"));
        m_server.Get("/third.html",
                     page("<html><body><script>"
                          "location.href='/start.html?wd_username=eve&wd_entergame=1';</script></"
                          "body></html>"));
        m_server.Get(
            "/toplink.html",
            page("<html><head><title>top</title></head><body><script>window.onload=function(){"
                 "location.href='/start.html?wd_username=al&wd_entergame=1';};</script></body></"
                 "html>"));
        m_server.Get("/blankpopups.html",
                     page("<html><head><title>before</title></head><body><script>"
                          "window.onload=function(){window.open('about:blank');"
                          "window.open('javascript:void(0)');window.open();"
                          "setTimeout(function(){document.title='after';},300);};"
                          "</script></body></html>"));
        m_server.Get("/storm.html",
                     page("<html><head><title>before</title></head><body><script>"
                          "var n=0;var t=setInterval(function(){window.open('/ad'+n+'.html');"
                          "if(++n==6){clearInterval(t);document.title='after';}},30);"
                          "</script></body></html>"));
        // Reports in its title whether the page and its body may scroll.
        m_server.Get(
            "/tall.html",
            page("<html><head><title>start</title></head><body style=\"margin:0\">"
                 "<div style=\"width:3000px;height:3000px\"></div><script>setInterval(function(){"
                 "document.title=getComputedStyle(document.documentElement).overflow+' '+"
                 "getComputedStyle(document.body).overflow;},30);</script></body></html>"));
        m_server.Get("/start.html",
                     page("<html><head><title>game</title></head><body>game</body></html>"));
        m_server.Get(
            "/field.html",
            page("<html><body style=\"margin:0\"><input id=\"f\" style=\"width:100px;height:40px\">"
                 "<div style=\"height:200px\"></div></body></html>"));
        m_server.Get("/dl/setup.exe", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("MZ", "application/octet-stream");
        });
        m_server.Post("/post", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> guard(log.lock);
                log.postBody = req.body;
                log.postType = req.get_header_value("Content-Type");
            }
            res.set_content("<html><head><title>posted</title></head><body>ok</body></html>",
                            "text/html");
        });
        // Short keep-alive: stopping the server waits for open connections.
        m_server.set_keep_alive_timeout(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~CServer() {
        m_server.stop();
        m_thread.join();
    }
    std::wstring Url(const std::string& path) const {
        std::string s = "http://127.0.0.1:" + std::to_string(m_port) + path;
        return std::wstring(s.begin(), s.end());
    }
    CServerLog log;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// Runs the thread's messages and the toolkit's events until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    MSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Block for the next event, but never longer than a short tick.
        bool* fired = new bool(false);
        guint tick = g_timeout_add(
            20,
            [](gpointer p) {
                *static_cast<bool*>(p) = true;
                return G_SOURCE_REMOVE;
            },
            fired);
        g_main_context_iteration(nullptr, TRUE);
        if (!*fired) g_source_remove(tick);
        delete fired;
    }
    return true;
}

// Paints the form solid blue, so that the green of the page cannot be mistaken for the form around
// it. BeginPaint also validates the window; without it WM_PAINT would keep coming.
LRESULT CALLBACK BlueProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &client, blue);
        DeleteObject(blue);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class CEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("zem-browser-e2e-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            setenv(name, (m_dir / name).c_str(), 1);
        }
        SetAppDataFolderForTesting(m_dir.wstring());
        ASSERT_TRUE(ZemSelectBackend(ZEM_BACKEND_GTK)) << "no X display";
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = BlueProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZemBrowserE2EForm";
        RegisterClassExW(&wc);
    }
    void TearDown() override {
        SetAppDataFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_dir;
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new CEnvironment);

// One server for the whole run, on a port the system picks.
CServer& Server() {
    // Created on first use and not deleted, so no destructor has to stop the server while the
    // process is exiting. Its log is therefore shared by the tests.
    static CServer* server = new CServer;
    return *server;
}

class CWebKitViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ZemCurrentBackend(), ZEM_BACKEND_GTK);
        form = CreateWindowExW(0, L"ZemBrowserE2EForm", L"form", WS_POPUP | WS_VISIBLE, 100, 100,
                               400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(view.Create(L"about:blank", RECT{20, 30, 220, 180}, form), nullptr);
        view.notifications.Subscribe(&recorder, &CRecordingForm::OnWebNotify);
        view.blockNewWindows = true;
    }
    void TearDown() override {
        if (form != nullptr) DestroyWindow(form);
        PumpUntil([] { return false; }, 50);
    }
    bool WaitFor(UINT code) {
        return PumpUntil([&] { return recorder.Count(code) > 0; });
    }

    CServer& server = Server();
    HWND form = nullptr;
    CBrowserView view;
    // Declared after the view it refers to, so it is constructed after the view and destroyed
    // before it.
    CRecordingForm recorder{view};
};

TEST_F(CWebKitViewTest, PageLoadIsReportedOnceWithItsTitleAndShownAtTheViewsPlace) {
    const std::wstring page = server.Url("/page.html");
    ASSERT_TRUE(view.Navigate(page, ""));
    ASSERT_TRUE(WaitFor(WN_DOCUMENT_COMPLETE));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(WN_TITLE_CHANGE, L"Zem green"); }));
    std::vector<UINT> order;
    std::vector<std::pair<std::wstring, bool>> navigations;
    for (const CNote& n : recorder.notes) {
        if (n.code != WN_TITLE_CHANGE) order.push_back(n.code);
        if (n.code == WN_BEFORE_NAVIGATE) navigations.emplace_back(n.text, n.topLevel);
    }
    // The page (once when it starts, once more when its response shows it is the page's own),
    // its frame's navigation, the page's completion: frames are not completions.
    EXPECT_EQ(order,
              (std::vector<UINT>{WN_BEFORE_NAVIGATE, WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                 WN_BEFORE_NAVIGATE, WN_DOCUMENT_COMPLETE}));
    EXPECT_EQ(navigations, (std::vector<std::pair<std::wstring, bool>>{
                               {page, false}, {page, true}, {server.Url("/frame.html"), false}}));
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_ERROR), 0);

    // The page is drawn inside the child rectangle, the form's own pixels around it, and it
    // follows the child window when that moves.
    auto pixel = [](int x, int y) {
        GdkPixbuf* pb = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
        if (pb == nullptr) return 0u;
        const guchar* p = gdk_pixbuf_get_pixels(pb);
        unsigned rgb = (p[0] << 16) | (p[1] << 8) | p[2];
        g_object_unref(pb);
        return rgb;
    };
    auto green = [&](int x, int y) { return pixel(x, y) == 0x00FF00u; };
    EXPECT_TRUE(
        PumpUntil([&] { return green(100 + 200, 100 + 150) && !green(100 + 10, 100 + 10); }, 5000));
    SetWindowPos(view.GetHwnd(), nullptr, 250, 150, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil(
        [&] { return green(100 + 300, 100 + 200) && !green(100 + 200, 100 + 100); }, 5000));
    ShowWindow(view.GetHwnd(), SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return !green(100 + 300, 100 + 200); }, 5000));
}

TEST_F(CWebKitViewTest, TheViewsPagesHaveNoScrollBarsUnlessTheViewKeepsThem) {
    ASSERT_TRUE(view.Navigate(server.Url("/tall.html"), ""));
    // The first word is the overflow of the html element and the second that of the body. The
    // page's script writes them to the title every 30 ms.
    EXPECT_TRUE(PumpUntil([&] { return recorder.Has(WN_TITLE_CHANGE, L"hidden hidden"); }));
    // So is the next page of the same view.
    recorder.notes.clear();
    // The query makes this a different address for the view, while the server still serves it by
    // the same route.
    ASSERT_TRUE(view.Navigate(server.Url("/tall.html?again"), ""));
    EXPECT_TRUE(PumpUntil([&] { return recorder.Has(WN_TITLE_CHANGE, L"hidden hidden"); }));
    // The notes were cleared before this load, so the check covers the second page alone: none of
    // its titles showed scrolling allowed, not even the first.
    EXPECT_FALSE(recorder.Has(WN_TITLE_CHANGE, L"visible visible"));

    CBrowserView keeps;
    // Set before Create, so the setting is in place before this view loads anything.
    keeps.hideScrollBars = false;
    CRecordingForm keepsRecorder{keeps};
    // Starts at x 220, the right edge of the first view, so the two views stand side by side in
    // the form without overlapping.
    ASSERT_NE(keeps.Create(L"about:blank", RECT{220, 30, 380, 180}, form), nullptr);
    keeps.notifications.Subscribe(&keepsRecorder, &CRecordingForm::OnWebNotify);
    ASSERT_TRUE(keeps.Navigate(server.Url("/tall.html"), ""));
    EXPECT_TRUE(PumpUntil([&] { return keepsRecorder.Has(WN_TITLE_CHANGE, L"visible visible"); }));
    EXPECT_TRUE(PumpUntil([&] { return keepsRecorder.Count(WN_DOCUMENT_COMPLETE) > 0; }));
    // Gives the page's 30 ms timer about ten more ticks after the completion, so that a style
    // applied late would show up in a title.
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(keepsRecorder.Has(WN_TITLE_CHANGE, L"hidden hidden"));
}

TEST_F(CWebKitViewTest, LinkToAnExecutableIsBlockedBeforeAnyRequest) {
    ASSERT_TRUE(view.Navigate(server.Url("/exe.html"), ""));
    ASSERT_TRUE(WaitFor(WN_NAVIGATE_BLOCKED));
    // The address has to be recognised as an executable although a query follows ".exe", and it is
    // reported complete with that query.
    EXPECT_TRUE(recorder.Has(WN_NAVIGATE_BLOCKED, server.Url("/dl/setup.exe?v=3")));
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_BLOCKED), 1);
    EXPECT_FALSE(server.log.Saw("/dl/setup.exe"));
}

TEST_F(CWebKitViewTest, ScriptOpeningAWindowGivesExactlyOneBlockedNavigation) {
    ASSERT_TRUE(view.Navigate(server.Url("/popup.html"), ""));
    // The page changes its title after asking for the window: by then every report is in.
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(WN_TITLE_CHANGE, L"after"); }));
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_BLOCKED), 1);
    EXPECT_TRUE(recorder.Has(WN_NAVIGATE_BLOCKED, server.Url("/popped.html")));
    EXPECT_FALSE(server.log.Saw("/popped.html"));
    // After the report the view gives the address of the blocked window as its own, although the
    // page that asked for it stays loaded and goes on to change its title.
    EXPECT_EQ(view.GetUrl(), server.Url("/popped.html"));
}

TEST_F(CWebKitViewTest, WindowsForBlankPagesAndScriptsEndWithoutTouchingThePage) {
    const std::wstring page = server.Url("/blankpopups.html");
    ASSERT_TRUE(view.Navigate(page, ""));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(WN_TITLE_CHANGE, L"after"); }));
    // A window without a real address gives nothing to report, so the three requests leave no
    // blocked navigation, and the view's address remains that of the page.
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_BLOCKED), 0);
    EXPECT_FALSE(view.newWindowPending);
    EXPECT_EQ(view.GetUrl(), page);
    // The player's next navigation is an ordinary one.
    recorder.notes.clear();
    ASSERT_TRUE(view.Navigate(server.Url("/frame.html"), ""));
    ASSERT_TRUE(WaitFor(WN_DOCUMENT_COMPLETE));
    // Shows that no state of the abandoned windows is left over: the next navigation is announced
    // and completes instead of being treated as a new window's.
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_BLOCKED), 0);
    EXPECT_TRUE(recorder.Has(WN_BEFORE_NAVIGATE, server.Url("/frame.html")));
}

TEST_F(CWebKitViewTest, APageOpeningWindowsInALoopIsReportedOnce) {
    ASSERT_TRUE(view.Navigate(server.Url("/storm.html"), ""));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Has(WN_TITLE_CHANGE, L"after"); }));
    // The title changes in the same tick as the sixth request, so the view gets a little longer to
    // deliver any further report before they are counted.
    PumpUntil([] { return false; }, 200);
    // Six requests within well under the interval: each report may start the external browser.
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_BLOCKED), 1);
    // The one report belongs to the first window asked for; the later ones are dropped without
    // being reported or fetched.
    EXPECT_TRUE(recorder.Has(WN_NAVIGATE_BLOCKED, server.Url("/ad0.html")));
    EXPECT_FALSE(server.log.Saw("/ad5.html"));
    EXPECT_FALSE(view.newWindowPending);
}

TEST_F(CWebKitViewTest, MissingPageIsAnErrorWithoutACompletion) {
    ASSERT_TRUE(view.Navigate(server.Url("/missing.html"), ""));
    ASSERT_TRUE(WaitFor(WN_NAVIGATE_ERROR));
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_ERROR), 1);
    // The next page completes normally; nothing of the failed one arrived in between.
    ASSERT_TRUE(view.Navigate(server.Url("/frame.html"), ""));
    // The notes are deliberately not cleared after the failed load. A completion from the missing
    // page would end this wait early or raise the count of WN_NAVIGATE_COMPLETE below above 1.
    ASSERT_TRUE(WaitFor(WN_DOCUMENT_COMPLETE));
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_ERROR), 1);
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_COMPLETE), 1);
}

TEST_F(CWebKitViewTest, OnlyThePagesOwnNavigationIsReportedAsThePages) {
    // A form that, like the login window, acts on the start address only for the page itself.
    int vetoed = 0;
    recorder.react = [&](UINT code) {
        if (code != WN_BEFORE_NAVIGATE ||
            view.GetUrl().find(L"wd_entergame=1") == std::wstring::npos)
            return;
        if (!view.topLevelNavigation) return;
        view.cancelNavigation = true;
        ++vetoed;
    };
    auto topLevelReports = [&](const std::wstring& url) {
        int n = 0;
        for (const CNote& note : recorder.notes)
            n += note.code == WN_BEFORE_NAVIGATE && note.text == url && note.topLevel;
        return n;
    };

    ASSERT_TRUE(view.Navigate(server.Url("/framed.html"), ""));
    ASSERT_TRUE(PumpUntil([&] { return server.log.Saw("/start.html"); }));
    PumpUntil([] { return false; }, 500);
    const std::wstring framed = server.Url("/start.html?wd_username=eve&wd_entergame=1");
    EXPECT_TRUE(recorder.Has(WN_BEFORE_NAVIGATE, framed));
    EXPECT_EQ(topLevelReports(framed), 0);
    EXPECT_EQ(vetoed, 0);

    // The page's own navigation to it is reported as the page's, and the veto keeps the page.
    recorder.notes.clear();
    ASSERT_TRUE(view.Navigate(server.Url("/toplink.html"), ""));
    const std::wstring start = server.Url("/start.html?wd_username=al&wd_entergame=1");
    ASSERT_TRUE(PumpUntil([&] { return topLevelReports(start) > 0; }));
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(topLevelReports(start), 1);
    EXPECT_EQ(vetoed, 1);
    // The page's own navigation was known for the page's before its request left: vetoed, it
    // never reached the server (only the frame's did).
    EXPECT_EQ(server.log.Times("/start.html"), 1u);
    EXPECT_FALSE(recorder.Has(WN_TITLE_CHANGE, L"game"));
    EXPECT_EQ(recorder.Count(WN_NAVIGATE_ERROR), 0);
}

// The web view inside a top-level window of the toolkit.
WebKitWebView* FindWebView(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    WebKitWebView* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* it = children; it != nullptr && found == nullptr; it = it->next)
        found = FindWebView(GTK_WIDGET(it->data));
    g_list_free(children);
    return found;
}

WebKitWebView* TheOnlyWebView() {
    WebKitWebView* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it != nullptr && found == nullptr; it = it->next)
        found = FindWebView(GTK_WIDGET(it->data));
    g_list_free(windows);
    return found;
}

std::vector<WebKitContextMenuAction> ActionsOf(WebKitContextMenu* menu) {
    std::vector<WebKitContextMenuAction> actions;
    for (GList* it = webkit_context_menu_get_items(menu); it != nullptr; it = it->next) {
        actions.push_back(webkit_context_menu_item_get_stock_action(
            static_cast<WebKitContextMenuItem*>(it->data)));
    }
    return actions;
}

bool Has(const std::vector<WebKitContextMenuAction>& actions, WebKitContextMenuAction action) {
    for (WebKitContextMenuAction a : actions) {
        if (a == action) return true;
    }
    return false;
}

// The menu as the engine built it (seen when the signal starts) and as it would be shown
// (seen by a handler after the view's own; none when the view kept the menu from showing).
struct CMenuSeen {
    int built = 0;
    std::vector<WebKitContextMenuAction> before;
    int shown = 0;
    std::vector<WebKitContextMenuAction> after;
};

TEST_F(CWebKitViewTest, ContextMenuOffersNoWayToNavigateButKeepsTheClipboardInFields) {
    ASSERT_TRUE(view.Navigate(server.Url("/field.html"), ""));
    ASSERT_TRUE(WaitFor(WN_DOCUMENT_COMPLETE));
    WebKitWebView* web = TheOnlyWebView();
    ASSERT_NE(web, nullptr);
    CMenuSeen seen;
    const guint signal = g_signal_lookup("context-menu", WEBKIT_TYPE_WEB_VIEW);
    const gulong hook = g_signal_add_emission_hook(
        signal, 0,
        [](GSignalInvocationHint*, guint, const GValue* params, gpointer data) -> gboolean {
            auto* s = static_cast<CMenuSeen*>(data);
            ++s->built;
            s->before = ActionsOf(WEBKIT_CONTEXT_MENU(g_value_get_object(&params[1])));
            return TRUE;
        },
        &seen, nullptr);
    const gulong late =
        g_signal_connect(web, "context-menu",
                         G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                        WebKitHitTestResult*, gpointer data) -> gboolean {
                             auto* s = static_cast<CMenuSeen*>(data);
                             ++s->shown;
                             s->after = ActionsOf(menu);
                             return TRUE;  // the test looks; nothing pops up
                         }),
                         &seen);
    auto rightClick = [&](int x, int y) {
        // The form is at 100,100 and the view at 20,30 in it.
        std::string cmd = "xdotool mousemove " + std::to_string(100 + 20 + x) + " " +
                          std::to_string(100 + 30 + y) + " click 3 >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    };

    // On the page itself the engine offers history and reload: none of it is shown.
    ASSERT_TRUE(rightClick(150, 120));
    ASSERT_TRUE(PumpUntil([&] { return seen.built == 1; }, 5000));
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(Has(seen.before, WEBKIT_CONTEXT_MENU_ACTION_GO_BACK) ||
                Has(seen.before, WEBKIT_CONTEXT_MENU_ACTION_RELOAD));
    EXPECT_EQ(seen.shown, 0);

    // In the field, copy and paste stay; nothing that navigates is there.
    ASSERT_TRUE(rightClick(20, 15));
    ASSERT_TRUE(PumpUntil([&] { return seen.built == 2; }, 5000));
    PumpUntil([] { return false; }, 200);
    ASSERT_EQ(seen.shown, 1);
    EXPECT_TRUE(Has(seen.after, WEBKIT_CONTEXT_MENU_ACTION_PASTE));
    EXPECT_TRUE(Has(seen.after, WEBKIT_CONTEXT_MENU_ACTION_COPY));
    for (WebKitContextMenuAction banned :
         {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
          WEBKIT_CONTEXT_MENU_ACTION_RELOAD, WEBKIT_CONTEXT_MENU_ACTION_STOP}) {
        EXPECT_FALSE(Has(seen.after, banned)) << banned;
    }
    g_signal_handler_disconnect(web, late);
    g_signal_remove_emission_hook(signal, hook);
}

TEST_F(CWebKitViewTest, PostArrivesWithExactlyTheBody) {
    const std::string body = "user=zem%E6%B8%B8&pass=a%2Bb+c%26d&empty=&n=%00";
    ASSERT_TRUE(view.Navigate(server.Url("/post"), body));
    ASSERT_TRUE(WaitFor(WN_DOCUMENT_COMPLETE));
    EXPECT_TRUE(PumpUntil([&] { return recorder.Has(WN_TITLE_CHANGE, L"posted"); }));
    std::lock_guard<std::mutex> guard(server.log.lock);
    EXPECT_EQ(server.log.postBody, body);
    EXPECT_EQ(server.log.postType.rfind("application/x-www-form-urlencoded", 0), 0u)
        << server.log.postType;
    EXPECT_TRUE(recorder.Has(WN_BEFORE_NAVIGATE, server.Url("/post")));
}

}  // namespace
