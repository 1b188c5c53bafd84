#include "app/run_modes.h"

#include "app/messages.h"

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

int RunLauncher(CGlobalModule& global, CAppModule& module) {
    const wchar_t* commandLine = GetCommandLineW();
    const RunMode mode = ChooseRunMode(commandLine != nullptr ? commandLine : L"");
    switch (mode) {
        case RunMode::InstallerCallback:
        case RunMode::UninstallerCallback: {
            // The window that receives the quit comes first: a report that fails at once
            // must find it. The finished report task posts the quit; with no task queued
            // nothing would, so the launcher quits straight away.
            global.m_formLogin.CreateHiddenWindow();
            const bool queued = mode == RunMode::InstallerCallback ? global.m_stats.SendInstallReport()
                                                                   : global.m_stats.SendUninstallReport();
            if (!queued) PostMessageW(global.m_formLogin.GetHwnd(), WM_QUITAPP, 0, 0);
            break;
        }
        case RunMode::ShowDesktop:
            global.m_formLogin.CreateHiddenWindow();
            ShowDesktopToggle();
            PostMessageW(global.m_formLogin.GetHwnd(), WM_QUITAPP, 0, 0);
            break;
        case RunMode::Normal:
            // The window that owns the quit path; closing it ends the launcher.
            global.m_formLogin.CreateHiddenWindow();
            break;
    }
    return RunMessageLoop(module, &global);
}
