/*
 * Passes test input and message box answers on to the in-process headless driver, and pumps until
 * idle after mouse input so that its effects are in place when a helper returns.
 */
#include "platform/posix/headless/headless_driver.h"
#include "tests/unit/platform/test_desktop.h"

void TestDesktopInit() { CHeadlessDriver::Install(); }
void TestMoveMouse(int x, int y) {
    CHeadlessDriver::MoveMouse(x, y);
    CHeadlessDriver::PumpUntilIdle();
}
void TestClick(int x, int y) {
    CHeadlessDriver::MoveMouse(x, y);
    CHeadlessDriver::PumpUntilIdle();
    CHeadlessDriver::Click(x, y);
    CHeadlessDriver::PumpUntilIdle();
}
void TestPump(int milliseconds) {
    CHeadlessDriver::PumpFor(milliseconds);
    CHeadlessDriver::PumpUntilIdle();
}
void TestAnswerNextMessageBox(int answer) { CHeadlessDriver::AnswerNextMessageBox(answer); }
TestBoxSeen TestLastMessageBox() {
    auto boxes = CHeadlessDriver::MessageBoxes();
    // Before any box has been shown the answer is a pair of empty strings.
    if (boxes.empty()) return {};
    return {boxes.back().text, boxes.back().caption};
}
