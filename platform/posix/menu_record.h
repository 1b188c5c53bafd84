// What a display backend is given to show a popup menu: a copy of the menu's items (popups
// with their own items), so that the backend needs no lock while the menu is open.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/win32_menu.h"

struct CMenuEntry {
    UINT commandId = 0;                // 0 for popups and separators
    UINT state = 0;                    // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR
    std::wstring text;                 // as in the resource, '&' prefixes included
    std::vector<CMenuEntry> children;  // the items of a popup

    bool IsSeparator() const { return (state & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return (state & MF_POPUP) != 0; }
    bool IsChecked() const { return (state & MF_CHECKED) != 0; }
    bool IsEnabled() const { return (state & (MF_GRAYED | MF_DISABLED)) == 0; }
};

// True when the command is an enabled command item of the entries or of their popups: the
// only answers a popup menu can give.
bool ZemMenuOffersCommand(const std::vector<CMenuEntry>& entries, UINT commandId);
