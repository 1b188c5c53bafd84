// The skin's geometry as the tests check and click it, in one place: the login window and the
// backdrop (one size, one place), the login window's page inside it, the buttons the tests
// press and the QQ login window. The forms draw the skin at these sizes; a test that finds
// another size has found a fault or an art change to bring here.
#pragma once

namespace skin {

// The login window and the backdrop behind it.
constexpr int kPairWidth = 1266;
constexpr int kPairHeight = 814;
// The login window's page (its browser view), from the window's top left corner.
constexpr int kPageLeft = 147;
constexpr int kPageTop = 147;
constexpr int kPageWidth = 975;
constexpr int kPageHeight = 579;
// The exit and minimise buttons of the login window, from its top left corner.
constexpr int kExitButtonX = 1131;
constexpr int kExitButtonY = 73;
constexpr int kMinimiseButtonX = 1101;
constexpr int kMinimiseButtonY = 93;
// The status label (where the error text shows), from the login window's top left corner.
constexpr int kStatusLeft = 474;
constexpr int kStatusTop = 423;
constexpr int kStatusWidth = 320;
constexpr int kStatusHeight = 26;
// The QQ login window.
constexpr int kQQWidth = 800;
constexpr int kQQHeight = 500;

// Where a window of that size goes when centred in a work area of that size.
constexpr int Centred(int area, int size) { return (area - size) / 2; }

}  // namespace skin
