// Choosing and holding the display backend.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/posix/backend.h"
#include "platform/posix/win32_message.h"

std::unique_ptr<CDisplayBackend> ZemMakeHeadlessBackend();
std::unique_ptr<CDisplayBackend> ZemMakeGtkBackend();  // null when no display can be opened

namespace {

// The backend in use. Built on first use and never destroyed at exit: worker threads that
// the application's static objects join while they are destroyed still wake the display.
struct CBackendSlot {
    std::mutex mutex;
    std::unique_ptr<CDisplayBackend> backend;
};

CBackendSlot& Slot() {
    static CBackendSlot* slot = new CBackendSlot;
    return *slot;
}

std::atomic<DWORD> g_uiThread{0};

}  // namespace

DWORD ZemUiThread() { return g_uiThread; }

CDisplayBackend& Backend() {
    std::lock_guard<std::mutex> guard(Slot().mutex);
    if (!Slot().backend) {
        Slot().backend = ZemMakeHeadlessBackend();
        g_uiThread = GetCurrentThreadId();
    }
    return *Slot().backend;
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
    std::lock_guard<std::mutex> guard(Slot().mutex);
    Slot().backend = std::move(next);
    g_uiThread = GetCurrentThreadId();
    return ok;
}

ZemBackendKind ZemCurrentBackend() { return Backend().Kind(); }
