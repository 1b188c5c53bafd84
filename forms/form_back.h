// The backdrop: the borderless per-pixel-alpha frame picture under the login window. It
// carries the taskbar button, drags the pair of windows, keeps the login window glued to
// itself and turns a close request into the login window's exit question.
#pragma once

#include "forms/launcher_host.h"
#include "forms/skin_layout.h"
#include "ui/vel_form.h"

class CFormBack : public CVelForm {
public:
    explicit CFormBack(ILauncherHost& host);
    ~CFormBack() override;

    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Creates the window and gives it the frame picture.
    virtual bool Init();
    // The window and its picture at scale.
    void ApplyScale(double scale) override;
    SIZE LogicalSize() const override { return skin_layout::kPairSize; }

private:
    ILauncherHost& m_host;
};

// Start-up placement before any page is loaded: shown, but outside the screen and without a
// taskbar button.
void ShowOffscreen(CVelForm& form, const ILauncherHost& host);
// Centred in the work area of the monitor under the pointer (or left where it is) with the
// taskbar button; both placements put the window in the band the host's setting asks for.
void CenterAndShow(CVelForm& form, const ILauncherHost& host, bool keepPosition);
