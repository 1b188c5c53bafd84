#include "ui/vel_button.h"

#include "ui/scaled_art.h"
#include "ui/vel_form.h"

namespace {

void FreeBitmap(HBITMAP bitmap) {
    if (bitmap != nullptr) DeleteObject(bitmap);
}

}  // namespace

CVelButton::CVelButton() { m_strClassName = L"CVelButton"; }

CVelButton::~CVelButton() {
    for (HBITMAP b : {m_hNormal, m_hHover, m_hPressed, m_hAltNormal, m_hAltHover, m_hAltPressed})
        FreeBitmap(b);
}

int CVelButton::GetImageWidth() { return m_nImageWidth; }

int CVelButton::GetImageHeight() { return m_nImageHeight; }

void CVelButton::LoadImages(int normalId, int hoverId, int pressedId, HINSTANCE module) {
    m_hNormal = LoadBitmapW(module, MAKEINTRESOURCEW(normalId));
    m_hHover = LoadBitmapW(module, MAKEINTRESOURCEW(hoverId));
    m_hPressed = LoadBitmapW(module, MAKEINTRESOURCEW(pressedId));
    m_hCurrent = m_hNormal;
    // A missing normal bitmap leaves the image size as it was, and Paint then draws nothing while
    // that state is shown.
    if (m_hNormal != nullptr) {
        BITMAP info = {};
        GetObjectW(m_hNormal, sizeof(info), &info);
        m_nImageWidth = info.bmWidth;
        m_nImageHeight = info.bmHeight;
    }
}

void CVelButton::LoadImages(int normalId, int hoverId, int pressedId, HINSTANCE module,
                            double scale, SIZE size) {
    for (HBITMAP* b : {&m_hNormal, &m_hHover, &m_hPressed}) {
        FreeBitmap(*b);
        *b = nullptr;
    }
    m_nImageWidth = m_nImageHeight = 0;
    m_hNormal = LoadScaledBitmap(module, normalId, scale, size);
    m_hHover = LoadScaledBitmap(module, hoverId, scale, size);
    m_hPressed = LoadScaledBitmap(module, pressedId, scale, size);
    if (m_hNormal != nullptr) {
        BITMAP info = {};
        GetObjectW(m_hNormal, sizeof(info), &info);
        m_nImageWidth = info.bmWidth;
        m_nImageHeight = info.bmHeight;
    }
    // The state's picture from the new set.
    SetStateQuietly(m_state);
}

void CVelButton::LoadAltImages(int normalId, int hoverId, int pressedId, HINSTANCE module,
                               double scale) {
    for (HBITMAP* b : {&m_hAltNormal, &m_hAltHover, &m_hAltPressed}) {
        FreeBitmap(*b);
        *b = nullptr;
    }
    m_hAltNormal = LoadScaledBitmap(module, normalId, scale);
    m_hAltHover = LoadScaledBitmap(module, hoverId, scale);
    m_hAltPressed = LoadScaledBitmap(module, pressedId, scale);
    SetStateQuietly(m_state);
}

void CVelButton::SetStateQuietly(ButtonState state) {
    m_state = state;
    switch (m_state) {
        case Hover:
        case Released:
            m_hCurrent = m_bChecked ? m_hAltHover : m_hHover;
            break;
        case Pressed:
            m_hCurrent = m_bChecked ? m_hAltPressed : m_hPressed;
            break;
        default:
            m_hCurrent = m_bChecked ? m_hAltNormal : m_hNormal;
            break;
    }
}

void CVelButton::SetState(ButtonState state) {
    if (state == m_state) return;
    // A refresh keeps the state and picks its picture again.
    SetStateQuietly(state == Refresh ? m_state : state);
    Redraw();
    // A refresh follows checked, which may rename the button (maximise / restore).
    NotifyFormOfControl(
        *this, state == Refresh ? CVelForm::ControlChange::Name : CVelForm::ControlChange::State);
}

bool CVelButton::OnMouseMove(UINT, POINT point) {
    const bool inside = point.x >= m_rect.left && point.x < m_rect.right && point.y >= m_rect.top &&
                        point.y < m_rect.bottom;
    // Moves outside the rectangle matter as well: the form sends them so that the button returns
    // to Normal.
    SetState(inside ? Hover : Normal);
    ShowCursor();
    return false;
}

bool CVelButton::OnLButtonDown(UINT, POINT) {
    SetState(Pressed);
    ShowCursor();
    return false;
}

bool CVelButton::OnLButtonUp(UINT, POINT) {
    SetState(Released);
    ShowCursor();
    return false;
}

void CVelButton::PaintBitmap(HDC dc) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, m_hCurrent);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (!m_bTransparent) {
        BitBlt(dc, m_rect.left, m_rect.top, m_nImageWidth, m_nImageHeight, memory, 0, 0, SRCCOPY);
    } else if (m_nSliceWidth > 0 && 2 * m_nSliceWidth < m_nImageWidth &&
               2 * m_nSliceWidth < width) {
        // Fixed caps, stretched middle: a wide button keeps its rounded ends.
        const int s = m_nSliceWidth;
        TransparentBlt(dc, m_rect.left, m_rect.top, s, height, memory, 0, 0, s, m_nImageHeight,
                       kKeyColour);
        TransparentBlt(dc, m_rect.left + s, m_rect.top, width - 2 * s, height, memory, s, 0,
                       m_nImageWidth - 2 * s, m_nImageHeight, kKeyColour);
        TransparentBlt(dc, m_rect.right - s, m_rect.top, s, height, memory, m_nImageWidth - s, 0, s,
                       m_nImageHeight, kKeyColour);
    } else {
        TransparentBlt(dc, m_rect.left, m_rect.top, width, height, memory, 0, 0, m_nImageWidth,
                       m_nImageHeight, kKeyColour);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
}

void CVelButton::Paint(HDC dc) {
    if (m_hCurrent == nullptr) return;
    PaintBitmap(dc);
    if (GetText().empty()) return;
    DrawTextIn(dc, m_rect, DT_CENTER, false);
}
