/*
 * Builds one WebKit web context on first use and returns the same one afterwards. Its data manager
 * gets the storage directories and the cookie file before the context is made from it, and the
 * context's download signal is tied to a handler that cancels the download.
 */
#include "browser/webkit_context.h"

#include <string>

#include "browser/browser_storage.h"

#include "platform/text/utf8_codec.h"
#include "settings/data_dir.h"

namespace {

// The views have no download interface: a response the page cannot show is never written to
// disk behind the user's back.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    webkit_download_cancel(download);
}

}  // namespace

WebKitWebContext* SharedWebKitContext() {
    static WebKitWebContext* context = nullptr;
    if (context != nullptr) return context;
    const std::wstring root = BrowserDataDir();
    // Names are appended straight to root, so BrowserDataDir has to end in a separator.
    EnsureDirectory(root + L"data/");
    EnsureDirectory(BrowserCacheDir());
    std::string cache = WideToUtf8(BrowserCacheDir());
    cache.pop_back();  // without the trailing separator
    const std::string data = WideToUtf8(root + L"data");
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager),
        WideToUtf8(root + L"cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    context = webkit_web_context_new_with_website_data_manager(manager);
    // The context holds its own reference to the manager, so the creator's is dropped here.
    g_object_unref(manager);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
    return context;
}
