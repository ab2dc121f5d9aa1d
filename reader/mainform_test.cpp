/*
 * Checks the main window as a whole: how its toolbar and menus are built, which controls view and
 * edit mode switch, which keys reach the display, what the status line shows, how settings and
 * window places are read, and how areas are stepped through. A test first prepares areas, messages
 * and ini values where it needs them, then starts the program, since the window reads them from
 * then on. It then acts through clicks, key presses or direct handler calls. What is checked is
 * the widgets' state, the ini file, and the dialogs and sounds recorded by Ui. Modal dialogs need
 * their answer registered before the call that opens them.
 */
#include "reader/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "reader/areaform.h"
#include "reader/areakonfigform.h"
#include "reader/nbform.h"
#include "msgbase/core/testdir.h"
#include "platform/colors.h"
#include "reader/helppages.h"
#include "platform/hints.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/infobox.h"
#include "reader/messageform.h"
#include "reader/msgbasedouble.h"
#include "reader/uitestfixture.h"

namespace {

// The fixture adds a display with enough text to scroll, for the tests of the scroll keys.
class MainFormTest : public UiTest {
 protected:
  // A content taller than the visible part: the display sets the range and
  // the step (inc, one line) when it draws its buffer.
  void GiveTheDisplayText() {
    // The 400 line breaks leave an empty 401st block in the editor, which the range below does not
    // count: it is inc * 400, not inc * 401.
    Main().Memo1->setPlainText(QString("Zeile\n").repeated(400));
    // Range and step exist only once the text has been drawn, so the paint is forced here; reading
    // Increment() earlier would give a value from before this text.
    Main().PaintBox1->repaint();
    QApplication::processEvents();
    inc = Main().ScrollBox1->Increment();
    // A failing assertion leaves only this helper, not the test that called it; the test then goes
    // on with a position that was not set.
    ASSERT_EQ(Main().ScrollBox1->Range(), inc * 400);
    Main().ScrollBox1->SetPosition(inc * 50);
  }
  // One line's height as the display reports it; 0 until GiveTheDisplayText has run, so
  // expectations built from it must come after that call.
  int inc = 0;
  int Position() { return Main().ScrollBox1->Position(); }
};

}  // namespace

TEST_F(MainFormTest, ToolbarButtonsAsDesigned) {
  // No area, so no message: what needs one is disabled.
  StartProgram();
  // x -1: the end button, alone at the right end in its own panel.
  struct Button {
    QToolButton* button;
    int x;
    const char* tip;
    const char* status;
    bool enabled;
  } buttons[] = {
      {Main().LastArea, 4, "Vorherige Area", "Eine Area zurückblättern", true},
      {Main().NextArea, 28, "Nächste Area", "Eine Area vorblättern", true},
      {Main().FirstMail, 68, "Erste Nachricht", "Erste Nachricht in der Area anzeigen", true},
      {Main().LastMail, 92, "Vorherige Nachricht",
       "Zurückblättern zur letzten Nachricht (Cursor links)", true},
      {Main().NextMail, 116, "Nächste Nachricht",
       "Vorwärtsblättern zur nächsten Nachricht (Cursor rechts)", true},
      {Main().EndMail, 140, "Letzte Nachricht", "Letzte Nachricht in der Area anzeigen", true},
      {Main().WriteMail, 188, "Neue Nachricht", "Neue Nachricht in der Area verfassen", true},
      {Main().ReplyMail, 212, "Reply", "Reply auf aktuelle Nachricht schreiben", false},
      {Main().EditMail, 236, "Nachricht editieren", "Aktuelle Nachricht verändern", false},
      {Main().MailOK, 276, "Nachricht senden", "Speichert die aktuell editierte Nachricht ab",
       false},
      {Main().MailAbort, 300, "Abbrechen", "Bricht das editieren der Nachricht ab", false},
      {Main().SearchMail, 340, "Nachricht suchen",
       "Eine Nachricht nach Absender, Empfänger, Subjekt oder Text suchen (Alt+S)", true},
      {Main().PrintMail, 372, "Nachricht drucken",
       "Druck die aktuelle Nachricht an den gewählten Drucker aus", false},
      {Main().DeleteMail, 404, "Nachricht löschen", "Löscht die aktuelle Nachricht (Entf)", false},
      {Main().AreaListeBtn, 446, "Area", "Liste zu Auswahl der Area (F3)", true},
      {Main().NachrichtListeBtn, 470, "Nachricht", "Liste zur Auswahl der Nachricht (F4)", true},
      {Main().NextUnread, 494, "Nächste ungelesene",
       "Zur nächsten ungelesenen Nachricht, auch in der nächsten Area (Leertaste am Ende des "
       "Textes)",
       true},
      {Main().SpeedButton2, -1, "Beenden", "Beendet Varnel", true},
  };
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.button->objectName().toStdString());
    if (b.x >= 0) {
      EXPECT_EQ(b.button->x(), b.x);
    } else {
      EXPECT_EQ(b.button->parentWidget(), Main().Panel2);
      // QRect::right() is the last column inside the rectangle, one less than left plus width,
      // hence the - 1 for a panel that touches the right edge.
      EXPECT_EQ(Main().Panel2->geometry().right(), Main().IconPanel->width() - 1);
    }
    // The tables hold UTF-8 literals with umlauts, so they are converted explicitly before the
    // comparison.
    EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.tip));
    EXPECT_EQ(b.button->statusTip(), QString::fromUtf8(b.status));
    EXPECT_EQ(b.button->isEnabled(), b.enabled);
    EXPECT_FALSE(b.button->icon().isNull());
  }
}

