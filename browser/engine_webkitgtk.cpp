#include "browser/engine_webkitgtk.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "browser/engine_window.h"
#include "browser/form_post_page.h"
#include "browser/webkit_context.h"
#include "browser/webkit_text_scale.h"
#include "platform/posix/zem_widget_host.h"
#include "platform/text/utf8_codec.h"

namespace {

// The launcher's own scripts run in a world of their own: the page can neither see nor fake
// the frame reports.
constexpr const char* kWorld = "zem";
constexpr const char* kFrameChannel = "zemFrame";
constexpr const char* kHideReply = "hide";
constexpr const char* kNavigateChannel = "zemNavigate";

// Every document announces its own navigations (where the engine's navigation events say so:
// the Navigation API's "navigate", fired before the navigation asks for its policy) with
// whether it is the page or a frame. The announcement reaches this process ahead of the
// navigation's policy decision, so the page's own navigations are known for the page's before
// their request leaves: a one-time address the policy refuses is never spent. Navigations
// that announce nothing (loads started here, redirects, a frame's first document) are told
// apart by their response, as before.
constexpr const char* kNavigateReportScript =
    "(function () {\n"
    "  var navigation = window.navigation;\n"
    "  var channel = window.webkit && window.webkit.messageHandlers && "
    "window.webkit.messageHandlers.zemNavigate;\n"
    "  if (!navigation || !channel) return;\n"
    "  var page = window === window.top ? \"page \" : \"frame \";\n"
    "  navigation.addEventListener(\"navigate\", function (event) {\n"
    "    if (event.hashChange || !event.destination) return;\n"
    "    channel.postMessage(page + String(event.destination.url));\n"
    "  });\n"
    "})();\n";

// The page's scroll bars go for every document of the view, from its first layout, as the
// system control's host flag does. A user style sheet does it without running a script whose
// result this process would have to take in (which would start a script engine here).
constexpr const char* kHideScrollBarsStyle = "html, body { overflow: hidden !important; }";

// Every frame (not the page itself, whose loads the engine follows directly) reports its
// finished document; the answer says whether its scroll bars go.
constexpr const char* kFrameReportScript =
    "(function () {\n"
    "  if (window === window.top) return;\n"
    "  window.addEventListener(\"load\", function () {\n"
    "    var channel = window.webkit && window.webkit.messageHandlers && "
    "window.webkit.messageHandlers.zemFrame;\n"
    "    if (!channel) return;\n"
    "    channel.postMessage(String(location.href)).then(function (answer) {\n"
    "      if (answer !== \"hide\") return;\n"
    "      var all = [document.documentElement, document.body];\n"
    "      for (var i = 0; i < all.length; ++i)\n"
    "        if (all[i]) all[i].style.setProperty(\"overflow\", \"hidden\", \"important\");\n"
    "    });\n"
    "  });\n"
    "})();\n";

// Status of a failed navigation as the system control reports it: the HTTP status itself,
// E_ABORT for a load that was stopped, otherwise a download failure.
constexpr HRESULT kDownloadFailure = static_cast<HRESULT>(0x800C0008);

HRESULT StatusOf(const GError* error) {
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        return E_ABORT;
    }
    return kDownloadFailure;
}

std::wstring Wide(const char* utf8) { return utf8 != nullptr ? Utf8ToWide(utf8) : std::wstring(); }

// What the embedded views' context menu may offer: the clipboard, editing and spelling.
// History, reload, stop, opening or downloading things would take the page somewhere the
// launcher never sees (Back to the blank page it started on, for good).
bool KeepInContextMenu(WebKitContextMenuAction action) {
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_COPY:
        case WEBKIT_CONTEXT_MENU_ACTION_CUT:
        case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
        case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
        case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
        case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
        case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
        case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
        case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
        case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
        case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
        case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
        case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
        case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD:
            return true;
        default:
            return false;
    }
}

