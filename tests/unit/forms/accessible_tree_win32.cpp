// Windows (under Wine): the client area's object as MSAA hands it to a screen reader, read
// child by child.
#include <oleacc.h>

#include "tests/unit/forms/accessible_tree.h"

namespace {

// COM for the calling thread while a client's question is asked.
struct CComScope {
    // CoInitialize gives S_FALSE when the thread already has COM in this mode, and SUCCEEDED
    // counts that as success, since it too needs its own CoUninitialize. When the call fails, the
    // destructor must not undo an initialisation that someone else made.
    CComScope() : ok(SUCCEEDED(CoInitialize(nullptr))) {}
    ~CComScope() {
        if (ok) CoUninitialize();
    }
    bool ok;
};

// The caller owns the reference it gets and must Release it before its CComScope ends. A failed
// call gives null.
IAccessible* ClientObject(HWND hwnd) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// A VT_I4 variant owns no memory, so callers pass it on without a VariantClear.
VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes over the string: it is copied by its stored length, so embedded nulls survive, and then
// freed. A null BSTR gives an empty string.
std::wstring Take(BSTR text) {
    std::wstring s = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

// On false, role keeps the value it had.
bool RoleFrom(LONG msaa, AccessibleRole& role) {
    switch (msaa) {
        case ROLE_SYSTEM_PUSHBUTTON:
            role = AccessibleRole::PushButton;
            return true;
        case ROLE_SYSTEM_LINK:
            role = AccessibleRole::Link;
            return true;
        case ROLE_SYSTEM_STATICTEXT:
            role = AccessibleRole::Label;
            return true;
        default:
            return false;
    }
}

}  // namespace

CSeenWindow ReadAccessibleWindow(HWND hwnd) {
    CSeenWindow seen;
    CComScope com;
    IAccessible* object = ClientObject(hwnd);
    if (object == nullptr) return seen;
    BSTR name = nullptr;
    LONG count = 0;
    VARIANT self = Child(CHILDID_SELF);
    VARIANT role;
    VariantInit(&role);
    // The system's stand-in for a window that answers nothing is a client of role
    // ROLE_SYSTEM_CLIENT too; only ours names the window apart from its title.
    if (object->get_accName(self, &name) == S_OK) seen.name = Take(name);
    // The checks run left to right: lVal is read only after vt says it holds a number, and count
    // is asked for only from a client. If one fails, found stays false and the loop below does not
    // run.
    seen.found = object->get_accRole(self, &role) == S_OK && role.vt == VT_I4 &&
                 role.lVal == ROLE_SYSTEM_CLIENT && object->get_accChildCount(&count) == S_OK;
    // Child ids start at 1, because 0 is the window itself, so id 1 becomes controls[0].
    for (LONG id = 1; seen.found && id <= count; ++id) {
        VARIANT child = Child(id);
        CSeenControl c;
        VARIANT v;
        VariantInit(&v);
        // Stops instead of skipping, so the list has no gaps and an index in it plus one is still
        // the child's id.
        if (object->get_accRole(child, &v) != S_OK || v.vt != VT_I4 || !RoleFrom(v.lVal, c.role))
            break;
        BSTR text = nullptr;
        if (object->get_accName(child, &text) == S_OK) c.name = Take(text);
        VariantInit(&v);
        if (object->get_accState(child, &v) == S_OK && v.vt == VT_I4) {
            c.visible = (v.lVal & STATE_SYSTEM_INVISIBLE) == 0;
            c.focusable = (v.lVal & STATE_SYSTEM_FOCUSABLE) != 0;
            c.focused = (v.lVal & STATE_SYSTEM_FOCUSED) != 0;
        }
        LONG x = 0, y = 0, w = 0, h = 0;
        // MSAA gives a width and height, not a right and bottom: x 10 and w 30 make a right edge
        // of 40.
        if (object->accLocation(&x, &y, &w, &h, child) == S_OK) c.screen = RECT{x, y, x + w, y + h};
        text = nullptr;
        if (object->get_accDefaultAction(child, &text) == S_OK) c.action = Take(text);
        seen.controls.push_back(c);
    }
    object->Release();
    return seen;
}

bool DoAccessibleAction(HWND hwnd, int index) {
    CComScope com;
    IAccessible* object = ClientObject(hwnd);
    if (object == nullptr) return false;
    // Index 0 is child 1; without the added one it would ask the window itself.
    const bool done = object->accDoDefaultAction(Child(index + 1)) == S_OK;
    object->Release();
    return done;
}

bool FocusAccessibleControl(HWND hwnd, int index) {
    CComScope com;
    IAccessible* object = ClientObject(hwnd);
    if (object == nullptr) return false;
    const bool done = object->accSelect(SELFLAG_TAKEFOCUS, Child(index + 1)) == S_OK;
    object->Release();
    return done;
}
