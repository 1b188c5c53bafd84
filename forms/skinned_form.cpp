#include "forms/skinned_form.h"

bool CreateSkinnedWindow(CVelForm& form, const ILauncherHost& host) {
    return form.Create(host.WindowClass(), host.Title(), host.Instance());
}

void AddSkinButton(CVelForm& form, CVelButton& button, int normal, int hover, const RECT& rect,
                   HINSTANCE instance) {
    button.LoadImages(normal, hover, hover, instance);
    if (rect.right > rect.left && rect.bottom > rect.top) button.SetRect(rect);
    button.SetCursor(LoadCursorW(nullptr, IDC_HAND));
    button.m_bTransparent = true;
    form.AddControl(&button);
}