// Removes every item the views must not offer, and the separators left at the ends or
// next to each other. False when nothing is left to show.
bool TrimContextMenu(WebKitContextMenu* menu) {
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    bool lastWasSeparator = true;  // a separator at the top goes too
    for (GList* it = items; it != nullptr; it = it->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(it->data);
        const bool separator = webkit_context_menu_item_is_separator(item);
        const bool keep = separator
                              ? !lastWasSeparator
                              : KeepInContextMenu(webkit_context_menu_item_get_stock_action(item));
        if (keep) {
            lastWasSeparator = separator;
        } else {
            webkit_context_menu_remove(menu, item);
        }
    }
    g_list_free(items);
    if (lastWasSeparator && webkit_context_menu_get_n_items(menu) > 0) {
        webkit_context_menu_remove(menu, webkit_context_menu_last(menu));
    }
    return webkit_context_menu_get_n_items(menu) > 0;
}

// The page's navigations announce themselves through the Navigation API, which this engine
// keeps off by default.
void EnableNavigationEvents(WebKitSettings* settings) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), "NavigationAPI") == 0)
            webkit_settings_set_feature_enabled(settings, feature, TRUE);
    }
    webkit_feature_list_unref(features);
}

class CWebKitGtkEngine : public IBrowserEngine, private IEngineWindowOwner {
public:
    explicit CWebKitGtkEngine(IBrowserEngineEvents* events) : m_events(events) {}

    ~CWebKitGtkEngine() override {
        *m_alive = false;
        Disconnect();
        DetachEngineWindow(m_hwnd);
    }

    HWND Create(HWND parent, const RECT& rect, const std::wstring& url) override {
        m_hwnd = CreateEngineWindow(parent, rect, url, this);
        if (m_hwnd == nullptr) return nullptr;
        m_content = webkit_user_content_manager_new();
        webkit_user_content_manager_register_script_message_handler_with_reply(
            m_content, kFrameChannel, kWorld);
        WebKitUserScript* script = webkit_user_script_new_for_world(
            kFrameReportScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_content, script);
        webkit_user_script_unref(script);
        webkit_user_content_manager_register_script_message_handler_with_reply(
            m_content, kNavigateChannel, kWorld);
        script = webkit_user_script_new_for_world(
            kNavigateReportScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_content, script);
        webkit_user_script_unref(script);
        if (m_look.hideScrollBars) HideTopScrollBars();

        // The context first: it starts the network process, which then boots while the
        // settings' first use sets up the display's GL (a long wait on this thread).
        WebKitWebContext* context = SharedWebKitContext();
        WebKitSettings* settings = webkit_settings_new();
        // Scripts that open windows must reach the policy instead of a silent pop-up blocker.
        webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        EnableNavigationEvents(settings);
        GtkWidget* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                    "user-content-manager", m_content, "settings",
                                                    settings, nullptr));
        g_object_unref(settings);
        if (!ZemAttachWidget(m_hwnd, widget)) {
            g_object_ref_sink(widget);
            g_object_unref(widget);
            g_object_unref(m_content);
            m_content = nullptr;
            return m_hwnd;
        }
        m_view = WEBKIT_WEB_VIEW(widget);
        ZemKeepPageTextAtDesignSize(m_view);
        g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
        g_signal_connect(m_view, "create", G_CALLBACK(OnCreate), this);
        g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
        g_signal_connect(m_view, "load-failed", G_CALLBACK(OnLoadFailed), this);
        g_signal_connect(m_view, "notify::title", G_CALLBACK(OnTitle), this);
        g_signal_connect(m_view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
        g_signal_connect(m_view, "context-menu", G_CALLBACK(OnContextMenu), this);
        g_signal_connect(m_view, "print", G_CALLBACK(OnPrint), this);
        g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated),
                         this);
        g_signal_connect(m_view, "focus", G_CALLBACK(OnFocusMove), this);
        g_signal_connect(m_content, "script-message-with-reply-received::zemFrame",
                         G_CALLBACK(OnFrameReport), this);
        g_signal_connect(m_content, "script-message-with-reply-received::zemNavigate",
                         G_CALLBACK(OnNavigateReport), this);
        webkit_web_view_load_uri(m_view, WideToUtf8(url).c_str());
        return m_hwnd;
    }

    bool HasControl() const override { return m_view != nullptr; }

    bool Navigate(const std::wstring& url, const std::vector<uint8_t>& postData,
                  const std::wstring&) override {
        if (m_view == nullptr) return false;
        if (postData.empty()) {
            webkit_web_view_load_uri(m_view, WideToUtf8(url).c_str());
        } else {
            // No request body can be given to a load: a blank page submits the form instead.
            webkit_web_view_load_html(m_view, BuildFormPostPage(WideToUtf8(url), postData).c_str(),
                                      "about:blank");
        }
        return true;
    }

    void Refresh() override {
        if (m_view != nullptr) webkit_web_view_reload(m_view);
    }

    // The web process ends; the view starts another one at its next load.
    void ReleasePage() override {
        if (m_view != nullptr) webkit_web_view_terminate_web_process(m_view);
    }

    void SetSilent(bool silent) override { m_silent = silent; }

    // In logical pixels: the device scale of the screen is the toolkit's already.
    void SetZoom(double scale) override {
        if (m_view != nullptr) ZemSetPageScale(m_view, scale);
    }

    void SetDropTarget(bool enabled) override {
        if (m_view != nullptr && !enabled) gtk_drag_dest_unset(GTK_WIDGET(m_view));
    }

    void FocusDocument() override {
        if (m_view != nullptr) gtk_widget_grab_focus(GTK_WIDGET(m_view));
    }

    void HideScrollBars(BrowserFrameId frame) override {
        if (frame == FrameReport()) {
            m_hideReportedFrame = true;
        } else if (frame == Top()) {
            HideTopScrollBars();
        }
    }

    void SetHostLook(const BrowserHostLook& look) override { m_look = look; }

    // The web view takes its keys and clicks from the toolkit directly.
    LRESULT TranslateAccelerator(MSG*) override { return 0; }

    BrowserFrameId TopFrame() const override { return Top(); }

