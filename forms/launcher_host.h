// What the launcher's windows need from the launcher around them: the window class they are
// created with, the settings they read, the partner windows of the login pair, and the calls
// by which the login page's reports reach the launcher. The application object implements
// it and hands it to every form at construction.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

class CVelForm;

class ILauncherHost {
public:
    // Every launcher window is created with this instance, class and title.
    virtual HINSTANCE Instance() const = 0;
    virtual const wchar_t* WindowClass() const = 0;
    virtual const wchar_t* Title() const = 0;

    // Windows stay above other programs' windows only when the setting is exactly 1.
    virtual bool KeepOnTop() const = 0;
    virtual std::wstring GetLoginUrl() const = 0;

    // The login pair: the login window and the backdrop under it.
    virtual HWND LoginWindow() = 0;
    virtual CVelForm& Backdrop() = 0;
    // Whether a game window is open (its user and server stay what opened it).
    virtual bool GameWindowOpen() const = 0;
    // The login window takes the foreground, in front of the backdrop, when it is shown.
    virtual void BringLoginForward() = 0;

    // Pay and customer-service pages for the player the login page named last.
    virtual std::wstring BuildPayUrl() const = 0;
    virtual std::wstring BuildServiceUrl() const = 0;

    // A top-level navigation of the login page: the user name it carried (none: the last one
    // stays) and the server a start address names (empty for any other address).
    virtual void NotePlayer(const std::optional<std::wstring>& userName,
                            const std::wstring& serverId) = 0;
    // The game window opens with this address when the WM_OPENGAME the caller posts to the
    // login window is handled; the QQ window likewise with WM_OPENQQLOGIN.
    virtual void OpenGame(const std::wstring& address) = 0;
    virtual void OpenQQLogin(const std::wstring& address) = 0;
    // The QQ window reached the login-completion address: the login window's browser
    // completes the login from there.
    virtual void ContinueLogin(const std::wstring& address) = 0;

    // The login page reports: its first page is on screen, a document finished loading.
    virtual void OnLoginPageShown() = 0;
    virtual void OnLoginDocumentComplete() = 0;

    // The player's cancel of the installer's download, and whether one was asked for.
    virtual void CancelUpgrade() = 0;
    virtual bool IsUpgradeCancelled() const = 0;

protected:
    ~ILauncherHost() = default;
};
