// The skin's geometry in logical units (the size it is drawn at on a 96 DPI screen that has
// room for it), in one place: the login pair, its page and buttons, the status label, the game
// window's title strip and the QQ window's pieces. The forms multiply these by their window's
// scale when they place controls and size windows.
#pragma once

#include "platform/win32.h"

namespace skin_layout {

// The login window and the backdrop behind it: one size, one place.
inline constexpr SIZE kPairSize = {1266, 814};
// The pair's caption buttons, minimise and close (window coordinates of either window of the
// pair): what stays in sight when the pair is larger than the work area.
inline constexpr RECT kPairCaptionButtons = {1087, 57, 1148, 107};

// The login window's page once it is shown, and where it waits out of sight until then.
inline constexpr RECT kLoginView = {147, 147, 1122, 726};
inline constexpr RECT kLoginViewHidden = {-100, -100, -50, -50};

// The login window's buttons.
inline constexpr RECT kLoginMin = {1087, 80, 1115, 107};
inline constexpr RECT kLoginClose = {1115, 57, 1148, 89};
inline constexpr RECT kLoginHome = {556, 99, 684, 139};
inline constexpr RECT kLoginPay = {685, 99, 813, 139};
inline constexpr RECT kLoginService = {943, 99, 1071, 139};
inline constexpr RECT kLoginForum = {814, 99, 942, 139};

// The status label over the page area, and below it (the page stays usable) for the failed
// upgrade's text; its text height.
inline constexpr RECT kStatus = {474, 423, 794, 449};
inline constexpr RECT kStatusBelowPage = {474, 732, 794, 758};
inline constexpr int kStatusFontHeight = 26;

// The game window: its size when not covering the work area, its title strip, and the gaps
// between the strip's pieces (right to left: window buttons, a gap, settings, the links).
inline constexpr SIZE kGameSize = {1250, 700};
inline constexpr int kStripHeight = 27;
inline constexpr int kGameSettingsGap = 20;
inline constexpr int kGameLinkGap = 5;
inline constexpr int kGameLinkTop = 4;
inline constexpr POINT kGameLogo = {5, 3};
// The page title: this far right of the logo, this wide, between these heights.
inline constexpr int kGameTitleGap = 10;
inline constexpr int kGameTitleWidth = 300;
inline constexpr int kGameTitleTop = 3;
inline constexpr int kGameTitleBottom = 23;
// The text shown instead of a page that keeps failing, centred below the strip.
inline constexpr SIZE kGamePageError = {360, 32};
inline constexpr int kGamePageErrorFontHeight = 26;
// Where an embedded page sits before its window lays it out.
inline constexpr RECT kInitialView = {308, 170, 910, 547};

// The QQ login window: its size, its borders round the page and its title.
inline constexpr SIZE kQQSize = {800, 500};
inline constexpr RECT kQQBorderLeft = {0, 27, 3, 500};
inline constexpr RECT kQQBorderRight = {797, 27, 800, 500};
inline constexpr RECT kQQBorderBottom = {0, 496, 800, 500};
inline constexpr int kQQSideBorder = 3;
inline constexpr int kQQBottomBorder = 4;
inline constexpr RECT kQQTitle = {5, 2, 205, 22};

// The text height of a label or button that sets none.
inline constexpr int kDefaultFontHeight = 20;

}  // namespace skin_layout
