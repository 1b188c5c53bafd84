// Where the café keys are looked for on Windows. The launcher is a 32-bit program: on 64-bit
// Windows a plain open of HKEY_LOCAL_MACHINE\SOFTWARE\... lands in the 32-bit view
// (WOW6432Node), and café software registered by a 64-bit installer is only in the 64-bit
// view. So each key is looked for in both, the 64-bit view first. On 32-bit Windows both
// flags name the one registry there is.
#pragma once

#include <functional>
#include <vector>

#include "platform/win32.h"

// One registry view and the key opened in it: HKEY_LOCAL_MACHINE, or a test's own key.
struct HklmView {
    HKEY root;
    REGSAM view;  // KEY_WOW64_64KEY or KEY_WOW64_32KEY
};

// HKEY_LOCAL_MACHINE in the 64-bit view, then in the 32-bit view.
std::vector<HklmView> MachineViews();

// Opens a key as RegOpenKeyExW does.
using KeyOpener = std::function<LONG(HKEY root, const wchar_t* path, REGSAM access, HKEY* key)>;

// Whether the key at path (a leading separator is left out) opens with the right to query
// values in one of the views, tried in their order until one succeeds; each key opened is
// closed again at once.
bool KeyExistsInViews(const wchar_t* path, const std::vector<HklmView>& views,
                      const KeyOpener& open);
