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
// Clears all input state (tests start from a known mouse and keyboard).
void ZemInputReset(POINT cursor);
