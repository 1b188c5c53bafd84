// Choosing and holding the display backend.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/posix/backend.h"
#include "platform/posix/win32_message.h"

std::unique_ptr<CDisplayBackend> ZemMakeHeadlessBackend();
std::unique_ptr<CDisplayBackend> ZemMakeGtkBackend();  // null when no display can be opened

namespace {

std::mutex g_backendMutex;
std::unique_ptr<CDisplayBackend> g_backend;
DWORD g_uiThread = 0;

}  // namespace

DWORD ZemUiThread() { return g_uiThread; }

CDisplayBackend& Backend() {
    std::lock_guard<std::mutex> guard(g_backendMutex);
    if (!g_backend) {
        g_backend = ZemMakeHeadlessBackend();
        g_uiThread = GetCurrentThreadId();
    }
    return *g_backend;
}

bool ZemSelectBackend(ZemBackendKind kind) {
    const char* env = std::getenv("ZEM_BACKEND");
    if (env != nullptr && std::strcmp(env, "gtk") == 0) kind = ZEM_BACKEND_GTK;
    if (env != nullptr && std::strcmp(env, "headless") == 0) kind = ZEM_BACKEND_HEADLESS;
    std::unique_ptr<CDisplayBackend> next;
    bool ok = true;
    if (kind == ZEM_BACKEND_GTK) {
        next = ZemMakeGtkBackend();
        ok = next != nullptr;
    }
    if (!next) next = ZemMakeHeadlessBackend();
    std::lock_guard<std::mutex> guard(g_backendMutex);
    g_backend = std::move(next);
    g_uiThread = GetCurrentThreadId();
    return ok;
}

ZemBackendKind ZemCurrentBackend() { return Backend().Kind(); }
