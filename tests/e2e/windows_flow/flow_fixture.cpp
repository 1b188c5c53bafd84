/*
 * Drives a launcher running as a separate process and observes it from outside, through its
 * top-level windows, posted messages and files in a shared directory. That directory comes from
 * the environment and holds the request log and the engine's command file. Start records the
 * process id by which Windows later picks out the launcher's windows, so it has to succeed before
 * any window query. Because the other process works in its own time, message box answers and
 * engine commands poll through WaitFor. Separately, a guard saves two settings files on
 * construction and puts them back on destruction.
 */
#include "flow_fixture.h"
#include "platform/text/utf8_codec.h"
#include "tests/common/skin_geometry.h"

#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Prefixes the Unix path with Wine's drive for the root directory: /tmp/flow becomes Z:/tmp/flow\.
// An unset or empty variable gives an empty string, which FlowReady reports as not ready.
std::wstring FlowDir() {
    const char* dir = std::getenv("ZEM_FLOW_DIR");
    return dir && *dir ? L"Z:" + Utf8ToWide(dir) + L"\\" : std::wstring();
}

// FindWindowExW looks at direct children only, so a host nested deeper does not count.
bool HasPage(HWND hwnd) {
    return FindWindowExW(hwnd, nullptr, L"ZemBrowserHost", nullptr) != nullptr;
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // One last check after the deadline catches a condition that came true during the final sleep,
    // and means even a zero timeout tests it once.
    return condition();
}

std::wstring FlowPath(const std::wstring& name) { return FlowDir() + name; }

bool FlowReady() { return !FlowDir().empty(); }

// A file that cannot be opened and an empty one both give an empty string; a caller that must tell
// them apart has to check existence itself.
std::string ReadFile(const std::wstring& path) {
    std::string bytes;
    FILE* in = _wfopen(path.c_str(), L"rb");
    if (!in) return bytes;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
    fclose(in);
    return bytes;
}

bool WriteFile(const std::wstring& path, const std::string& bytes) {
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write;
    // its result counts because buffered bytes may fail only when flushed.
    return fclose(out) == 0 && ok;
}

std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    const std::string log = ReadFile(FlowPath(L"request.log"));
    size_t start = 0;
    // Only lines ended by a newline are taken, so a last line still being written is left out:
    // "a\nb" yields just "a".
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(log.substr(start, end - start));
    return lines;
}

size_t CountRequests(const std::string& part) {
    size_t n = 0;
    for (const std::string& line : Requests()) n += line.find(part) != std::string::npos;
    return n;
}

