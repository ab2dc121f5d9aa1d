/*
 * Drives the core's address parser and its delay with the hooks installed, and checks that both
 * reach the windows.
 */
#include "platform/corehooks.h"

#include <QTimer>
#include <gtest/gtest.h>

#include "msgbase/core/address.h"
#include "msgbase/core/hooks.h"
#include "platform/scripteduiservices.h"

TEST(CoreHooksTest, AddressParserAsksThroughTheUiServices) {
  ScriptedUiServices ui;
  InstallCoreHooks(&ui);
  FidoAddress address = ParseNetAddress("2:240/x");
  // Removed before the first check, because a failing ASSERT leaves the test at once and the
  // notifier would keep a pointer to the destroyed ui.
  RemoveCoreHooks();
  EXPECT_TRUE(address.IsZero());
  ASSERT_EQ(ui.Count(ShownDialog::Message), 1);
  const ShownDialog& box = ui.Shown[0];
  EXPECT_EQ(box.Title, "Falsche Netzadresse");
  EXPECT_EQ(box.Text, "Eingabeformat Netzadresse: 9:9999/9999.9");
  EXPECT_EQ(box.Buttons, MsgButtons::Ok);
  EXPECT_FALSE(box.HasOwner);
}

TEST(CoreHooksTest, LockWaitKeepsTheWindowsRunning) {
  ScriptedUiServices ui;
  InstallCoreHooks(&ui);
  bool fired = false;
  // A zero timer fires only when events are processed, so fired shows that the delay ran the event
  // loop instead of just sleeping.
  QTimer::singleShot(0, [&fired] { fired = true; });
  PumpingDelay(30);
  RemoveCoreHooks();
  EXPECT_TRUE(fired);
}