TEST_F(MainFormTest, MenusAsTabledAndTheDisabledStayDisabled) {
  StartProgram();
  struct Entry {
    const char* caption;
    const char* hint;
    bool enabled;
  };
  struct Menu {
    const char* title;
    const char* hint;
    std::vector<Entry> entries;
  };
  const Menu menus[] = {
      {"&Datei",
       "Datei-Menü",
       {{"in &Datei speichern...", "", false},
        {"Drucker einstellen...", "", true},
        {"&Beenden", "Beendet das Programm", true}}},
      {"&Bearbeiten",
       "Bearbeitungs-Menü",
       {{"&Rückgängig", "Letzte Aktion wieder rückgängig machen", false},
        {"&Ausschneiden", "In Zwischenablage ausschneiden", false},
        {"&Kopieren", "In Zwischenablage kopieren", false},
        {"&Einfügen", "Aus Zwischenablage einfügen", false},
        {"Kopieren &nach...", "Markierten Bereich in Datei kopieren", false},
        {"Einfügen a&us...", "Text aus einer Datei einfügen", false}}},
      {"&Area",
       "",
       {{"&Nächste", "", true},
        {"&Vorherige", "", true},
        {"&Auswählen", "", true},
        {"Nächste &ungelesene", "", true},
        {"Auf&holen", "", true},
        {"&Erstellen...", "", true},
        {"Areas &importieren …", "", true},
        {"&Löschen...", "", false}}},
      {"&Nachricht",
       "Nachrichten-Menü",
       {{"&Neu erstellen", "", true},
        {"&Editieren", "", false},
        {"&Antworten", "", false},  // no message shown
        {"Antwort per &Netmail", "", false},
        {"&Weiterleiten", "", false},
        {"&Crosspost...", "", false},
        {"Datei an&hängen", "", false},
        {"Datei &requesten", "", false},
        {"&Verschieben", "", false},
        {"&Kopieren", "", false},
        {"&Löschen", "", false},
        {"Drucken...", "", false},
        {"&Suchen...", "", true}}},
      {"&Optionen",
       "Options-Menü",
       {{"&Einstellungen...", "Ruft das Notizbuch mit den Systemeinstellungen auf", true}}},
      {"&Hilfe", "Hilfe-Menü", {{"&Hilfeindex", "", true}, {"&Info", "Produktinformation", true}}},
  };
  const QList<QAction*> bar = Main().menuBar()->actions();
  // An assertion rather than an expectation, because the loops below index the bar with 0 to 5.
  ASSERT_EQ(bar.size(), 6);
  // A round through edit mode leaves every entry as it was.
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass sees the menus as built, the second sees them after one round through edit
    // mode. An entry that LeaveEditMode enabled wrongly, such as "&Editieren", which is disabled
    // from the start, fails only in the second pass.
    for (int m = 0; m < 6; ++m) {
      SCOPED_TRACE(menus[m].title);
      EXPECT_EQ(bar[m]->text(), QString::fromUtf8(menus[m].title));
      EXPECT_EQ(bar[m]->statusTip(), QString::fromUtf8(menus[m].hint));
      std::vector<QAction*> entries;
      for (QAction* a : bar[m]->menu()->actions()) {
        // Separators are actions of the menu too; left in, they would shift the entries against
        // the table.
        if (!a->isSeparator()) entries.push_back(a);
      }
      ASSERT_EQ(entries.size(), menus[m].entries.size());
      for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = menus[m].entries[i];
        EXPECT_EQ(entries[i]->text(), QString::fromUtf8(e.caption)) << i;
        EXPECT_EQ(entries[i]->statusTip(), QString::fromUtf8(e.hint)) << e.caption;
        EXPECT_EQ(entries[i]->isEnabled(), e.enabled) << e.caption;
      }
    }
    Main().EnterEditMode();
    Main().LeaveEditMode();
  }
}

