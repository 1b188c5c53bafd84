// IAccessible over a window's registered control description. Child id 0 is the client area
// itself (named by the window's accessible name); 1..n are the controls, simple elements
// without objects of their own.
#include "ui/msaa_controls_win32.h"

#include <string>

namespace {

// The Chinese word for "click", returned for push buttons and links alike.
constexpr const wchar_t* kDefaultAction = L"单击";

// The return after the switch also catches a value outside the enumeration, which is then
// announced as static text.
LONG RoleOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::Link:
            return ROLE_SYSTEM_LINK;
        case AccessibleRole::Label:
            return ROLE_SYSTEM_STATICTEXT;
    }
    return ROLE_SYSTEM_STATICTEXT;
}

// Hands the caller a newly allocated BSTR that it must free. Empty text still yields a zero-length
// string and S_OK, so a null result means that allocation failed.
HRESULT ReturnText(const std::wstring& text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A reference-counted COM object that stores only the window handle and a lookup function, not the
// controls pointer. Clients may keep the object after the window unregisters, so methods that need
// the controls look them up at the time of the call and answer RPC_E_DISCONNECTED when there are
// none. Child ids are the 0-based control indices plus one.
class CControlsAccessible final : public IAccessible {
public:
    CControlsAccessible(HWND hwnd, AccessibleControlsLookup lookup)
        : m_hwnd(hwnd), m_lookup(lookup) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer and one
        // vtable serve all three ids. An interface added here without being in that chain would
        // need its own cast.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out carries its own reference, which the caller releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because m_refs no longer exists once the object has
        // deleted itself.
        const LONG left = InterlockedDecrement(&m_refs);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: clients of this object use the vtable.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // A count of 0 tells clients that there is no type information, in keeping with the
        // E_NOTIMPL answers of the other IDispatch methods.
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (parent == nullptr) return E_POINTER;
        // This object stands for the client area, so its parent is the system's object for the
        // whole window of the same handle. No registration is needed for this answer.
        return AccessibleObjectFromWindow(m_hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (count == nullptr) return E_POINTER;
        IAccessibleControls* controls = Controls();
        if (controls == nullptr) return RPC_E_DISCONNECTED;
        *count = controls->AccessibleControlCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // Describe is used only to validate the id. A valid control gives S_FALSE with a null
        // object, while id 0 is refused as E_INVALIDARG because it names no control.
        CAccessibleControl c;
        const HRESULT hr = Describe(child, c);
        if (FAILED(hr)) return hr;
        // The controls are simple elements: the client asks this object about them.
        return hr == S_OK ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr) return E_POINTER;
        *name = nullptr;
        // The window's own name does not pass through Describe, which rejects id 0, so the
        // registration has to be checked here as well.
        if (IsSelf(child)) {
            IAccessibleControls* controls = Controls();
            if (controls == nullptr) return RPC_E_DISCONNECTED;
            return ReturnText(controls->AccessibleWindowName(), name);
        }
        CAccessibleControl c;
        const HRESULT hr = Describe(child, c);
        return hr == S_OK ? ReturnText(c.name, name) : hr;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        // The output is cleared even though the property is unsupported, so a client that frees it
        // regardless does not free an uninitialised pointer.
        if (value != nullptr) *value = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
        if (text != nullptr) *text = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr) return E_POINTER;
        VariantInit(role);
        // The client role is the starting value and is replaced only for a control. Id 0 therefore
        // gets an answer even after the window has unregistered.
        LONG value = ROLE_SYSTEM_CLIENT;
        if (!IsSelf(child)) {
            CAccessibleControl c;
            const HRESULT hr = Describe(child, c);
            // On failure the role stays VT_EMPTY from VariantInit; type and value are filled in
            // only on success.
            if (hr != S_OK) return hr;
            value = RoleOf(c.role);
        }
        role->vt = VT_I4;
        role->lVal = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (state == nullptr) return E_POINTER;
        VariantInit(state);
        LONG value = 0;
        // The window's own state comes straight from the system, whereas a control's flags come
        // from its description. A visible button that can take the focus and has it yields
        // FOCUSABLE | FOCUSED, which is 0x100000 | 0x4 = 0x100004.
        if (IsSelf(child)) {
            value = STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == m_hwnd) value |= STATE_SYSTEM_FOCUSED;
            if (!IsWindowVisible(m_hwnd)) value |= STATE_SYSTEM_INVISIBLE;
        } else {
            CAccessibleControl c;
            const HRESULT hr = Describe(child, c);
            if (hr != S_OK) return hr;
            if (c.focusable) value |= STATE_SYSTEM_FOCUSABLE;
            if (c.focused) value |= STATE_SYSTEM_FOCUSED;
            if (c.pressed) value |= STATE_SYSTEM_PRESSED;
            if (c.hot) value |= STATE_SYSTEM_HOTTRACKED;
            if (c.role == AccessibleRole::Link) value |= STATE_SYSTEM_LINKED;
            // A control counts as invisible when its window is hidden, whatever its own flag says.
            if (!c.visible || !IsWindowVisible(m_hwnd)) value |= STATE_SYSTEM_INVISIBLE;
        }
        state->vt = VT_I4;
        state->lVal = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help != nullptr) *help = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file != nullptr) *file = nullptr;
        if (topic != nullptr) *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        if (keys != nullptr) *keys = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr) return E_POINTER;
        VariantInit(focus);
        IAccessibleControls* controls = Controls();
        if (controls == nullptr) return RPC_E_DISCONNECTED;
        // GetFocus sees only the focus of the calling thread's message queue, so the comparison is
        // meaningful on the window's own thread. Without the focus the result stays empty and the
        // call returns S_FALSE.
        if (GetFocus() != m_hwnd) return S_FALSE;
        const int n = controls->AccessibleControlCount();
        for (int i = 0; i < n; ++i) {
            CAccessibleControl c;
            // The first control described as focused wins: index 2 is reported as child id 3.
            if (controls->AccessibleControlAt(i, c) && c.focused) {
                focus->vt = VT_I4;
                focus->lVal = i + 1;
                return S_OK;
            }
        }
        // The window has the focus but no control claims it, so the client area itself is
        // reported.
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection == nullptr) return E_POINTER;
        VariantInit(selection);
        // An empty variant with S_FALSE says that nothing is selected.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (action == nullptr) return E_POINTER;
        *action = nullptr;
        // The client area has no action of its own. This role rule is repeated in
        // accDoDefaultAction, and the two must change together so that an advertised action can
        // also be carried out.
        if (IsSelf(child)) return DISP_E_MEMBERNOTFOUND;
        CAccessibleControl c;
        const HRESULT hr = Describe(child, c);
        if (hr != S_OK) return hr;
        // Buttons and links are clicked; a label is only read.
        return c.role != AccessibleRole::Label ? ReturnText(kDefaultAction, action)
                                               : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        // Only the take-focus bit is examined: a request without it is refused, and other bits
        // sent along with it have no effect.
        if ((flags & SELFLAG_TAKEFOCUS) == 0 || IsSelf(child)) return DISP_E_MEMBERNOTFOUND;
        CAccessibleControl c;
        const HRESULT hr = Describe(child, c);
        if (hr != S_OK) return hr;
        // A refused focus is reported as S_FALSE, which is still a success code, unlike the E_FAIL
        // that accDoDefaultAction returns for a refused action.
        return Controls()->AccessibleFocus(child.lVal - 1) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        // All four outputs are required and are checked before anything is written, so a failing
        // call leaves them untouched.
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        RECT r = {};
        if (IsSelf(child)) {
            if (Controls() == nullptr) return RPC_E_DISCONNECTED;
            GetClientRect(m_hwnd, &r);
        } else {
            CAccessibleControl c;
            const HRESULT hr = Describe(child, c);
            if (hr != S_OK) return hr;
            r = c.rect;
        }
        // Rectangles are in client coordinates, but clients expect screen ones. With the client
        // origin at (300, 200), a control at left 10, top 20, right 90, bottom 44 is reported at
        // (310, 220) with size 80 x 24.
        POINT origin = {0, 0};
        ClientToScreen(m_hwnd, &origin);
        *left = origin.x + r.left;
        *top = origin.y + r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
        if (end != nullptr) VariantInit(end);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (hit == nullptr) return E_POINTER;
        VariantInit(hit);
        IAccessibleControls* controls = Controls();
        if (controls == nullptr) return RPC_E_DISCONNECTED;
        // The point arrives in screen coordinates and has to be converted before it is compared
        // with the client and control rectangles.
        POINT p = {x, y};
        ScreenToClient(m_hwnd, &p);
        RECT client = {};
        GetClientRect(m_hwnd, &client);
        // Outside the client area the variant stays empty. PtInRect leaves out the right and
        // bottom edges, so a point at x equal to the client width already misses.
        if (!PtInRect(&client, p)) return S_FALSE;
        hit->vt = VT_I4;
        // The client area is the default answer and stands when no visible control contains the
        // point.
        hit->lVal = CHILDID_SELF;
        // The last one listed wins where two overlap, as the last painted is on top.
        for (int i = controls->AccessibleControlCount() - 1; i >= 0; --i) {
            CAccessibleControl c;
            if (controls->AccessibleControlAt(i, c) && c.visible && PtInRect(&c.rect, p)) {
                hit->lVal = i + 1;
                break;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (IsSelf(child)) return DISP_E_MEMBERNOTFOUND;
        CAccessibleControl c;
        const HRESULT hr = Describe(child, c);
        if (hr != S_OK) return hr;
        // A label is refused before the control description is asked to act, matching
        // get_accDefaultAction.
        if (c.role == AccessibleRole::Label) return DISP_E_MEMBERNOTFOUND;
        return Controls()->AccessibleDoAction(child.lVal - 1) ? S_OK : E_FAIL;
    }
    // Names and values cannot be changed through this interface.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Being private, the destructor can be reached only through Release, which rules out stack
    // objects and a delete from outside.
    ~CControlsAccessible() = default;

    IAccessibleControls* Controls() const { return m_lookup(m_hwnd); }
    // An id of any type other than VT_I4 is not taken as the client area; it goes on to Describe,
    // which rejects it.
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // S_OK with the control, E_INVALIDARG for an id that names none, RPC_E_DISCONNECTED once
    // the window has gone.
    HRESULT Describe(const VARIANT& child, CAccessibleControl& out) const {
        IAccessibleControls* controls = Controls();
        // The registration is checked before the id, so once the window has gone even a malformed
        // id reports the disconnection.
        if (controls == nullptr) return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4 || child.lVal < 1) return E_INVALIDARG;
        // Only the lower bound is checked here; an id past the last control relies on
        // AccessibleControlAt returning false.
        return controls->AccessibleControlAt(child.lVal - 1, out) ? S_OK : E_INVALIDARG;
    }

    // Starts at 1 for the creator, so a new object needs no AddRef.
    LONG m_refs = 1;
    HWND m_hwnd;
    AccessibleControlsLookup m_lookup;
};

}  // namespace

// The caller owns the one initial reference and must Release it, as AnswerAccessibleObject does
// once LresultFromObject has taken its own.
IAccessible* NewControlsAccessible(HWND hwnd, AccessibleControlsLookup lookup) {
    return new CControlsAccessible(hwnd, lookup);
}
