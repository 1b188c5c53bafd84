// Message boxes (on the owner's thread, modal to the owner), the shell's program starter and
// the COM/OLE initialisation calls, which have nothing to set up on Linux.
#include <string>

#include "platform/posix/backend.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/win32_shell.h"
#include "platform/posix/win32_window.h"
#include "platform/posix/window_manager.h"

DWORD ZemUiThread();

namespace {

int ShowBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
    bool disabled = owner != nullptr && IsWindow(owner) && !IsWindowEnabled(owner);
    if (owner != nullptr && IsWindow(owner) && !disabled) EnableWindow(owner, FALSE);
    int answer = Backend().MessageBox(owner, text, caption, type);
    if (owner != nullptr && IsWindow(owner) && !disabled) EnableWindow(owner, TRUE);
    // As on Windows the owner has the keyboard again once its box is answered: the window
    // manager would otherwise focus whatever it likes (or nothing).
    if (owner != nullptr && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner))
        SetForegroundWindow(owner);
    return answer;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::wstring t = text != nullptr ? text : L"";
    std::wstring c = caption != nullptr ? caption : L"Error";
    CWindow* w = CWindowManager::Get().Find(owner);
    if (w != nullptr) {
        CWindow* top = CWindowManager::Get().TopLevelOf(w);
        owner = top != nullptr ? top->handle : owner;
    } else {
        owner = nullptr;
    }
    // The box belongs to the user-interface thread: the owner's, else the one that runs the
    // display. A worker thread waits until it is answered.
    DWORD uiThread = w != nullptr ? w->thread : ZemUiThread();
    if (uiThread == 0 || uiThread == GetCurrentThreadId()) return ShowBox(owner, t, c, type);
    std::shared_ptr<CMessageQueue> target = CMessageQueue::OfThread(uiThread);
    if (!target) return ShowBox(owner, t, c, type);
    return static_cast<int>(
        target->CallOnThread([=]() -> LRESULT { return ShowBox(owner, t, c, type); }));
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR, LPCWSTR file, LPCWSTR parameters, LPCWSTR, INT) {
    if (file == nullptr || *file == 0) return reinterpret_cast<HINSTANCE>(2);  // SE_ERR_FNF
    bool ok = Backend().ShellOpen(file, parameters != nullptr ? parameters : L"");
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(ok ? 42 : 2));
}

HRESULT CoInitialize(LPVOID) { return S_OK; }
void CoUninitialize(void) {}
HRESULT OleInitialize(LPVOID) { return S_OK; }
void OleUninitialize(void) {}