TEST_F(MainFormTest, EditAndViewModeEnableExactlyTheirControls) {
  // The last argument is the area's kind: 0 makes the netmail area asserted below, 1 an echomail
  // area. The difference decides whether the address field appears while composing.
  AddArea("Netmail", "*.MSG", "F" + Dir.File("net"), 0);
  AddArea("Echo", "*.MSG", "F" + Dir.File("echo"), 1);
  ASSERT_EQ(PostSample("F" + Dir.File("net"), SampleMessage{}), 1);
  StartProgram();
  // Selecting only moves the mark in the list; the double click is what opens the area.
  Program().AreaForm->SelectPosition(1);
  Program().AreaForm->AreaOutlineDblClick();
  ASSERT_EQ(Program().ActiveAreaKind(), AreaKind::Netmail);
  TMainForm& m = Main();
  // Reply, print and delete are enabled in view mode only while a message is shown. Without one,
  // the checks after LeaveEditMode would fail for a reason that has nothing to do with the mode.
  ASSERT_TRUE(m.HasMessage());

  m.EnterEditMode();
  EXPECT_TRUE(m.InEditMode());
  EXPECT_TRUE(m.Memo1->isVisible());
  EXPECT_TRUE(m.AnNameEdit->isVisible());
  EXPECT_TRUE(m.SubjektEdit->isVisible());
  EXPECT_TRUE(m.AnAdressEdit->isVisible());
  EXPECT_TRUE(m.MailOK->isEnabled());
  EXPECT_TRUE(m.MailAbort->isEnabled());
  // The buttons are named one by one here, whereas the view mode half below asks
  // ViewModeButtons(). A button dropped from that function by mistake is therefore still noticed
  // here if edit mode leaves it enabled.
  for (QToolButton* b : {m.LastArea, m.NextArea, m.FirstMail, m.LastMail, m.NextMail, m.EndMail,
                         m.WriteMail, m.ReplyMail, m.EditMail, m.SearchMail, m.PrintMail, m.DeleteMail,
                         m.AreaListeBtn, m.NachrichtListeBtn}) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
  for (QAction* a : {m.Erstellen2, m.Erstellen1, m.Antworten1, m.Drucken1, m.Suchen1})
    EXPECT_FALSE(a->isEnabled());
  // The two list windows are separate from the main window, so disabling its buttons would not
  // stop them from taking input; they have to be disabled themselves.
  EXPECT_FALSE(Program().AreaForm->isEnabled());
  EXPECT_FALSE(Program().MessageForm->isEnabled());
  // Everything else keeps its state.
  EXPECT_TRUE(m.SpeedButton2->isEnabled());
  EXPECT_TRUE(m.Einstellungen1->isEnabled());

  m.LeaveEditMode();
  EXPECT_FALSE(m.Memo1->isVisible());
  for (QLineEdit* e : {m.AnNameEdit, m.AnAdressEdit, m.SubjektEdit}) EXPECT_FALSE(e->isVisible());
  EXPECT_TRUE(m.ScrollBox1->isVisible());
  EXPECT_TRUE(m.PaintBox1->isVisible());
  EXPECT_FALSE(m.MailOK->isEnabled());
  EXPECT_FALSE(m.MailAbort->isEnabled());
  for (QToolButton* b : m.ViewModeButtons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(m.FirstMail->isEnabled());
  EXPECT_TRUE(m.EndMail->isEnabled());
  // Stays disabled although a message is shown, so it cannot be one of the ViewModeButtons(),
  // which were all just found enabled.
  EXPECT_FALSE(m.EditMail->isEnabled());
  EXPECT_TRUE(m.SearchMail->isEnabled());
  for (QAction* a : {m.Erstellen2, m.Erstellen1, m.Antworten1, m.Drucken1}) EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(Program().AreaForm->isEnabled());
  EXPECT_TRUE(Program().MessageForm->isEnabled());

  // An echomail area composes without the address field.
  Program().AreaForm->SelectPosition(2);
  Program().AreaForm->AreaOutlineDblClick();
  // The address field follows the kind of the area that is open when edit mode begins, so the area
  // has to be changed in view mode first.
  m.EnterEditMode();
  EXPECT_FALSE(m.AnAdressEdit->isVisible());
  EXPECT_TRUE(m.AnNameEdit->isVisible());
}

TEST_F(MainFormTest, FunctionKeysWorkInEveryModeAndWindow) {
  StartProgram();
  Activate(&Main());
  PressKey(&Main(), Qt::Key_F1);
  // Asserted because the next line dereferences the record; Last returns null when no such dialog
  // was shown.
  ASSERT_NE(Ui.Last(ShownDialog::Help), nullptr);
  EXPECT_EQ(Ui.Last(ShownDialog::Help)->Context, 1);

  PressKey(&Main(), Qt::Key_F3);
  EXPECT_TRUE(Program().AreaForm->isVisible());
  // Pressed in the area list, not in the main window: the key hook serves the whole program, so F4
  // works from each of its windows.
  PressKey(Program().AreaForm, Qt::Key_F4);
  EXPECT_TRUE(Program().MessageForm->isVisible());
  // Hidden first, so that being visible afterwards can only come from F2.
  Main().hide();
  PressKey(Program().MessageForm, Qt::Key_F2);
  EXPECT_TRUE(Main().isVisible());

  // While composing F3 still brings the area list up, which takes no input.
  Program().AreaForm->hide();
  Main().EnterEditMode();
  PressKey(&Main(), Qt::Key_F3);
  EXPECT_TRUE(Program().AreaForm->isVisible());
  EXPECT_FALSE(Program().AreaForm->isEnabled());
}

TEST_F(MainFormTest, ScrollKeysMoveTheDisplayInViewMode) {
  StartProgram();
  Activate(&Main());
  ASSERT_TRUE(Main().isActiveWindow());
  GiveTheDisplayText();
  struct Case {
    int key;
    int expected;
  } cases[] = {
      {Qt::Key_PageDown, inc * 50 + 24 * inc}, {Qt::Key_PageUp, inc * 50 - 24 * inc},
      {Qt::Key_Down, inc * 51},                {Qt::Key_Up, inc * 49},
      {Qt::Key_Home, 0},                      {Qt::Key_End, Main().ScrollBox1->MaxPosition()},
  };
  for (const Case& c : cases) {
    Main().ScrollBox1->SetPosition(inc * 50);
    PressKey(&Main(), c.key);
    EXPECT_EQ(Position(), c.expected) << c.key;
  }
  // The scroll bar keeps the position within its range.
  Main().ScrollBox1->SetPosition(inc);
  PressKey(&Main(), Qt::Key_PageUp);
  EXPECT_EQ(Position(), 0);

  // While the text is drawn, a step is dropped.
  Main().ScrollBox1->SetPosition(inc * 50);
  Program().Painting = true;
  PressKey(&Main(), Qt::Key_PageDown);
  EXPECT_EQ(Position(), inc * 50);
  Program().Painting = false;
}

TEST_F(MainFormTest, PageDownInTheEditorDoesNotScrollTheDisplay) {
  StartProgram();
  Activate(&Main());
  GiveTheDisplayText();
  Main().EnterEditMode();
  Main().Memo1->setPlainText(QString("Zeile\n").repeated(200));
  Main().Memo1->setFocus();
  Main().Memo1->moveCursor(QTextCursor::Start);
  PressKey(&Main(), Qt::Key_PageDown);
  // Half of the rule: in edit mode the hook leaves the display alone. The other half, that it does
  // not swallow the key either, is the cursor check below.
  EXPECT_EQ(Position(), inc * 50);
  // The editor got the key.
  EXPECT_GT(Main().Memo1->textCursor().blockNumber(), 0);
}

TEST_F(MainFormTest, ScrollKeysNeedTheMainWindowActive) {
  StartProgram();
  GiveTheDisplayText();
  // The text is prepared before the switch, so the display could scroll; only the other window
  // being active keeps it still.
  Activate(Program().AreaForm);
  ASSERT_FALSE(Main().isActiveWindow());
  PressKey(Program().AreaForm, Qt::Key_PageDown);
  EXPECT_EQ(Position(), inc * 50);
}

TEST_F(MainFormTest, StatusLineShowsTheDefaultTextGrayAndOtherHintsWhite) {
  StartProgram();
  QLabel* line = Main().StatusZeile;
  // Reads the palette at each call, since the label's colour changes with every hint.
  auto colourOf = [line] { return line->palette().color(QPalette::WindowText); };

  Main().StatusHint(Program().DefaultHintText);
  EXPECT_EQ(line->text(), " " + Program().DefaultHintText);
  EXPECT_EQ(colourOf(), QColor(128, 128, 128));
  EXPECT_FALSE(line->font().bold());

  // A control's long hint, as the application announces it.
  QStatusTipEvent tip(Main().AreaListeBtn->statusTip());
  // Qt hands a status tip event on from a widget to its parents up to the window, so sending it to
  // the button takes the same way as the mouse entering it.
  QApplication::sendEvent(Main().AreaListeBtn, &tip);
  EXPECT_EQ(line->text(), " Liste zu Auswahl der Area (F3)");
  EXPECT_EQ(colourOf(), QColor(255, 255, 255));
  EXPECT_TRUE(line->font().bold());

  // Leaving it: back to the main window's own hint.
  QStatusTipEvent leave{QString()};
  // An empty tip event is what Qt sends when the mouse leaves a control; it brings back the main
  // window's own hint instead of an empty line.
  QApplication::sendEvent(Main().AreaListeBtn, &leave);
  EXPECT_EQ(line->text(), " " + Program().DefaultHintText);
  EXPECT_FALSE(line->font().bold());

  // Called directly, an empty hint is not replaced. Only the leading space remains, and the line
  // is bold because the text differs from the default one.
  Main().StatusHint("");
  EXPECT_EQ(line->text(), " ");
  EXPECT_TRUE(line->font().bold());
}

TEST_F(MainFormTest, ActivationSetsTheDefaultHintAndReadsTheSettingsOnce) {
  StartProgram(false);
  // Started with false, the window has not been activated yet, so this is the short text from
  // before the first FormActivate.
  EXPECT_EQ(Program().DefaultHintText, "Beta-Version von \"Varnel\".");
  EXPECT_EQ(Main().statusTip(), "Beta-Version von \"Varnel\".");
  ASSERT_TRUE(Ini().SetFHelp(false).Ok());
  Main().FormActivate();
  EXPECT_EQ(Program().DefaultHintText, "Version 0.35-beta, Beta-Version von \"Varnel\".");
  EXPECT_EQ(Main().statusTip(), Program().DefaultHintText);
  EXPECT_FALSE(Program().FHelp);
  ASSERT_TRUE(Ini().SetFHelp(true).Ok());
  // The ini file now says true, but FHelp stays false: a second activation does not read the
  // settings again.
  Main().FormActivate();
  EXPECT_FALSE(Program().FHelp);
}

TEST_F(MainFormTest, IniLesenReadsTheDisplaySettingsAndAppliesTheHints) {
  MainIni ini = Ini();
  ASSERT_TRUE(ini.SetFHelp(false).Ok());
  // Only the font, the background and the quoting colour are stored. The tear line, origin and
  // message id colours are left out, so that their defaults show up after reading.
  ASSERT_TRUE(ini.SetEditorFont({ColorBlue, "Courier New", 14}).Ok());
  ASSERT_TRUE(ini.SetEditorHintergrund(ColorSilver).Ok());
  ASSERT_TRUE(ini.SetEditorQuoting(ColorGreen).Ok());
  StartProgram(false);
  TMainForm& m = Main();
  // Before: the design values.
  EXPECT_EQ(m.FontDialog1.Name, "Terminal");
  EXPECT_EQ(m.ColorTear, ColorRed);
  // Called by hand, because the start alone has left the design values in place.
  m.IniLesen();
  EXPECT_EQ(m.FontDialog1.Name, "Courier New");
  EXPECT_EQ(m.FontDialog1.Size, 14);
  EXPECT_EQ(m.FontDialog1.Color, ColorBlue);
  EXPECT_EQ(m.ColorHintergrund, ColorSilver);
  EXPECT_EQ(m.ColorQuote, ColorGreen);
  EXPECT_EQ(m.ColorTear, ColorRed);
  EXPECT_EQ(m.ColorOrigin, ColorGreen);
  EXPECT_EQ(m.ColorMsgId, ColorGray);
  // The element type is spelled out since the four pointers have different classes and a plain
  // braced list would not compile. These are the windows whose tool tips the setting governs.
  for (QWidget* w : std::initializer_list<QWidget*>{&m, Program().AttributForm, Program().NBForm,
                                                    Program().InfoBox}) {
    EXPECT_FALSE(ShowsHints(w)) << w->objectName().toStdString();
  }
}

TEST_F(MainFormTest, StoredGeometryIsUsedUnlessItLiesOffTheScreenOrExceedsIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    WindowGeometry stored;
    QRect expected;  // empty: somewhere on the screen, at the stored size
  } cases[] = {
      {"on the screen", {10, 20, 300, 200}, QRect(10, 20, 300, 200)},
      {"partly off, still reachable", {screen.right() - 50, 20, 300, 200},
       QRect(screen.right() - 50, 20, 300, 200)},
      {"off every screen", {-400, 3000, 200, 150}, QRect()},
      {"larger than the screen", {0, 0, screen.width() + 500, screen.height() + 300}, screen},
  };
  // The three windows with stored places, each the same way.
  struct Window {
    // The setter is kept as a pointer to member, so that one loop can store the same geometry for
    // each of the three windows.
    IniResult (MainIni::*set)(const WindowGeometry&);
    // A function and not a pointer, because the windows exist only after StartProgram and are made
    // anew for every case.
    std::function<QWidget*()> widget;
  } windows[] = {
      {&MainIni::SetMainGeometry, [this] { return static_cast<QWidget*>(&Main()); }},
      {&MainIni::SetAreaGeometry, [this] { return static_cast<QWidget*>(Program().AreaForm); }},
      {&MainIni::SetNachrichtGeometry,
       [this] { return static_cast<QWidget*>(Program().MessageForm); }},
  };
  for (const Window& window : windows) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      MainIni ini = Ini();
      // Written before the start, which is when the window takes its place from the ini file.
      ASSERT_TRUE((ini.*window.set)(c.stored).Ok());
      StartProgram(false);
      QWidget* w = window.widget();
      const QRect placed(w->pos(), w->size());
      // An empty rectangle marks the case without a fixed place. Stored at x -400 with a width of
      // 200, the window would end at -201; it must come back onto the screen with its 200 by 150
      // kept. In the "partly off" case 51 columns remain visible, and the place is left as stored.
      if (c.expected.isEmpty()) {
        EXPECT_TRUE(screen.contains(placed)) << w->objectName().toStdString();
        EXPECT_EQ(placed.size(), QSize(c.stored.W, c.stored.H));
      } else {
        EXPECT_EQ(placed, c.expected) << w->objectName().toStdString();
      }
      // Ended inside the loop, so that the next case starts a program that reads the next stored
      // geometry.
      EndProgram();
    }
  }
}

