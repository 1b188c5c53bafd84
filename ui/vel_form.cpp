#include "ui/vel_form.h"

#include "ui/focus_mark.h"
#include "ui/form_accessibility.h"
#include "ui/window_placement.h"
#include "ui/window_scale.h"

// The forms alive, for the accessibility layer to find a window's form (vel_form_focus.cpp).
void RegisterLiveForm(CVelForm* form);
void ForgetLiveForm(CVelForm* form);

namespace {

// Right and bottom edges are outside, so neighbours sharing an edge never both match: a control
// from 10 to 20 holds x = 19 but not x = 20.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

POINT MousePointFromLParam(LPARAM lParam) {
    return POINT{static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
}

CVelForm::CVelForm() { RegisterLiveForm(this); }

CVelForm::~CVelForm() {
    ForgetLiveForm(this);
    // A window that outlives its form (destroyed later by its owner) describes nothing.
    RegisterAccessibleControls(m_hWnd, nullptr);
    // The controls belong to the concrete form and the window to whoever destroys it.
    m_controls.clear();
    m_hWnd = nullptr;
}

bool CVelForm::OnLButtonDown(UINT, POINT) { return true; }

bool CVelForm::OnMouseMove(UINT flags, POINT point) {
    TrackMouse();
    // Controls the mouse is not over get the move too, so they drop their hover look.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if (!Contains((*it)->GetRect(), point)) (*it)->OnMouseMove(flags, point);
    // The control under the mouse gets its move last, because handlers set the cursor and the last
    // one set is the one that stays.
    CVelBaseControl* hit = HitTest(point);
    return hit != nullptr && hit->OnMouseMove(flags, point);
}

void CVelForm::Paint(HDC dc) {
    for (CVelBaseControl* control : m_controls) control->Paint(dc);
    // Only while a control has the keyboard focus (and is still on show to have it): at rest
    // the skin is drawn as it is.
    if (m_focused != nullptr && m_focused->IsFocusable())
        DrawFocusMark(dc, m_focused->GetRect(), FocusMarkColour());
}

bool CVelForm::AddControl(CVelBaseControl* control) {
    // The window handle is copied now and not updated later, so a control added before Create
    // keeps a null parent unless SetParentWnd is called on it again.
    control->SetParentWnd(m_hWnd);
    m_controls.push_back(control);
    return true;
}

bool CVelForm::OnMouseLeave(UINT flags, POINT point) {
    // Tracking stays "armed" during the synthetic move so it does not re-arm for a mouse that
    // has gone; the next real move arms it again.
    m_bTracking = true;
    // Replaying the leave as a move lets controls away from the point fall back to their normal
    // look.
    OnMouseMove(flags, point);
    m_bTracking = false;
    return true;
}

bool CVelForm::OnMouseHover(UINT, POINT) { return true; }

bool CVelForm::CanClose() { return true; }

void CVelForm::ApplyScale(double scale) { m_scale = scale; }

SIZE CVelForm::LogicalSize() const {
    return ScaleSize(SIZE{m_rect.right - m_rect.left, m_rect.bottom - m_rect.top}, 1.0 / m_scale);
}

void CVelForm::OnDpiChanged(UINT dpi, const RECT& suggested) {
    if (m_hWnd == nullptr || dpi == 0) return;
    const double dpiScale = static_cast<double>(dpi) / 96.0;
    const POINT centre = {(suggested.left + suggested.right) / 2,
                          (suggested.top + suggested.bottom) / 2};
    const SIZE logical = LogicalSize();
    ApplyScale(dpiScale * FitFactor(logical, dpiScale, WorkAreaAtPoint(centre)));
    SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVelForm::TrackMouse() {
    if (m_bTracking) return;
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    // Windows drops a tracking request once the leave is reported, so it has to be made again for
    // the next visit. The hover is reported once per request, after 500 ms of rest.
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 500;
    TrackMouseEvent(&tme);
    m_bTracking = true;
}

bool CVelForm::Create(LPCWSTR className, LPCWSTR windowName, HINSTANCE instance) {
    if (m_hWnd != nullptr) return true;
    m_hWnd = CreateWindowExW(0, className, windowName, WS_POPUP, m_rect.left, m_rect.top,
                             m_rect.right, m_rect.bottom, nullptr, nullptr, instance, nullptr);
    if (m_hWnd == nullptr) return false;
    SetWindowTextW(m_hWnd, L"Zemrath");
    ConnectAccessibility();
    return true;
}

bool CVelForm::CenterShow(int showCommand) {
    if (m_hWnd == nullptr) return false;
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    const POINT at = CentredPlacement(WorkAreaAtPointer(), client.right - client.left,
                                      client.bottom - client.top);
    SetWindowPos(m_hWnd, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ShowWindow(m_hWnd, showCommand);
    UpdateWindow(m_hWnd);
    return true;
}

bool CVelForm::Destroy() {
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    return true;
}

HWND CVelForm::GetHwnd() { return m_hWnd; }

LRESULT CVelForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const UINT flags = static_cast<UINT>(wParam);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE:
            if (CanClose()) Destroy();
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(flags, MousePointFromLParam(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(flags, MousePointFromLParam(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(flags, MousePointFromLParam(lParam));
            return 0;
        case WM_MOUSEHOVER:
            OnMouseHover(flags, MousePointFromLParam(lParam));
            return 0;
        case WM_MOUSELEAVE:
            OnMouseLeave(flags, MousePointFromLParam(lParam));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_NCDESTROY:
            RegisterAccessibleControls(hwnd, nullptr);
            return 1;
        case WM_VELACTIVATE:
            Activate(reinterpret_cast<CVelBaseControl*>(lParam));
            return 0;
        case WM_KEYDOWN:
            return OnKeyDown(wParam) ? 0 : 1;
        case WM_SETFOCUS:
            // The window itself got the keyboard (it was activated): its page takes it unless
            // one of its controls has it.
            if (m_focused == nullptr) FocusPage(true);
            return 1;
        case WM_KILLFOCUS: {
            // The page (a child) took the keyboard, from a click or from Tab: no control of
            // the form keeps the mark.
            const HWND to = reinterpret_cast<HWND>(wParam);
            if (to != nullptr && IsChild(m_hWnd, to)) SetFocusedControl(nullptr);
            return 1;
        }
        default:
            return 1;
    }
}

BOOL CVelForm::PreTranslateMessage(MSG*) { return TRUE; }

CVelBaseControl* CVelForm::HitTest(POINT point) {
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if (Contains((*it)->GetRect(), point)) return *it;
    return nullptr;
}