CLauncherRun::~CLauncherRun() {
    if (m_process.hProcess) {
        if (Running()) TerminateProcess(m_process.hProcess, 1);
        // TerminateProcess only starts the termination, so the wait gives the process up to five
        // seconds to be gone before its handles are closed.
        WaitForSingleObject(m_process.hProcess, 5000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
}

bool CLauncherRun::Start(const std::wstring& switches) {
    // Set in this process because the child inherits its environment: CreateProcessW gets a null
    // environment block below.
    SetEnvironmentVariableW(L"ZEM_SCRIPTED_ENGINE_DIR", FlowPath(L"engine").c_str());
    std::wstring commandLine = std::wstring(L"\"") + ZEM_SCRIPTED_LAUNCHER_PATH + L"\"";
    if (!switches.empty()) commandLine += L" " + switches;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    // CreateProcessW may modify the command line in place, hence the writable buffer instead of
    // c_str().
    if (!CreateProcessW(ZEM_SCRIPTED_LAUNCHER_PATH, &commandLine[0], nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &si, &m_process))
        return false;
    pid = m_process.dwProcessId;
    return true;
}

// On a timeout exitCode is left untouched, so it is meaningful only when this returns true.
bool CLauncherRun::WaitForExit(int milliseconds, DWORD& exitCode) {
    if (WaitForSingleObject(m_process.hProcess, milliseconds) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(m_process.hProcess, &exitCode) != 0;
}

bool CLauncherRun::Running() const {
    return WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {

struct CWindowSearch {
    DWORD pid;
    std::vector<CShownWindow> found;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<CWindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    // TRUE continues the enumeration; returning FALSE for a foreign or hidden window would end it
    // before the remaining ones were seen.
    if (owner != s->pid || !IsWindowVisible(hwnd)) return TRUE;
    CShownWindow w{hwnd, {}, {}, {}, GetWindowLongW(hwnd, GWL_EXSTYLE), HasPage(hwnd)};
    GetWindowRect(hwnd, &w.rect);
    wchar_t text[256] = {};
    GetClassNameW(hwnd, text, 256);
    w.className = text;
    GetWindowTextW(hwnd, text, 256);
    w.title = text;
    s->found.push_back(w);
    return TRUE;
}

}  // namespace

std::vector<CShownWindow> CLauncherRun::Windows() const {
    CWindowSearch search{pid, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The result points into the caller's vector, so that vector must outlive it and stay unchanged
// while it is used.
const CShownWindow* CLauncherRun::Find(const std::vector<CShownWindow>& windows,
                                       const std::function<bool(const CShownWindow&)>& fits) const {
    for (const CShownWindow& w : windows)
        if (fits(w)) return &w;
    return nullptr;
}

bool CLauncherRun::AnswerMessageBox(const std::wstring& caption, const std::wstring& text,
                                    int button, int milliseconds) {
    HWND box = nullptr;
    const bool shown = WaitFor(
        [&] {
            for (const CShownWindow& w : Windows()) {
                if (w.className != L"#32770" || w.title != caption) continue;
                // The text is the dialog's static control (id 0xFFFF in the system's box).
                wchar_t shownText[512] = {};
                for (HWND child = FindWindowExW(w.hwnd, nullptr, L"Static", nullptr); child;
                     child = FindWindowExW(w.hwnd, child, L"Static", nullptr)) {
                    GetWindowTextW(child, shownText, 512);
                    // The whole text must match, and the buffer holds 511 characters, so a longer
                    // expected text is not found.
                    if (text == shownText) box = w.hwnd;
                }
            }
            return box != nullptr;
        },
        milliseconds);
    if (!shown) return false;
    // Posts the notification a pressed button sends its dialog, so button is a control id such as
    // IDOK. Success means the message box was found, not that it has closed.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    return true;
}

// Coordinates are relative to the client area, x in the low word and y in the high one: (10, 20)
// packs to 0x0014000A. The messages are posted, so this returns before the window has handled
// them; wait for the effect with WaitFor.
void CLauncherRun::Click(HWND hwnd, int x, int y) {
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool CLauncherRun::Command(const std::string& line) {
    const std::wstring pending = FlowPath(L"engine\\command.tmp"),
                       command = FlowPath(L"engine\\command.txt");
    // Written whole, then renamed, so that an engine never reads half a line.
    if (!WriteFile(pending, line + "\n") ||
        !MoveFileExW(pending.c_str(), command.c_str(), MOVEFILE_REPLACE_EXISTING))
        return false;
    // The disappearance of command.txt is taken as the sign that the command was picked up; if it
    // is still there after ten seconds, the call fails.
    return WaitFor([&] { return GetFileAttributesW(command.c_str()) == INVALID_FILE_ATTRIBUTES; },
                   10000);
}

RECT WorkArea() {
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

bool IsLogin(const CShownWindow& w) {
    // The login window and the backdrop share one size, so only the hosted page tells them apart.
    return w.hasPage && Width(w.rect) == skin::kPairWidth && Height(w.rect) == skin::kPairHeight;
}
bool IsBackdrop(const CShownWindow& w) {
    return !w.hasPage && Width(w.rect) == skin::kPairWidth && Height(w.rect) == skin::kPairHeight;
}
bool IsQQ(const CShownWindow& w) {
    return w.hasPage && Width(w.rect) == skin::kQQWidth && Height(w.rect) == skin::kQQHeight;
}
bool IsGame(const CShownWindow& w) {
    const RECT work = WorkArea();
    // The window must cover the work area exactly; being one pixel off on any side is no match.
    return w.hasPage && EqualRect(&w.rect, &work);
}

namespace {

std::wstring AppData() {
    wchar_t appData[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE);
    return appData;
}

}  // namespace

std::wstring CSettingsGuard::SettingsFile() { return AppData() + L"\\quarne\\zem\\Daskel.ini"; }
std::wstring CSettingsGuard::LastUpgradeFile() {
    return AppData() + L"\\quarne\\zem\\Upgrade\\LastUpgrade.ini";
}

CSettingsGuard::CSettingsGuard() {
    // Existence is kept apart from the contents because ReadFile returns the same empty string for
    // a missing and an empty file. The destructor needs the difference to choose between rewriting
    // and deleting.
    m_hadSettings = GetFileAttributesW(SettingsFile().c_str()) != INVALID_FILE_ATTRIBUTES;
    m_hadLastUpgrade = GetFileAttributesW(LastUpgradeFile().c_str()) != INVALID_FILE_ATTRIBUTES;
    m_settings = ReadFile(SettingsFile());
    m_lastUpgrade = ReadFile(LastUpgradeFile());
}

CSettingsGuard::~CSettingsGuard() {
    if (m_hadSettings)
        WriteFile(SettingsFile(), m_settings);
    else
        DeleteFileW(SettingsFile().c_str());
    if (m_hadLastUpgrade)
        WriteFile(LastUpgradeFile(), m_lastUpgrade);
    else
        DeleteFileW(LastUpgradeFile().c_str());
}

std::wstring ReadSetting(const wchar_t* section, const wchar_t* key) {
    wchar_t value[1024] = {};
    // A missing key falls back to the empty default, so it reads the same as a key with an empty
    // value.
    GetPrivateProfileStringW(section, key, L"", value, 1024,
                             CSettingsGuard::SettingsFile().c_str());
    return value;
}

void WriteSetting(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    WritePrivateProfileStringW(section, key, value, CSettingsGuard::SettingsFile().c_str());
}
