/*
 * Matches each place the display reports against the queue of requested places, oldest first.
 */
#include "platform/posix/pending_moves.h"

namespace {
bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void CPendingMoves::Asked(POINT p) {
    if (known_ && Same(p, last_)) return;
    known_ = true;
    last_ = p;
    asked_.push_back(p);
    if (asked_.size() > kLimit) asked_.pop_front();
}

bool CPendingMoves::Confirmed(POINT p) {
    for (std::size_t i = 0; i < asked_.size(); ++i) {
        if (!Same(asked_[i], p)) continue;
        // With A, B and C waiting, a report of B drops A and B and leaves C.
        asked_.erase(asked_.begin(), asked_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return true;
    }
    known_ = true;
    last_ = p;
    return false;
}