TEST_F(MainFormTest, SettingsNotebookIsFilledFromTheIniFileAndOkAppliesTheHints) {
  MainIni ini = Ini();
  // The entry without an address must not reach the list. Its domain has to go with it, because
  // NetzAdr and DomainList are matched by index: were only the address dropped, "21:100/1.3" would
  // be paired with "leer".
  ASSERT_TRUE(ini.WriteOwnAddresses({{"2:240/5", "fidonet"}, {"", "leer"}, {"21:100/1.3", "gernet"}}).Ok());
  StartProgram(false);
  TNBForm* nb = Program().NBForm;
  // Left over text in the input field, which opening the notebook has to clear.
  nb->AdrEdit->setText("alt");
  QStringList seen;
  // Registered beforehand, because Einstellungen1Click does not return until the dialog is closed;
  // the function runs while it is open. Unticking the box and then cancelling must leave FHelp and
  // the tool tips as they were.
  Ui.AnswerModal([&seen, nb](QDialog&) {
    for (int i = 0; i < nb->NetzAdr->count(); ++i) seen << nb->NetzAdr->item(i)->text() + "=" + nb->DomainList[i];
    EXPECT_TRUE(nb->CheckBox1->isChecked());
    EXPECT_TRUE(nb->AdrEdit->text().isEmpty());
    nb->CheckBox1->setChecked(false);
    nb->BitBtn1->click();  // Cancel
  });
  Main().Einstellungen1Click();
  EXPECT_EQ(seen, QStringList({"2:240/5=fidonet", "21:100/1.3=gernet"}));
  EXPECT_TRUE(Program().FHelp);
  EXPECT_TRUE(ShowsHints(&Main()));

  Ui.AnswerModal([nb](QDialog&) {
    nb->CheckBox1->setChecked(false);
    nb->BitBtn2->click();  // OK
  });
  Main().Einstellungen1Click();
  EXPECT_FALSE(Program().FHelp);
  EXPECT_FALSE(ShowsHints(&Main()));
  EXPECT_FALSE(ShowsHints(Program().InfoBox));
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Name, "NBForm");
}

