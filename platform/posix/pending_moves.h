// The positions a window was asked to move to that the display has not confirmed yet. The
// display confirms each move with a configure event, late and possibly after a newer move
// was asked: such an echo is not a move made by someone else, and taking it for one would
// move the window back against the mouse.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/posix/win32_types.h"

class CPendingMoves {
public:
    // We asked the display to put the window's top-left corner at p. Asking for the place the
    // window already has is not recorded (the display may not answer it at all).
    void Asked(POINT p);
    // The display reports the window at p. True for the echo of a move we asked for (it and
    // every older request are settled); false for a place we never asked for, which is a
    // move made by the window manager or the user.
    bool Confirmed(POINT p);
    std::size_t InFlight() const { return asked_.size(); }

private:
    static constexpr std::size_t kLimit = 64;  // a display that never answers cannot grow this
    std::deque<POINT> asked_;
    bool known_ = false;
    POINT last_{};  // the newest place asked for or reported
};
