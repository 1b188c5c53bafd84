// The test driver of the headless backend: a screen of settable size, scripted mouse and
// keyboard at screen points, scripted answers to message boxes (with a record of each box),
// pumping until the queues are idle, and the composed screen as pixels or a PNG.
// Call from the user-interface thread (the thread that called Install).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/posix/input_router.h"
#include "platform/posix/surface.h"
#include "platform/posix/win32_window.h"

struct CRecordedMessageBox {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    int answer = 0;
};

class CHeadlessDriver {
public:
    // Installs the headless backend with a 1600 x 900 screen, a 1600 x 860 work area, the
    // mouse at (0, 0), and empty scripts and records.
    static void Install();
    static void SetScreen(int width, int height, RECT workArea);

    static void MoveMouse(int x, int y);
    static void MouseDown(int x, int y, CMouseButton button = CMouseButton::kLeft);
    static void MouseUp(int x, int y, CMouseButton button = CMouseButton::kLeft);
    static void Click(int x, int y, CMouseButton button = CMouseButton::kLeft);
    static void Key(UINT vk, bool down);
    static void PressKey(UINT vk);

    // Message boxes take the queued answers in order; with none queued, the handler decides
    // (default: the box's default button).
    static void AnswerNextMessageBox(int answer);
    static void SetMessageBoxHandler(std::function<int(const CRecordedMessageBox&)> handler);
    static std::vector<CRecordedMessageBox> MessageBoxes();
    static std::vector<std::wstring> ShellOpens();

    // Dispatches queued, sent and paint messages until none is left; returns how many.
    static int PumpUntilIdle();
    // Keeps dispatching for the given time (hover timers need it).
    static void PumpFor(int milliseconds);

    static void Compose(CSurface& out);
    static COLORREF ScreenPixel(int x, int y);
    static bool SavePng(const std::string& path);
};