TEST_F(MainFormTest, AreaSteppingAtBothEnds) {
  for (const char* name : {"Eins", "Zwei", "Drei"}) AddArea(name, "*.MSG", std::string("F/") + name, 1);
  ASSERT_TRUE(Ini().SetAktiveArea(0).Ok());
  StartProgram(false);
  TAreaForm* areas = Program().AreaForm;

  // Selects without opening, so the stored active area is still 0 and the 1 expected below can
  // only come from the click.
  areas->SelectPosition(1);
  Main().LastAreaClick();  // previous on the first reopens the first
  EXPECT_EQ(Ini().AktiveArea(), 1);
  EXPECT_EQ(Program().ActiveAreaId(), "F/Eins");
  EXPECT_EQ(areas->SelectedPosition(), 1);

  Main().NextAreaClick();
  EXPECT_EQ(Program().ActiveAreaNumber(), 2);
  EXPECT_EQ(Main().Panel4->Caption(), "Zwei");
  Main().NextAreaClick();
  EXPECT_EQ(Ini().AktiveArea(), 3);
  // Next on the last does nothing, and shows nothing.
  ASSERT_TRUE(Ini().SetAktiveArea(7).Ok());
  // The 7 stored just before belongs to none of the three areas. If the click opened an area, its
  // number would overwrite the 7, so finding it unchanged shows that nothing was stored.
  const size_t shownBefore = Ui.Shown.size();
  Main().NextAreaClick();
  EXPECT_EQ(Ui.Shown.size(), shownBefore);
  EXPECT_EQ(Ini().AktiveArea(), 7);
  EXPECT_EQ(Program().ActiveAreaNumber(), 3);
  EXPECT_EQ(areas->SelectedPosition(), 3);
  // The step starts from the open area 3 and leads to 2; the stored 7 plays no part in it.
  Main().LastAreaClick();
  EXPECT_EQ(Program().ActiveAreaNumber(), 2);
}

