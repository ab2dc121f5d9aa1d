/*
 * Checks the splitting of hints and then the controller, by sending events straight to widgets
 * instead of moving a mouse. Each controller is local to its test, so its event filter goes away
 * at the end and does not affect the next test.
 */
#include "platform/hints.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QWidget>
#include <gtest/gtest.h>

// Covers a bar in the middle, at the start, absent and doubled, and the empty hint. The widget and
// the action then show that SetHint puts the two parts where Qt looks for them.
TEST(HintsTest, SplitsToolTipAndStatusText) {
  struct Case {
    const char* hint;
    const char* shortHint;
    const char* longHint;
  } cases[] = {
      {"Vorherige Area|Eine Area zurückblättern", "Vorherige Area", "Eine Area zurückblättern"},
      {"|Nur Statustext", "", "Nur Statustext"},
      {"Beides gleich", "Beides gleich", "Beides gleich"},
      {"a|b|c", "a", "b|c"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortHint(QString::fromUtf8(c.hint)), QString::fromUtf8(c.shortHint)) << c.hint;
    EXPECT_EQ(LongHint(QString::fromUtf8(c.hint)), QString::fromUtf8(c.longHint)) << c.hint;
  }
  QPushButton button;
  SetHint(&button, "Kurz|Lang");
  EXPECT_EQ(button.toolTip(), "Kurz");
  EXPECT_EQ(button.statusTip(), "Lang");
  EXPECT_EQ(HintOf(&button), "Kurz|Lang");
  QAction action(nullptr);
  SetHint(&action, "Datei-Menü");
  // Without a bar the whole text serves as status tip too.
  EXPECT_EQ(action.statusTip(), QString::fromUtf8("Datei-Menü"));
}

TEST(HintsTest, StatusTipsBecomeOneSignalWithTheLongHint) {
  HintController controller;
  QSignalSpy spy(&controller, &HintController::hintChanged);
  QWidget window;
  SetHint(&window, "|Standardtext");
  // The panel between button and window has no hint, so the walk upwards has to pass over it.
  auto* panel = new QWidget(&window);
  auto* button = new QPushButton(panel);
  SetHint(button, "Knopf|Was der Knopf tut");

  // The event a widget gets when the mouse enters it carries its status tip; an empty one means
  // that the mouse has left.
  QStatusTipEvent enter(button->statusTip());
  QApplication::sendEvent(button, &enter);
  // Leaving the control: the nearest enclosing hint, here the window's.
  QStatusTipEvent leave{QString()};
  QApplication::sendEvent(button, &leave);

  // Exactly two signals for two events: the filter takes each one, so it is not announced again
  // for the panel and the window.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(0).at(0).toString(), "Was der Knopf tut");
  // The window's hint is "|Standardtext", and what arrives is the part after the bar.
  EXPECT_EQ(spy.at(1).at(0).toString(), "Standardtext");
  EXPECT_EQ(controller.CurrentHint(), "Standardtext");
}

namespace {
// A button that notes whether a tool-tip request reached it.
class ProbeButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  bool asked = false;

 protected:
  // Notes the request and takes it, so no real tool tip pops up during the test.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      asked = true;
      return true;
    }
    return QPushButton::event(e);
  }
};

// Sends one tool-tip request and tells whether it got past the application's filter. The flag is
// reset first because the same button is asked several times.
bool TipReaches(ProbeButton* button) {
  button->asked = false;
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(button, &help);
  return button->asked;
}
}  // namespace

TEST(HintsTest, ToolTipsOnlyInWindowsThatShowHints) {
  HintController controller;
  QWidget window;
  auto* button = new ProbeButton("x", &window);
  auto* own = new ProbeButton("y", &window);
  SetHint(button, "Tipp|Status");
  SetHint(own, "Eigener Tipp|Status");
  // This control is off by its own setting while its window still shows hints, which separates the
  // two switches.
  SetOwnShowHint(own, false);

  EXPECT_TRUE(TipReaches(button));
  EXPECT_FALSE(TipReaches(own));
  // The window's switch reaches the button through its window() and works in both directions.
  SetShowHints(&window, false);
  EXPECT_FALSE(TipReaches(button));
  SetShowHints(&window, true);
  EXPECT_TRUE(TipReaches(button));
}
