// Input as the window manager sees it: the backends and the headless driver report mouse and
// key events at screen points; the router turns them into the queued messages Win32 would
// queue (to the window under the point, honouring capture, holes and move loops) and keeps
// the mouse-tracking, double-click and key state.
#pragma once

#include "platform/posix/win32_message.h"

enum class CMouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

void ZemInputMouseMove(POINT screen);
void ZemInputMouseButton(CMouseButton button, bool down, POINT screen);
void ZemInputKey(UINT vk, bool down);
// Hover timers: posts WM_MOUSEHOVER when due; the next deadline in ms (-1 when none).
void ZemInputTick();
int ZemInputNextDeadlineMs();
// The synchronous key state follows the input messages as the thread retrieves them.
void ZemInputNoteRetrieved(const MSG& msg);
void ZemInputWindowGone(HWND hwnd);
// WM_SYSCOMMAND SC_MOVE: the window follows the mouse until its button is released.
void ZemInputStartMoveLoop(HWND hwnd);
// True while such a loop runs (the display then feeds it every motion as soon as it is read).
bool ZemInputMoveLoopRuns();
// The pointer left every window of the process (to the desktop or another program): the
// window tracking the mouse gets its WM_MOUSELEAVE.
void ZemInputPointerLeft();
// The pointer is over hwnd now, reported by the display rather than as a move (it entered a
// widget hosted in the child window hwnd): a tracked window other than hwnd gets its leave.
void ZemInputPointerOver(HWND hwnd);
// A press that a hosted widget handles itself still activates the widget's top-level window,
// as a click in a child window does.
void ZemInputPressInWidget(HWND child, CMouseButton button);
// Clears all input state (tests start from a known mouse and keyboard).
void ZemInputReset(POINT cursor);