TEST_F(MainFormTest, AreaSteppingOnAnEmptyListDoesNothing) {
  StartProgram(false);
  Main().NextAreaClick();
  Main().LastAreaClick();
  // Not even an ini file comes into being, so neither click stored an active area.
  EXPECT_FALSE(Ini().Exists());
  EXPECT_EQ(Program().ActiveAreaNumber(), 0);
}

TEST_F(MainFormTest, AboutBoxClearsTheMainHintWhileItIsOpen) {
  StartProgram(false);
  // Starts with a text that is not empty; if the dialog never opened, the comparison with "" below
  // would fail instead of passing by accident.
  QString hintWhileOpen = "nicht geöffnet";
  Ui.AnswerModal([this, &hintWhileOpen](QDialog&) {
    hintWhileOpen = Main().statusTip();
    Program().InfoBox->OKButton->click();
  });
  Main().Info3Click();
  EXPECT_EQ(hintWhileOpen, "");
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Name, "InfoBox");
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Result, mrOk);
  EXPECT_EQ(Main().statusTip(), Program().DefaultHintText);
  EXPECT_TRUE(Program().InfoBox->OKButton->isDefault());
}

TEST_F(MainFormTest, StartSoundOnlyWhenTheFileIsThere) {
  StartProgram();
  EXPECT_EQ(Ui.Count(ShownDialog::Sound), 0);
  EndProgram();
  // Four bytes are no playable sound, but they are enough here: the check concerns only whether
  // the file exists and which path is handed on.
  WriteWholeFile(Dir.File("varnel.wav"), "RIFF");
  StartProgram();
  ASSERT_EQ(Ui.Count(ShownDialog::Sound), 1);
  EXPECT_EQ(Ui.Last(ShownDialog::Sound)->Text, QString::fromStdString(Dir.File("varnel.wav")));
}

