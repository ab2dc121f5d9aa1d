/*
 * Checks FitOntoScreens on two made-up screens side by side, so the result does not depend on the
 * machine's real ones.
 */
#include "reader/screenfit.h"

#include <gtest/gtest.h>

TEST(ScreenFitTest, OnlyAPlaceOffEveryScreenOrBeyondItsSizeIsMoved) {
  const QRect left(0, 0, 1280, 1024);
  const QRect right(1280, 0, 1920, 1080);
  struct Case {
    const char* what;
    QRect window;
    QRect expected;
  } cases[] = {
      {"on the screen", QRect(31, 122, 811, 485), QRect(31, 122, 811, 485)},
      {"partly off, still reachable", QRect(-100, 900, 400, 300), QRect(-100, 900, 400, 300)},
      {"on the second screen", QRect(2000, 100, 500, 400), QRect(2000, 100, 500, 400)},
      {"below every screen", QRect(100, 5000, 400, 300), QRect(100, 724, 400, 300)},
      {"left of every screen", QRect(-5000, 10, 400, 300), QRect(0, 10, 400, 300)},
      {"wider than a screen: onto the one it lies on most", QRect(10, 10, 3000, 500),
       QRect(1280, 10, 1920, 500)},
      {"wider than its screen", QRect(10, 10, 1500, 500), QRect(0, 10, 1280, 500)},
      {"taller on the second", QRect(1500, 50, 600, 4000), QRect(1500, 0, 600, 1080)},
  };
  // Below every screen, y becomes 1024 - 300 = 724 on the first one. The window 3000 wide shares
  // 1270 columns with the left screen and 1730 with the right, so it goes right.
  for (const Case& c : cases) {
    EXPECT_EQ(FitOntoScreens(c.window, {left, right}), c.expected) << c.what;
  }
  EXPECT_EQ(FitOntoScreens(QRect(9000, 9000, 10, 10), {}), QRect(9000, 9000, 10, 10));
}