private:
    void HideTopScrollBars() {
        if (m_content == nullptr || m_topScrollBarsHidden) return;
        WebKitUserStyleSheet* sheet =
            webkit_user_style_sheet_new(kHideScrollBarsStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(m_content, sheet);
        webkit_user_style_sheet_unref(sheet);
        m_topScrollBarsHidden = true;
    }

    BrowserFrameId Top() const { return &m_topToken; }
    // Frames are told apart from the page only; one identity stands for the frame whose
    // report is being handled.
    BrowserFrameId FrameReport() const { return &m_frameToken; }
    // A navigation action does not say whether it is the page's or a frame's: unless the page
    // announced it (kNavigateReportScript), it is reported under an identity of its own, which
    // is neither. Such a navigation of the page is told by its response, and reported once
    // more then, as the page's.
    BrowserFrameId NotYetKnown() const { return &m_unknownToken; }

    void OnEngineWindowFocus() override { FocusDocument(); }
    void OnEngineWindowDestroy() override { Disconnect(); }

    void Disconnect() {
        if (m_view != nullptr) g_signal_handlers_disconnect_by_data(m_view, this);
        if (m_content != nullptr) {
            g_signal_handlers_disconnect_by_data(m_content, this);
            g_object_unref(m_content);
        }
        m_view = nullptr;
        m_content = nullptr;
    }

    std::wstring CurrentUri() const { return Wide(webkit_web_view_get_uri(m_view)); }

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self) {
        return static_cast<CWebKitGtkEngine*>(self)->Decide(decision, type);
    }

    gboolean Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (!webkit_response_policy_decision_is_main_frame_main_resource(response))
                return FALSE;
            bool cancel = false;
            std::wstring url = Wide(
                webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response)));
            // Now it is known to be the page's own navigation: the policy sees it as such, and
            // a veto keeps the current page. A form may close its window, and the view with
            // this engine, from inside the report.
            const std::shared_ptr<bool> alive = m_alive;
            // A navigation the page announced has been reported as the page's already.
            const bool reported = !m_reportedPageUrl.empty() && m_reportedPageUrl == url;
            m_reportedPageUrl.clear();
            if (!reported) m_events->OnBeforeNavigate(Top(), url, m_lastGesture, &cancel);
            if (cancel || !*alive) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            guint status = webkit_uri_response_get_status_code(
                webkit_response_policy_decision_get_response(response));
            if (status < 400) return FALSE;
            m_events->OnNavigateError(Top(), url, static_cast<HRESULT>(status), &cancel);
            if (!cancel) return FALSE;
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        std::wstring url =
            Wide(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
        const bool gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
        bool cancel = false;
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // The engine never opens windows of its own: whatever the answer, the request
            // ends here once the policy has seen it.
            m_events->OnNewWindow(url, true, gesture, &cancel);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // Only the navigation announced last can be this one: an older announcement belongs
        // to a navigation that never asked (its document stopped it).
        BrowserFrameId frame = NotYetKnown();
        if (m_announcedByPage && !m_announcedUrl.empty() && m_announcedUrl == url) frame = Top();
        m_announcedUrl.clear();
        m_reportedPageUrl = frame == Top() ? url : std::wstring();
        m_lastGesture = gesture;
        m_events->OnBeforeNavigate(frame, url, gesture, &cancel);
        if (cancel) {
            webkit_policy_decision_ignore(decision);
        } else {
            webkit_policy_decision_use(decision);
        }
        return TRUE;
    }

    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
        auto* engine = static_cast<CWebKitGtkEngine*>(self);
        bool cancel = false;
        engine->m_events->OnNewWindow(
            Wide(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))), true,
            webkit_navigation_action_is_user_gesture(action) != FALSE, &cancel);
        return nullptr;
    }

    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        auto* engine = static_cast<CWebKitGtkEngine*>(self);
        if (event == WEBKIT_LOAD_STARTED) {
            engine->m_failed = false;
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            engine->m_committed = true;
            engine->m_events->OnNavigateComplete(engine->Top(), engine->CurrentUri());
        } else if (event == WEBKIT_LOAD_FINISHED && !engine->m_failed) {
            engine->m_events->OnDocumentComplete(engine->Top(), engine->CurrentUri());
        }
    }

    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer self) {
        auto* engine = static_cast<CWebKitGtkEngine*>(self);
        engine->m_failed = true;
        bool cancel = false;
        engine->m_events->OnNavigateError(engine->Top(), Wide(uri), StatusOf(error), &cancel);
        return cancel ? TRUE : FALSE;
    }

    static void OnTitle(WebKitWebView* view, GParamSpec*, gpointer self) {
        const char* title = webkit_web_view_get_title(view);
        if (title != nullptr)
            static_cast<CWebKitGtkEngine*>(self)->m_events->OnTitleChange(Wide(title));
    }

    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
        if (!static_cast<CWebKitGtkEngine*>(self)->m_silent) return FALSE;
        // Answered without being shown: questions get "no", leaving a page is allowed.
        WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
        if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM)
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        return TRUE;
    }

    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self) {
        // Until a document of a navigation is there, the host's own (empty) menu stands;
        // documents get the standard one without what would navigate the page behind the
        // launcher's back. A menu with nothing left is not shown.
        if (!static_cast<CWebKitGtkEngine*>(self)->m_committed) return TRUE;
        return TrimContextMenu(menu) ? FALSE : TRUE;
    }

    // The embedded views never print: a page's print() would open the engine's modal dialog
    // without the player asking, and in a loop lock the launcher's windows out.
    static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

    // The toolkit asks the view that has the focus to move it on when the page's Tab has gone
    // past its last (or first) element: the page hands the Tab back to the toolkit, which
    // would only wrap round into the page again, the view being the window's one widget.
    // The form's controls come next instead.
    static gboolean OnFocusMove(GtkWidget* view, GtkDirectionType direction, gpointer self) {
        if (!gtk_widget_is_focus(view)) return FALSE;
        if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD) return FALSE;
        static_cast<CWebKitGtkEngine*>(self)->m_events->OnFocusLeaving(direction ==
                                                                       GTK_DIR_TAB_FORWARD);
        return TRUE;
    }

    static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                       gpointer self) {
        auto* engine = static_cast<CWebKitGtkEngine*>(self);
        // Whatever was announced or pending belonged to the process that is gone.
        engine->m_announcedUrl.clear();
        engine->m_reportedPageUrl.clear();
        engine->m_committed = false;
        // A page given up on purpose (ReleasePage: the hidden login view during the game) is
        // no fault of the page's.
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
        engine->m_events->OnPageProcessEnded();
    }

    static gboolean OnNavigateReport(WebKitUserContentManager*, JSCValue* value,
                                     WebKitScriptMessageReply* reply, gpointer self) {
        auto* engine = static_cast<CWebKitGtkEngine*>(self);
        char* text = jsc_value_to_string(value);
        const std::string report = text != nullptr ? text : "";
        g_free(text);
        static const std::string kPage = "page ", kFrame = "frame ";
        if (report.rfind(kPage, 0) == 0) {
            engine->m_announcedByPage = true;
            engine->m_announcedUrl = Wide(report.c_str() + kPage.size());
        } else if (report.rfind(kFrame, 0) == 0) {
            engine->m_announcedByPage = false;
            engine->m_announcedUrl = Wide(report.c_str() + kFrame.size());
        }
        JSCValue* answer = jsc_value_new_undefined(jsc_value_get_context(value));
        webkit_script_message_reply_return_value(reply, answer);
        g_object_unref(answer);
        return TRUE;
    }

    static gboolean OnFrameReport(WebKitUserContentManager*, JSCValue* value,
                                  WebKitScriptMessageReply* reply, gpointer self) {
        auto* engine = static_cast<CWebKitGtkEngine*>(self);
        char* url = jsc_value_to_string(value);
        engine->m_hideReportedFrame = false;
        engine->m_events->OnDocumentComplete(engine->FrameReport(), Wide(url));
        g_free(url);
        JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value),
                                                engine->m_hideReportedFrame ? kHideReply : "");
        webkit_script_message_reply_return_value(reply, answer);
        g_object_unref(answer);
        return TRUE;
    }

    IBrowserEngineEvents* m_events;
    HWND m_hwnd = nullptr;
    WebKitWebView* m_view = nullptr;  // owned by the window's widget slot
    WebKitUserContentManager* m_content = nullptr;
    BrowserHostLook m_look;
    bool m_silent = false;
    bool m_failed = false;  // the current load failed: no completion follows
    bool m_committed = false;
    bool m_hideReportedFrame = false;
    bool m_topScrollBarsHidden = false;
    // The navigation a document announced last, and whether the page (not a frame) did.
    std::wstring m_announcedUrl;
    bool m_announcedByPage = false;
    // The page's navigation reported as the page's before its request, not to be reported
    // again at its response; and the user gesture of the last navigation asked about.
    std::wstring m_reportedPageUrl;
    bool m_lastGesture = false;
    char m_topToken = 0;
    char m_frameToken = 0;
    char m_unknownToken = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<IBrowserEngine> CreateWebKitGtkEngine(IBrowserEngineEvents* events) {
    return std::make_unique<CWebKitGtkEngine>(events);
}