TEST_F(MainFormTest, HelpMenuAndNewAreaEntry) {
  StartProgram(false);
  // trigger() goes through the entry's connection, so this also covers that the menu is wired to
  // the handler.
  Main().Index1->trigger();
  ASSERT_NE(Ui.Last(ShownDialog::Help), nullptr);
  EXPECT_EQ(Ui.Last(ShownDialog::Help)->Context, HelpIndex);
  // "&Erstellen..." of the area menu is the area list's new-area command.
  Main().Erstellen2->trigger();
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Name, "AreaKonfigForm");
  // No area has been added in this test, so the new one is number 1.
  EXPECT_EQ(Program().AreaKonfigForm->EditedAreaNumber(), 1);
}

TEST_F(MainFormTest, EndingClosesOnlyTheMainWindow) {
  ASSERT_TRUE(Ini().SetAreaVisible(true).Ok());
  StartProgram();
  Program().AreaForm->FormActivate();
  Main().Beenden1->trigger();
  EXPECT_FALSE(Main().isVisible());
  // The area list is a window of its own and outlives the main window. Its visible setting must
  // stay true as well, or the list would be missing at the next start.
  EXPECT_TRUE(Program().AreaForm->isVisible());
  EXPECT_TRUE(Ini().AreaVisible());
  StartProgram();
  Main().SpeedButton2->click();
  EXPECT_FALSE(Main().isVisible());
}

namespace {

// Three areas, the first with three messages; the program started on it.
class MainFormKeysTest : public MainFormTest {
 protected:
  // Areas, messages and the active area must all be in place before StartProgram, which opens area
  // 1 and shows its first message. The tests below count on starting at message 1 with the main
  // window active.
  void SetUp() override {
    for (const char* name : {"eins", "zwei", "drei"})
      AddArea(name, "*.MSG", "F" + Dir.File(name), 1);
    for (int i = 1; i <= 3; ++i) {
      SampleMessage m;
      m.Subject = "Nachricht " + std::to_string(i);
      ASSERT_EQ(PostSample("F" + Dir.File("eins"), m), i);
    }
    ASSERT_TRUE(Ini().SetAktiveArea(1).Ok());
    StartProgram();
    Activate(&Main());
    ASSERT_EQ(Main().CurrentMsgNumber(), 1);
  }
  // Closes popups in a loop, since another one may become active when the first is closed; the
  // pending events are then handled before the test goes on.
  void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QApplication::processEvents();
  }
};

}  // namespace

