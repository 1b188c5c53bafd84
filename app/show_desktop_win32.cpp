/*
 * Toggles the desktop through the shell's automation object, with COM initialised and
 * uninitialised around that one call.
 */
#include <shldisp.h>

#include "app/run_modes.h"

void ShowDesktopToggle() {
    CoInitialize(nullptr);
    // The shell's automation object, asked for the interface that can toggle the desktop.
    static const CLSID kShellApplication = {
        0x13709620, 0xC279, 0x11CE, {0xA4, 0x9E, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
    static const IID kShellDispatch4 = {
        0xEFD84B2D, 0x4BCF, 0x4298, {0xBE, 0x25, 0xEB, 0x54, 0x2A, 0x59, 0xFB, 0xDA}};
    IShellDispatch4* shell = nullptr;
    HRESULT hr = CoCreateInstance(
        kShellApplication, nullptr,
        CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
        kShellDispatch4, reinterpret_cast<void**>(&shell));
    // When the object cannot be created the desktop stays as it is, and the caller is not told.
    if (SUCCEEDED(hr) && shell != nullptr) {
        shell->ToggleDesktop();
        // Must come before CoUninitialize: the pointer belongs to COM's lifetime on this thread.
        shell->Release();
    }
    CoUninitialize();
}
