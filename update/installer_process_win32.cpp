#include <string>
#include <vector>

#include "platform/win32.h"
#include "update/installer_process.h"

bool StartInstaller(const std::wstring& path, const std::wstring& /*relaunch*/) {
    // The NSIS installer starts the launcher again itself when it fails.
    // The program is named by the application name; the command line repeats it quoted so
    // that the installer sees a well-formed first argument, then its silent switch.
    std::wstring line = L"\"" + path + L"\" /S";
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), buffer.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
