/*
 * Starts and ends the installer, uninstaller and launcher, and reads back the files, registry
 * values and log text they leave. Start hands out an open process handle that Finish waits on and
 * closes; RunToEnd joins the two. The fixtures call EndLaunchers before Uninstall, since the
 * uninstaller waits for a running launcher.
 */
#include "installer_helpers.h"

#include <shlobj.h>

#include "../windows_flow/flow_fixture.h"

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zemrath";
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring KnownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}
std::wstring InstallDir() { return KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Zemrath"; }
std::wstring Program() { return InstallDir() + L"\\Zemrath.exe"; }
// True for a folder as well as a file, so InstallDir() can be checked too.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

HANDLE Start(const std::wstring& program, const std::wstring& arguments) {
    // CreateProcessW may write into the command line, so it gets a buffer of its own; the quotes
    // keep a path with spaces one argument.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// The exit code, or -1 when the process did not end in time (it is then ended).
int Finish(HANDLE process, DWORD milliseconds) {
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process, &code);
    } else {
        TerminateProcess(process, 1);
        // TerminateProcess returns before the process is gone, so its end is awaited too.
        WaitForSingleObject(process, 5000);
        code = static_cast<DWORD>(-1);
    }
    CloseHandle(process);
    return static_cast<int>(code);
}

// Gives -2 when the process did not start, apart from the -1 of one that outlasts the two minutes.
int RunToEnd(const std::wstring& program, const std::wstring& arguments) {
    HANDLE process = Start(program, arguments);
    return process ? Finish(process, 120000) : -2;
}

// Every launcher window has this class.
HWND LauncherWindow() { return FindWindowW(L"quarneDaskel", nullptr); }

// Each round ends the owner of one window, then looks again, for at most 20 rounds.
void EndLaunchers() {
    for (int i = 0; i < 20; ++i) {
        HWND window = LauncherWindow();
        if (!window) return;
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (process) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
        Sleep(200);
    }
}

// A missing value and an empty one both give an empty string.
std::wstring ReadValue(HKEY root, const wchar_t* key, const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"";
    return value;
}
bool KeyExists(const wchar_t* key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

std::string StatsLog() { return ReadFile(FlowPath(L"stats.log")); }
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moving on by one character counts overlapping matches: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void Uninstall() {
    if (!Exists(InstallDir() + L"\\uninstall.exe")) return;
    // The uninstaller runs on from a copy of itself in the temporary folder.
    RunToEnd(InstallDir() + L"\\uninstall.exe", L"/S");
    // The first process's exit does not mark the end of the removal, so the program file and the
    // uninstall entry are watched instead.
    WaitFor([] { return !Exists(Program()) && !KeyExists(kUninstallKey); }, 60000);
}
