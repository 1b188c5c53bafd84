// The names assistive technology reads for the launcher's windows. Every window keeps the
// product's title as its window text; these tell the login window, the game window (by the
// server it was opened for) and the QQ window apart.
#include "browser/web_address.h"
#include "forms/form_game.h"
#include "forms/form_login.h"
#include "forms/form_qqlogin.h"
#include "settings/helpers.h"

namespace {

// The server comes from the page's start address: only so much of it is read out.
constexpr size_t kMaxServerNameLength = 64;

}  // namespace

std::wstring CFormLogin::AccessibleWindowName() { return L"Zemrath 登录"; }

std::wstring CFormQQLogin::AccessibleWindowName() { return L"QQ 登录"; }

std::wstring CFormGame::AccessibleWindowName() {
    const std::wstring server = GetUrlParam(L"wd_server", SplitWebAddress(m_strAddress).query)
                                    .substr(0, kMaxServerNameLength);
    return server.empty() ? std::wstring(L"Zemrath 游戏") : L"Zemrath - " + server;
}
