// The embedded views never print. A page's print() reaches the host's command target first;
// answered here as done, the document shows no print dialog of its own, which (modal, opened
// without the player asking, and again after every cancel) would lock the launcher out.
#include "browser/webbrowser_client_site_win32.h"

#include "browser/webbrowser_print_refusal_win32.h"

const GUID kDocHostCommandGroup = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

bool IsRefusedHostCommand(const GUID* group, DWORD id) {
    // The standard group and the document host's own carry the same print commands.
    if (group && *group != kDocHostCommandGroup) return false;
    switch (id) {
        case OLECMDID_PRINT:
        case OLECMDID_PRINT2:
        case OLECMDID_PRINTPREVIEW:
        case OLECMDID_PRINTPREVIEW2:
        case OLECMDID_SHOWPRINT:
        case OLECMDID_SHOWPAGESETUP:
        case OLECMDID_PAGESETUP:
            return true;
        default:
            return false;
    }
}

HRESULT CWebBrowserClientSite::QueryStatus(const GUID* group, ULONG count, OLECMD* commands,
                                           OLECMDTEXT*) {
    if (!commands) return E_POINTER;
    if (group && *group != kDocHostCommandGroup) return OLECMDERR_E_UNKNOWNGROUP;
    // Known to the host and never enabled: the document offers no printing.
    for (ULONG i = 0; i < count; ++i)
        commands[i].cmdf = IsRefusedHostCommand(group, commands[i].cmdID) ? OLECMDF_SUPPORTED : 0;
    return S_OK;
}

HRESULT CWebBrowserClientSite::Exec(const GUID* group, DWORD id, DWORD, VARIANT*, VARIANT*) {
    if (IsRefusedHostCommand(group, id))
        return S_OK;  // handled: nothing is printed and no dialog is shown
    if (group && *group != kDocHostCommandGroup) return OLECMDERR_E_UNKNOWNGROUP;
    return OLECMDERR_E_NOTSUPPORTED;
}
