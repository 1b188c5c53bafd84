// The desktop as a test sees it: scripted mouse input at screen points and scripted answers
// to message boxes. In the Linux build this is the headless driver; under Wine it is the
// real input system (SendInput) and the real message box, answered from another thread.
#pragma once

#include <string>

#include "platform/win32.h"

void TestDesktopInit();
void TestMoveMouse(int x, int y);
void TestClick(int x, int y);
// Dispatches messages for at least the given time, and until the queue is empty.
void TestPump(int milliseconds);

struct TestBoxSeen {
    std::wstring text;
    std::wstring caption;
};
// Arms an answer for the next message box; TestLastMessageBox tells what it showed.
void TestAnswerNextMessageBox(int answer);
TestBoxSeen TestLastMessageBox();
