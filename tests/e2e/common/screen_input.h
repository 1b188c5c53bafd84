// A player's mouse and keyboard on the test display, given with xdotool where the screen is
// seen: the compositor's own X display under a nested session (ZEM_SCREEN_DISPLAY, so that the
// input goes through the compositor), else the launcher's.
#pragma once

#include <string>

// Runs a shell command with its output dropped; true when it succeeded.
bool Tool(const std::string& command);
// The X display the screen is seen and driven on.
std::string ScreenDisplay();
// xdotool with the arguments on that display.
bool Input(const std::string& arguments);
// The pointer goes to (x, y) first and clicks once it has arrived (a nested compositor hands
// the motion on before the press).
bool Click(long x, long y);
// A press at (x, y), a move by (dx, dy) in ten steps and a release.
bool Drag(long x, long y, long dx, long dy);
