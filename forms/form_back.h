// The backdrop: the borderless per-pixel-alpha frame picture under the login window. It
// carries the taskbar button, drags the pair of windows, keeps the login window glued to
// itself and turns a close request into the login window's exit question.
#pragma once

#include "forms/launcher_host.h"
#include "ui/vel_form.h"

class CFormBack : public CVelForm {
public:
    explicit CFormBack(ILauncherHost& host);
    ~CFormBack() override;

    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Creates the window and gives it the frame picture.
    virtual bool Init();

private:
    ILauncherHost& m_host;
};

// Start-up placement before any page is loaded: shown, but outside the screen and without a
// taskbar button.
void ShowOffscreen(CVelForm& form, const ILauncherHost& host);
// The pair's caption buttons, minimise and close (window coordinates of either window of the
// pair): what stays in sight when the pair is larger than the work area.
constexpr RECT kPairCaptionButtons = {1087, 57, 1148, 107};
// Centred in the work area of the monitor under the pointer (or left where it is) with the
// taskbar button; both placements put the window in the band the host's setting asks for.
void CenterAndShow(CVelForm& form, const ILauncherHost& host, bool keepPosition);
