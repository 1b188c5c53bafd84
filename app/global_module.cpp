#include "app/global_module.h"

#include <cwchar>
#include <new>

#include "settings/endpoints.h"

namespace {

CGlobalModule* g_current = nullptr;

// The page text with the server for the first placeholder and the user for the second,
// both inserted as they are.
std::wstring BuildUserLink(const wchar_t* path, const std::wstring& serverId, const std::wstring& userName) {
    std::wstring link = std::wstring(L"http://") + kPlatformWebHost + path;
    const std::wstring placeholder = L"%s";
    size_t first = link.find(placeholder);
    link.replace(first, placeholder.size(), serverId);
    size_t second = link.find(placeholder, first + serverId.size());
    link.replace(second, placeholder.size(), userName);
    return link;
}

}  // namespace

CGlobalModule& GlobalModule() { return *g_current; }

LRESULT CALLBACK LauncherWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return GlobalModule().RouteMessage(hwnd, msg, wParam, lParam);
}

CGlobalModule::CGlobalModule() : m_previous(g_current) {
    g_current = this;
    // Settings are read, the start counted and the login address built before any window or
    // worker thread exists.
    LoadLauncherSettings(*this);
    // Its threads start with the first task.
    m_pTaskPool = new (std::nothrow) CTaskPool();
}

CGlobalModule::~CGlobalModule() {
    // First, so that no worker's completion still reaches this object.
    if (m_pTaskPool != nullptr) {
        m_pTaskPool->StopAll();
        delete m_pTaskPool;
        m_pTaskPool = nullptr;
    }
    g_current = m_previous;
}

BOOL CGlobalModule::PreTranslateMessage(MSG*) {
    // Only forms that host a browser take input first; none of the current forms does.
    return FALSE;
}

LRESULT CGlobalModule::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Window tests in a fixed order; a window belongs to at most one form.
    if (hwnd != nullptr && hwnd == m_formLogin.GetHwnd()) return m_formLogin.WindowProc(hwnd, msg, wParam, lParam);
    if (hwnd != nullptr && hwnd == m_formBack.GetHwnd()) return m_formBack.WindowProc(hwnd, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::wstring CGlobalModule::BuildPayUrl() const {
    return BuildUserLink(L"/action/redirect_pay.php?gid=1076&sid=%s&uid=%s&role_id=", m_strServerId, m_strUserName);
}

std::wstring CGlobalModule::BuildServiceUrl() const {
    return BuildUserLink(L"/action/redirect_kf.php?gid=1076&sid=%s&uid=%s&role_id=", m_strServerId, m_strUserName);
}
