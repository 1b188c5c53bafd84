// Echoes of our own moves against moves made by someone else, as a display reports them:
// late, coalesced, and mixed with a window manager's own moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/pending_moves.h"

namespace {

struct Step {
    char kind;  // 'a': we ask for the place; 'c': the display reports it
    int x, y;
    bool outside;  // for 'c': taken for a move made by someone else (unused for 'a')
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::size_t inFlightAtEnd;
};

TEST(PendingMoves, EchoesAreNotMovesAndUnaskedPlacesAre) {
    const Case cases[] = {
        {"a fast drag answered late: every echo is ours",
         {{'a', 1, 0, false},
          {'a', 2, 0, false},
          {'a', 3, 0, false},
          {'c', 1, 0, false},
          {'a', 4, 0, false},
          {'c', 2, 0, false},
          {'c', 3, 0, false},
          {'c', 4, 0, false}},
         0},
        {"coalesced: the newest echo settles the older requests",
         {{'a', 1, 0, false},
          {'a', 2, 0, false},
          {'a', 3, 0, false},
          {'c', 3, 0, false},
          {'c', 2, 0, true}},
         0},
        {"the window manager moves the window between our moves",
         {{'a', 10, 10, false},
          {'c', 10, 10, false},
          {'c', 50, 60, true},
          {'a', 50, 60, false},
          {'c', 50, 60, true}},
         0},
        {"asking twice for the same place waits for one echo",
         {{'a', 5, 5, false}, {'a', 5, 5, false}, {'c', 5, 5, false}},
         0},
        {"going back to an earlier place is asked again",
         {{'a', 1, 1, false}, {'a', 2, 2, false}, {'a', 1, 1, false}, {'c', 2, 2, false}},
         1},
        {"a report of where the window is without a request is outside", {{'c', 7, 7, true}}, 0},
    };
    for (const Case& c : cases) {
        CPendingMoves moves;
        int index = 0;
        for (const Step& s : c.steps) {
            ++index;
            if (s.kind == 'a') {
                moves.Asked(POINT{s.x, s.y});
            } else {
                EXPECT_EQ(!moves.Confirmed(POINT{s.x, s.y}), s.outside)
                    << c.name << ", step " << index;
            }
        }
        EXPECT_EQ(moves.InFlight(), c.inFlightAtEnd) << c.name;
    }
}

TEST(PendingMoves, ADisplayThatNeverAnswersKeepsABoundedList) {
    CPendingMoves moves;
    for (int i = 0; i < 10000; ++i) moves.Asked(POINT{i, 0});
    EXPECT_LE(moves.InFlight(), 64u);
    EXPECT_FALSE(moves.Confirmed(POINT{0, 0}));  // long forgotten: taken as a move from outside
    EXPECT_TRUE(moves.Confirmed(POINT{9999, 0}));
    EXPECT_EQ(moves.InFlight(), 0u);
}

}  // namespace