TEST_F(MainFormKeysTest, ArrowsStepOnlyWithoutModifiersAndOutsideTheMenus) {
  struct Case {
    const char* what;
    // A function, because the menu has to be opened inside the loop, after the step back to
    // message 1, and not while the table is built.
    std::function<QWidget*()> open;  // what has the keys; nullptr: the main window
    Qt::KeyboardModifiers modifiers;
    int32_t shown;  // after Right
  } cases[] = {
      {"an open menu",
       [this] {
         Main().Nachricht1->popup(Main().mapToGlobal(QPoint(10, 10)));
         return static_cast<QWidget*>(Main().Nachricht1);
       },
       Qt::NoModifier, 1},
      {"the display's context menu",
       [this] {
         Main().PopupMenu1->popup(Main().mapToGlobal(QPoint(50, 80)));
         return static_cast<QWidget*>(Main().PopupMenu1);
       },
       Qt::NoModifier, 1},
      // Strg+Rechts finds no answer to message 1; Strg+Runter goes to the
      // next thread, message 2 (each message is a thread of its own here).
      {"Strg", [] { return nullptr; }, Qt::ControlModifier, 2},
      {"Shift", [] { return nullptr; }, Qt::ShiftModifier, 1},
      {"Alt", [] { return nullptr; }, Qt::AltModifier, 1},
      {"no modifier", [] { return nullptr; }, Qt::NoModifier, 2},
      {"the keypad's arrow", [] { return nullptr; }, Qt::KeypadModifier, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Main().FirstMailClick();
    ASSERT_EQ(Main().CurrentMsgNumber(), 1);
    QWidget* target = c.open();
    if (target != nullptr) {
      QApplication::processEvents();
      // Without a menu that is really open, the key would have gone to the main window and the
      // case would test something else.
      ASSERT_EQ(QApplication::activePopupWidget(), target);
    }
    PressKey(target != nullptr ? target : &Main(), Qt::Key_Right, c.modifiers);
    // Without modifiers Down only scrolls, so the 2 expected there comes from Right alone. With
    // Strg, Right stays at 1 and Down leads to 2; if Strg+Rechts stepped like the plain key, the
    // pair would end at 3.
    PressKey(target != nullptr ? target : &Main(), Qt::Key_Down, c.modifiers);
    CloseMenus();
    EXPECT_EQ(Main().CurrentMsgNumber(), c.shown);
  }
}

TEST_F(MainFormKeysTest, EntfDeletesTheShownMessageAfterTheQuestion) {
  Ui.AnswerMessage(mrNo);
  PressKey(&Main(), Qt::Key_Delete);
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, "Wirklich löschen ?");
  EXPECT_TRUE(PathExists(Dir.File("eins/1.msg")));
  Ui.AnswerMessage(mrYes);
  PressKey(&Main(), Qt::Key_Delete);
  EXPECT_FALSE(PathExists(Dir.File("eins/1.msg")));
  // The remaining messages keep their numbers: after 1 is deleted the display moves on to 2, which
  // has not become 1.
  EXPECT_EQ(Main().CurrentMsgNumber(), 2);
  // In the editor the key is the editor's.
  Main().WriteMailClick();
  Main().Memo1->setPlainText("ab");
  Main().Memo1->setFocus();
  Main().Memo1->moveCursor(QTextCursor::Start);
  // Drops the two questions recorded above, so that an empty list below speaks for the last key
  // press only.
  Ui.Shown.clear();
  PressKey(&Main(), Qt::Key_Delete);
  EXPECT_TRUE(Ui.Messages().empty());
  EXPECT_EQ(Main().Memo1->toPlainText(), "b");
  EXPECT_TRUE(PathExists(Dir.File("eins/2.msg")));
}

TEST_F(MainFormKeysTest, TheAreaMenuStepsLikeTheButtonsAndSelectsLikeF3) {
  Main().Naechste1->trigger();
  EXPECT_EQ(Program().ActiveAreaNumber(), 2);
  Main().Naechste1->trigger();
  EXPECT_EQ(Program().ActiveAreaNumber(), 3);
  Main().Vorherige1->trigger();
  EXPECT_EQ(Program().ActiveAreaNumber(), 2);
  EXPECT_EQ(Ini().AktiveArea(), 2);
  // The list may already be showing, so it is hidden first; being visible afterwards is then the
  // menu entry's doing.
  Program().AreaForm->hide();
  Main().Auswaehlen1->trigger();
  EXPECT_TRUE(Program().AreaForm->isVisible());
  // While composing they are disabled, as the buttons are.
  Main().WriteMailClick();
  for (QAction* entry : {Main().Naechste1, Main().Vorherige1, Main().Auswaehlen1}) {
    EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
  }
}

TEST_F(MainFormKeysTest, WhatNeedsAMessageIsEnabledWhileOneIsShown) {
  // The counterpart to the toolbar and menu tests, which start without an area and find these same
  // controls disabled.
  for (QToolButton* b : {Main().ReplyMail, Main().DeleteMail, Main().PrintMail}) {
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  }
  EXPECT_TRUE(Main().Antworten1->isEnabled());
  EXPECT_TRUE(Main().Drucken1->isEnabled());
}
