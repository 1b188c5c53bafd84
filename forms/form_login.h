// The login window: the colour-keyed layer over the backdrop that hosts the login page. Its
// window is also the target of the launcher's quit and exit-confirmation messages.
#pragma once

#include <string>

#include "ui/vel_form.h"

class CFormLogin : public CVelForm {
public:
    CFormLogin();
    ~CFormLogin() override;

    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Only the window, never shown, without controls or page: the run modes that show
    // nothing still need a window to receive the quit message.
    bool CreateHiddenWindow();

    // The addresses the router copies when it opens the game and the QQ login windows.
    std::wstring m_strGameUrl;
    std::wstring m_strQQLoginUrl;
};

// The question asked before the launcher quits.
inline constexpr const wchar_t* kExitQuestion = L"此操作将退出游戏，是否继续？";
inline constexpr const wchar_t* kQuestionCaption = L"提示";
