// Linux: WebKitGTK when windows are shown through GTK; with no display the scripted engine.
#include "platform/win32.h"
#include "browser/engine_scripted.h"
#include "browser/engine_webkitgtk.h"

std::unique_ptr<IBrowserEngine> CreateBrowserEngine(IBrowserEngineEvents* events) {
    if (ZemCurrentBackend() == ZEM_BACKEND_GTK) return CreateWebKitGtkEngine(events);
    return std::make_unique<CScriptedEngine>(events);
}
