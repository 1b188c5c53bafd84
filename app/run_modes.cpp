#include "app/run_modes.h"

#include "browser/browser_features.h"
#include "forms/form_back.h"
#include "forms/messages.h"
#include "forms/skin_layout.h"
#include "settings/data_dir.h"
#include "settings/file_system.h"
#include "ui/layered_device.h"
#include "ui/layered_png.h"
#include "ui/png_prefetch.h"

bool HasSetupSuccessSwitch(const std::wstring& commandLine) {
    return commandLine.find(L"/setupsucc") != std::wstring::npos;
}

bool HasUninstallSuccessSwitch(const std::wstring& commandLine) {
    return commandLine.find(L"/uninstallsucc") != std::wstring::npos;
}

bool HasShowDesktopSwitch(const std::wstring& commandLine) {
    return commandLine.find(L"/ShowDeskTop") != std::wstring::npos;
}

RunMode ChooseRunMode(const std::wstring& commandLine) {
    if (HasSetupSuccessSwitch(commandLine)) return RunMode::InstallerCallback;
    if (HasUninstallSuccessSwitch(commandLine)) return RunMode::UninstallerCallback;
    if (HasShowDesktopSwitch(commandLine)) return RunMode::ShowDesktop;
    return RunMode::Normal;
}

void StartAnimation() {
    // A companion program the launcher only starts, when it is installed beside the settings.
    const std::wstring path = GetDataDir() + L"voduVivazar.exe";
    if (PathExists(path))
        ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

int RunLauncher(CGlobalModule& global, CAppModule& module) {
    const wchar_t* commandLine = GetCommandLineW();
    const RunMode mode = ChooseRunMode(commandLine != nullptr ? commandLine : L"");
    switch (mode) {
        case RunMode::InstallerCallback:
        case RunMode::UninstallerCallback: {
            // The window that receives the quit comes first: a report that fails at once
            // must find it. The finished report task posts the quit; with no task queued
            // nothing would, so the launcher quits straight away.
            global.FormLogin().CreateHiddenWindow();
            const bool queued = mode == RunMode::InstallerCallback
                                    ? global.Stats().SendInstallReport()
                                    : global.Stats().SendUninstallReport();
            if (!queued) PostMessageW(global.FormLogin().GetHwnd(), WM_QUITAPP, 0, 0);
            break;
        }
        case RunMode::ShowDesktop:
            global.FormLogin().CreateHiddenWindow();
            ShowDesktopToggle();
            PostMessageW(global.FormLogin().GetHwnd(), WM_QUITAPP, 0, 0);
            break;
        case RunMode::Normal:
            // The first report's slow facts are worked out beside the start, not on it.
            global.Stats().StartProbe();
            // So is the backdrop's picture, while the web view is set up.
            PrefetchPngResource(kBackdropPngId);
            PrefetchLayeredDeviceArt(kBackdropPngId);
            // The engine reads its per-program settings when the first view loads it.
            ApplyBrowserFeatures();
            // Both windows wait off-screen until the login page has been shown once.
            global.FormLogin().SetRect(
                RECT{0, 0, skin_layout::kPairSize.cx, skin_layout::kPairSize.cy});
            global.FormLogin().Init();
            ShowOffscreen(global.FormLogin(), global);
            global.FormBack().SetRect(
                RECT{0, 0, skin_layout::kPairSize.cx, skin_layout::kPairSize.cy});
            global.FormBack().Init();
            ShowOffscreen(global.FormBack(), global);
            StartAnimation();
            break;
    }
    return RunMessageLoop(module, &global);
}
