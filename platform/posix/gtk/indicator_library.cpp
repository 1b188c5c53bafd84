/*
 * Opens the indicator library at run time and fills a table with the functions found in it by
 * name. The public call runs the loader on its first use and hands out that same result from then
 * on.
 */
#include "platform/posix/gtk/indicator_library.h"

#include <dlfcn.h>

namespace {

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const CIndicatorLibrary* Load() {
    // The soname the headers describe.
    void* library = dlopen("libayatana-appindicator3.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static CIndicatorLibrary api;
    // The chain stops at the first missing symbol and leaves the later fields null, so a partly
    // filled table is not handed out.
    const bool complete =
        Resolve(library, "app_indicator_new", api.indicator_new) &&
        Resolve(library, "app_indicator_set_menu", api.set_menu) &&
        Resolve(library, "app_indicator_set_secondary_activate_target",
                api.set_secondary_activate_target) &&
        Resolve(library, "app_indicator_set_icon_theme_path", api.set_icon_theme_path) &&
        Resolve(library, "app_indicator_set_icon_full", api.set_icon_full) &&
        Resolve(library, "app_indicator_set_title", api.set_title) &&
        Resolve(library, "app_indicator_set_status", api.set_status);
    // Kept loaded: its objects and their types live as long as the process.
    return complete ? &api : nullptr;
}

}  // namespace

const CIndicatorLibrary* ZemIndicatorLibrary() {
    // A failed load is remembered too: nullptr stays and dlopen is not tried again.
    static const CIndicatorLibrary* const api = Load();
    return api;
}
