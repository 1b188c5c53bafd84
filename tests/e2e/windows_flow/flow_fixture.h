// What the Windows end-to-end tests see of a run of the scripted-engine launcher under Wine:
// the demo platform's request log (started around the test by with-demo-platform), the
// launcher's windows as the system lists them, its message boxes, and the scripted engine's
// control folder through which the test plays the player's clicks on pages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Polls every 100 ms until the condition holds; false when the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds);

// A file under the folder with-demo-platform names (a Windows path through drive Z:).
std::wstring FlowPath(const std::wstring& name);
bool FlowReady();
std::string ReadFile(const std::wstring& path);
bool WriteFile(const std::wstring& path, const std::string& bytes);

// The request targets the platform has answered, in order ("GET /path?query 200").
std::vector<std::string> Requests();
size_t CountRequests(const std::string& part);

struct CShownWindow {
    HWND hwnd;
    RECT rect;
    std::wstring className;
    std::wstring title;
    LONG exStyle;
    bool hasPage;  // holds a browser view
};

class CLauncherRun {
public:
    ~CLauncherRun();
    // Starts the test launcher with the switches; the scripted engine gets the control folder.
    bool Start(const std::wstring& switches = L"");
    // Waits for the process to end; false when it is still running after the time.
    bool WaitForExit(int milliseconds, DWORD& exitCode);
    bool Running() const;
    // The visible top-level windows of the process, topmost first.
    std::vector<CShownWindow> Windows() const;
    // The visible window of the process that fits, or null.
    const CShownWindow* Find(const std::vector<CShownWindow>& windows,
                             const std::function<bool(const CShownWindow&)>& fits) const;
    // Waits for a message box of the process with that caption and text; it is answered with the
    // button id. False when none came.
    bool AnswerMessageBox(const std::wstring& caption, const std::wstring& text, int button,
                          int milliseconds);
    // A left click, as the mouse gives it, at a point in the window's client area.
    static void Click(HWND hwnd, int x, int y);
    // Hands the scripted engine one line "<page address part> <verb> <argument>" and waits until
    // an engine has taken it.
    static bool Command(const std::string& line);

    DWORD pid = 0;

private:
    PROCESS_INFORMATION m_process{};
};

RECT WorkArea();
int Width(const RECT& r);
int Height(const RECT& r);
bool IsLogin(
    const CShownWindow& w);  // the login window: the pair size (skin_geometry.h) with the page
bool IsBackdrop(const CShownWindow& w);  // the backdrop: the pair size without a page
bool IsQQ(const CShownWindow& w);        // the QQ login window (skin_geometry.h)
bool IsGame(const CShownWindow& w);      // a window with a page covering the work area

// Saves the launcher's settings files and puts them back when it goes.
class CSettingsGuard {
public:
    CSettingsGuard();
    ~CSettingsGuard();
    static std::wstring SettingsFile();
    static std::wstring LastUpgradeFile();

private:
    std::string m_settings, m_lastUpgrade;
    bool m_hadSettings = false, m_hadLastUpgrade = false;
};
std::wstring ReadSetting(const wchar_t* section, const wchar_t* key);
void WriteSetting(const wchar_t* section, const wchar_t* key, const wchar_t* value);
