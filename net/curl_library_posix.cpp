#include "net/curl_library_posix.h"

#include <dlfcn.h>

namespace {

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const CCurlLibrary* Load() {
    // The soname the build linked against before: the same ABI the headers describe.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static CCurlLibrary curl;
    const bool complete = Resolve(library, "curl_global_init", curl.global_init) &&
                          Resolve(library, "curl_easy_init", curl.easy_init) &&
                          Resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
                          Resolve(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                          Resolve(library, "curl_easy_pause", curl.easy_pause) &&
                          Resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                          Resolve(library, "curl_slist_append", curl.slist_append) &&
                          Resolve(library, "curl_slist_free_all", curl.slist_free_all) &&
                          Resolve(library, "curl_multi_init", curl.multi_init) &&
                          Resolve(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                          Resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                          Resolve(library, "curl_multi_perform", curl.multi_perform) &&
                          Resolve(library, "curl_multi_poll", curl.multi_poll) &&
                          Resolve(library, "curl_multi_wakeup", curl.multi_wakeup) &&
                          Resolve(library, "curl_multi_info_read", curl.multi_info_read) &&
                          Resolve(library, "curl_multi_cleanup", curl.multi_cleanup);
    // Kept loaded: handles and callbacks of any thread may still point into it.
    if (!complete || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &curl;
}

}  // namespace

const CCurlLibrary* ZemCurlLibrary() {
    static const CCurlLibrary* const curl = Load();
    return curl;
}
