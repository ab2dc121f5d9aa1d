/*
 * Runs the area list inside a started program, with dialogs answered by a script, and checks the
 * result in the window, the settings and the area file. The first fixture fills the area file with
 * plain entries for tests of opening, editing, look, shortcuts and shutdown; the second also gives
 * each area a real message, to show which base is touched after a deletion. Settings are stored
 * before StartProgram when the start is meant to read them, and answers are queued before the call
 * that opens the dialog. Files are read back through new objects, so the checks see what was
 * stored.
 */
#include "reader/areaform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>
#include <gtest/gtest.h>

#include "reader/areakonfigform.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "platform/colors.h"
#include "platform/widgets.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/readertest.h"
#include "reader/textbuffer.h"
#include "reader/uitestfixture.h"

namespace {

class AreaFormTest : public UiTest {
 protected:
  // n areas named A1..An, of type *.MSG, echomail, with an own address.
  void MakeAreas(int n) {
    for (int i = 1; i <= n; ++i) {
      std::string name = "A" + std::to_string(i);
      // AddArea gives back the number of the new entry, which SetAdresse needs; the last argument,
      // 1, makes it echomail.
      ASSERT_TRUE(Areas().SetAdresse(AddArea(name, "*.MSG", "F/mail/" + name, 1), "2:240/5").Ok());
    }
    // With 0 stored no area is open at the start, unless a test stores another number afterwards.
    ASSERT_TRUE(Ini().SetAktiveArea(0).Ok());
  }
  // The window; Areas() without the underscore is the area file.
  TAreaForm& Areas_() { return *Program().AreaForm; }
  QStringList Names() {
    QStringList names;
    // The texts as displayed, so an entry with a count would carry its figures here too.
    for (int i = 0; i < Areas_().AreaOutline->count(); ++i) names << Areas_().AreaOutline->item(i)->text();
    return names;
  }
  // The user fills the area settings dialog and presses one of its buttons.
  static ScriptedUiServices::ModalAction Fill(const QString& type, const QString& name,
                                              const QString& path, bool ok) {
    // Captured by value, because the action runs when the dialog opens, long after Fill has
    // returned. The cast needs that dialog to be the area settings.
    return [=](QDialog& d) {
      auto& k = static_cast<TAreaKonfigForm&>(d);
      k.BaseType->setEditText(type);
      k.AreaName->setText(name);
      k.AreaPath->setText(path);
      k.AreaKindEchomail->setChecked(true);
      k.AreaAKA->setEditText("2:240/5");
      (ok ? k.OKBtn : k.CancelBtn)->click();
    };
  }
};

}  // namespace

TEST_F(AreaFormTest, CreationTakesGeometryVisibilityAndTheActiveArea) {
  MakeAreas(3);
  MainIni ini = Ini();
  // Overrides the 0 from MakeAreas; number, geometry and visibility must all be stored before the
  // start reads them.
  ASSERT_TRUE(ini.SetAktiveArea(2).Ok());
  ASSERT_TRUE(ini.SetAreaGeometry({20, 30, 250, 300}).Ok());
  ASSERT_TRUE(ini.SetAreaVisible(true).Ok());
  StartProgram(false);
  EXPECT_EQ(Areas_().pos(), QPoint(20, 30));
  EXPECT_EQ(Areas_().size(), QSize(250, 300));
  EXPECT_TRUE(Areas_().isVisible());
  EXPECT_EQ(Names(), QStringList({"A1", "A2", "A3"}));
  EXPECT_EQ(Areas_().SelectedPosition(), 2);
  EXPECT_EQ(Program().ActiveAreaNumber(), 2);
  EXPECT_EQ(Program().ActiveAreaId(), "F/mail/A2");
  // The stored area is opened at start with its kind.
  EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::Echomail);
  EXPECT_EQ(Main().Panel4->Caption(), "A2");
  EXPECT_EQ(Areas_().windowTitle(), "Area-Liste");
}

TEST_F(AreaFormTest, AStoredActiveAreaBeyondTheListSelectsTheFirst) {
  MakeAreas(2);
  ASSERT_TRUE(Ini().SetAktiveArea(5).Ok());
  StartProgram(false);
  // The number stays as stored although no such area exists, so the identifier is empty. The list
  // refuses position 5 and keeps the first entry, which filling had selected.
  EXPECT_EQ(Program().ActiveAreaNumber(), 5);
  EXPECT_EQ(Program().ActiveAreaId(), "");
  EXPECT_EQ(Areas_().SelectedPosition(), 1);
  EXPECT_EQ(Program().MessageForm->windowTitle(), "Nachrichten-Liste ()");
}

TEST_F(AreaFormTest, OpeningAnEntryMakesItTheActiveArea) {
  MakeAreas(3);
  // Kind 0 is netmail, while MakeAreas made every area echomail, so the kind checked below must
  // come from the file.
  ASSERT_TRUE(Areas().SetKind(3, 0).Ok());
  StartProgram();
  Areas_().SelectPosition(3);
  Areas_().AreaOutlineDblClick();
  EXPECT_EQ(Ini().AktiveArea(), 3);
  EXPECT_EQ(Program().ActiveAreaNumber(), 3);
  EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::Netmail);
  EXPECT_EQ(Program().ActiveAreaId(), "F/mail/A3");
  EXPECT_EQ(Program().MessageForm->windowTitle(), "Nachrichten-Liste (A3)");
  EXPECT_EQ(Main().Panel4->Caption(), "A3");

  // Enter in the list does the same; other keys do nothing.
  ASSERT_TRUE(Areas().SetKind(1, -1).Ok());
  Areas_().SelectPosition(1);
  // Entry 1 is selected, but only character 13 opens, so area 3 remains the stored one.
  Areas_().AreaOutlineKeyPress('x');
  EXPECT_EQ(Ini().AktiveArea(), 3);
  Activate(&Areas_());
  Areas_().AreaOutline->setFocus();
  // A real key press, which takes the way through eventFilter instead of calling the handler.
  PressKey(&Areas_(), Qt::Key_Return);
  EXPECT_EQ(Ini().AktiveArea(), 1);
  // The -1 stored above is read as no kind.
  EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::None);

  // An area another window opens (a search result, the next unread) is
  // selected in the list too.
  Program().OpenArea(2);
  // OpenArea is called on the program, not the window, so the selection can only have followed the
  // activeAreaChanged signal.
  EXPECT_EQ(Areas_().SelectedPosition(), 2);
}

TEST_F(AreaFormTest, AnEmptyAreaFileOffersOnlyANewArea) {
  StartProgram(false);
  EXPECT_EQ(Areas_().Count(), 0);
  EXPECT_EQ(Areas_().SelectedPosition(), 0);
  // With position 0 opening and editing do nothing, so no dialog may appear and nothing may be
  // written.
  Areas_().AreaOutlineDblClick();
  Areas_().AreaOutlineKeyPress(13);
  Areas_().AreaEinstellClick();
  // An answer is needed even here, because the handler asks before it looks at the selection.
  Ui.AnswerMessage(mrYes);
  Areas_().AreaEraseClick();
  // None of the handlers has created a file, neither for the settings nor for the areas.
  EXPECT_FALSE(Ini().Exists());
  EXPECT_FALSE(Areas().Exists());
  EXPECT_EQ(Ui.Count(ShownDialog::Modal), 0);

  Ui.AnswerModal(Fill("Squish", "Erste", "/sq/erste", true));
  Areas_().NeueAreaClick();
  EXPECT_EQ(Areas().AnzahlAreas(), 1);
  // The identifier is the type letter S followed directly by the path typed in the dialog.
  EXPECT_EQ(Areas().Full(1), "S/sq/erste");
  EXPECT_EQ(Names(), QStringList({"Erste"}));
  // The count was 0, so the new area gets number 1 and is opened at once.
  EXPECT_EQ(Ini().AktiveArea(), 1);
  // NeueAreaClick brings the window to the front itself; the test never shows it.
  EXPECT_TRUE(Areas_().isVisible());
}

TEST_F(AreaFormTest, NewAreaOkAddsAndOpensItCancelOpensTheLastOne) {
  MakeAreas(2);
  StartProgram(false);
  // Queued before the click, since the handler returns only after the dialog has been answered.
  Ui.AnswerModal(Fill("Hudson", "Hudson 5", "/hmb", true));
  Areas_().NeueAreaClick();
  // Two areas exist, so the dialog edits number 3; the tag 0 marks a new area and 1 an existing
  // one.
  EXPECT_EQ(Program().AreaKonfigForm->EditedAreaNumber(), 3);
  EXPECT_EQ(Program().AreaKonfigForm->Tag(), 0);
  EXPECT_EQ(Areas().AnzahlAreas(), 3);
  EXPECT_EQ(Areas().Name(3), "Hudson 5");
  EXPECT_EQ(Ini().AktiveArea(), 3);
  EXPECT_EQ(Areas_().SelectedPosition(), 3);

  // Cancel: the count stays, the section of the new area is gone, and the
  // last area of the list is opened.
  Ui.AnswerModal(Fill("Jam", "Verworfen", "/jam/x", false));
  Areas_().NeueAreaClick();
  // The dialog worked on number 4, but Cancel takes the number back to 3, which is then stored as
  // the count and opened.
  EXPECT_EQ(Program().AreaKonfigForm->EditedAreaNumber(), 4);
  EXPECT_EQ(Areas().AnzahlAreas(), 3);
  EXPECT_FALSE(Areas().File().SectionExists("Area4"));
  EXPECT_EQ(Ini().AktiveArea(), 3);
  EXPECT_EQ(Names(), QStringList({"A1", "A2", "Hudson 5"}));
}

TEST_F(AreaFormTest, SettingsEditTheSelectedAreaAndReopenIt) {
  MakeAreas(3);
  StartProgram(false);
  Areas_().SelectPosition(2);
  // Checks on the way in that the dialog was loaded with the selected area, then changes only the
  // name.
  Ui.AnswerModal([](QDialog& d) {
    auto& k = static_cast<TAreaKonfigForm&>(d);
    EXPECT_EQ(k.AreaName->text(), "A2");
    k.AreaName->setText("Umbenannt");
    k.OKBtn->click();
  });
  Areas_().AreaEinstellClick();
  EXPECT_EQ(Program().AreaKonfigForm->EditedAreaNumber(), 2);
  EXPECT_EQ(Program().AreaKonfigForm->Tag(), 1);
  EXPECT_EQ(Names(), QStringList({"A1", "Umbenannt", "A3"}));
  EXPECT_EQ(Ini().AktiveArea(), 2);
  // The caption shows the new name because the area is opened again after the dialog, not only
  // listed again.
  EXPECT_EQ(Main().Panel4->Caption(), "Umbenannt");

  // Cancel changes nothing in the file, and the area is opened all the same.
  Areas_().SelectPosition(3);
  Ui.AnswerModal(Fill("Jam", "Nie", "/nie", false));
  Areas_().AreaEinstellClick();
  EXPECT_EQ(Areas().Name(3), "A3");
  EXPECT_EQ(Areas().BaseType(3), "*.MSG");
  // The edited area was opened even though none of the typed values reached the file.
  EXPECT_EQ(Ini().AktiveArea(), 3);
}

TEST_F(AreaFormTest, DeletingRenumbersEveryKeyOfTheLaterAreas) {
  MakeAreas(4);
  // The later areas have keys the deleted one lacks.
  AreaFile areas = Areas();
  // A move that copied only the usual keys, or only keys the target already has, would lose these
  // two values.
  ASSERT_TRUE(areas.File().WriteString("Area3", "Extra", "drei").Ok());
  ASSERT_TRUE(areas.File().WriteString("Area4", "Origin", "Ursprung vier").Ok());
  ASSERT_TRUE(Ini().SetAktiveArea(4).Ok());
  StartProgram(false);
  Areas_().SelectPosition(2);

  // First a No: the count must stay at 4. The selection stays on entry 2 for the second attempt.
  Ui.AnswerMessage(mrNo);
  Areas_().AreaEraseClick();
  EXPECT_EQ(Areas().AnzahlAreas(), 4);

  Ui.AnswerMessage(mrYes);
  Areas_().AreaEraseClick();
  const ShownDialog* box = Ui.Last(ShownDialog::Message);
  EXPECT_EQ(box->Text, QString::fromUtf8("Area wirklich löschen ?"));
  EXPECT_EQ(box->Buttons, MsgButtons::YesNo);
  // Area 3 becomes 2 and area 4 becomes 3, each with its additional key, and the section left over
  // at the end is removed.
  EXPECT_EQ(Areas().AnzahlAreas(), 3);
  EXPECT_EQ(Areas().Name(2), "A3");
  EXPECT_EQ(Areas().File().ReadString("Area2", "Extra", ""), "drei");
  EXPECT_EQ(Areas().Name(3), "A4");
  EXPECT_EQ(Areas().Origin(3), "Ursprung vier");
  EXPECT_FALSE(Areas().File().SectionExists("Area4"));
  EXPECT_EQ(Names(), QStringList({"A1", "A3", "A4"}));
  // The open area, 4 before, is the same area under its new number.
  EXPECT_EQ(Ini().AktiveArea(), 3);
}

TEST_F(AreaFormTest, DeletingAnAreaWithoutKeysStillMovesTheLaterOnes) {
  MakeAreas(3);
  // Takes the keys of area 1 away but leaves the count at 3, so the list still has an entry to
  // delete.
  ASSERT_TRUE(Areas().EraseArea(1).Ok());
  StartProgram(false);
  Areas_().SelectPosition(1);
  Ui.AnswerMessage(mrYes);
  Areas_().AreaEraseClick();
  EXPECT_EQ(Areas().AnzahlAreas(), 2);
  // The empty entry is gone and both later areas have moved up by one.
  EXPECT_EQ(Areas().Name(1), "A2");
  EXPECT_EQ(Areas().Name(2), "A3");
  EXPECT_FALSE(Areas().File().SectionExists("Area3"));
}

TEST_F(AreaFormTest, BackgroundAndFontAreWrittenAlsoAfterCancel) {
  ASSERT_TRUE(Ini().SetAreasHintergrund(ColorSilver).Ok());
  StartProgram(false);
  Ui.CancelColor();
  Areas_().Hintergrund1Click();
  // The dialog was offered the stored colour, not the design colour of the list.
  EXPECT_EQ(Ui.Last(ShownDialog::Color)->Colour, ColorSilver);
  // The default 0 differs from silver, so the value read must really be stored.
  EXPECT_EQ(Ini().AreasHintergrund(0), ColorSilver);
  Ui.AnswerColor(ColorRed);
  Areas_().Hintergrund1Click();
  EXPECT_EQ(Ini().AreasHintergrund(0), ColorRed);
  EXPECT_EQ(Areas_().OutlineColor(), ColorRed);

  // The font: nothing stored yet, so the outline's own font is written.
  Ui.CancelFont();
  // The cancelled dialog still writes the outline's font. Its 14 pixels are stored as 11 and the
  // 16 further down as 12, which is three quarters, with 10.5 rounded up.
  Areas_().Schriftart1Click();
  const ShownDialog* font = Ui.Last(ShownDialog::Font);
  EXPECT_TRUE(font->FontOptions.FixedPitchOnly);
  EXPECT_TRUE(font->FontOptions.Effects);
  EXPECT_EQ(font->FontShown.Name, "System");
  EXPECT_EQ(Ini().AreasFont({}), (FontLook{ColorWindowText, "System", 11}));
  FontSpec chosen = DesignFont("Courier New", 16, ColorBlue);
  Ui.AnswerFont(chosen);
  Areas_().Schriftart1Click();
  EXPECT_EQ(Ini().AreasFont({}), (FontLook{ColorBlue, "Courier New", 12}));
  // After a choice the new font is not only stored but also in use by the list.
  EXPECT_EQ(Areas_().OutlineFont().Name, "Courier New");
}

TEST_F(AreaFormTest, StayInFrontTwiceIsNormalAgain) {
  StartProgram(false);
  Areas_().AreaVordergrundClick();
  EXPECT_TRUE(Areas_().StaysInFront());
  EXPECT_TRUE(Areas_().AreaVordergrund->isChecked());
  // The default passed is the opposite of the expected value, here and after the second click, so
  // a missing entry would make the check fail.
  EXPECT_TRUE(Ini().AreasVordergrund(false));
  Areas_().AreaVordergrundClick();
  EXPECT_FALSE(Areas_().StaysInFront());
  EXPECT_FALSE(Areas_().AreaVordergrund->isChecked());
  EXPECT_FALSE(Ini().AreasVordergrund(true));
}

TEST_F(AreaFormTest, ActivationAppliesTheStoredLookAndStayInFront) {
  MainIni ini = Ini();
  ASSERT_TRUE(ini.SetAreasHintergrund(ColorGreen).Ok());
  ASSERT_TRUE(ini.SetAreasFont({ColorWhite, "Courier New", 13}).Ok());
  ASSERT_TRUE(ini.SetAreasVordergrund(true).Ok());
  StartProgram(false);
  // Nothing has been stored about the visibility yet, so the true further down comes from
  // FormActivate.
  EXPECT_FALSE(Ini().AreaVisible());
  // Called directly, so the test does not depend on the window system activating the window.
  Areas_().FormActivate();
  EXPECT_EQ(Areas_().OutlineColor(), ColorGreen);
  EXPECT_EQ(Areas_().OutlineFont(), (FontSpec{"Courier New", 13, ColorWhite}));
  EXPECT_TRUE(Areas_().AreaVordergrund->isChecked());
  // The mark and the window style are checked apart, as they are set by separate calls.
  EXPECT_TRUE(Areas_().StaysInFront());
  EXPECT_TRUE(Ini().AreaVisible());
  // Closing by the user: hidden, and not shown at the next start.
  Areas_().show();
  // close() goes through FormClose, which stores that the window is not to be shown next time.
  Areas_().close();
  EXPECT_FALSE(Areas_().isVisible());
  EXPECT_FALSE(Ini().AreaVisible());
}

TEST_F(AreaFormTest, TheEndStoresGeometryAndTheSelectedEntry) {
  MakeAreas(3);
  StartProgram(false);
  Areas_().SelectPosition(2);
  Areas_().AreaOutlineDblClick();
  // A single click on entry 3 while area 2 is open.
  Areas_().AreaOutline->setCurrentRow(2);
  // Moved and resized just before the end, because the geometry is stored only when the form is
  // destroyed.
  Areas_().move(7, 8);
  Areas_().resize(222, 333);
  EndProgram();
  // The selected entry wins over the open area: 2 was opened, yet 3 is stored and opened by the
  // next start.
  EXPECT_EQ(Ini().AktiveArea(), 3);
  EXPECT_EQ(Ini().AreaGeometry({}), (WindowGeometry{7, 8, 222, 333}));
  StartProgram(false);
  EXPECT_EQ(Program().ActiveAreaNumber(), 3);
}

TEST_F(AreaFormTest, ContextMenuShortcutsWorkAsKeys) {
  MakeAreas(2);
  StartProgram(false);
  QStringList texts;
  // A shortcut stands behind a tab in the text; the separator appears as an empty text, and the
  // two entries without a key have no tab.
  for (QAction* a : Areas_().AreaPopup->actions()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"Einstellungen der Area\tStrg+E", "Neue Area\tEinfg",
                                QString::fromUtf8("Area löschen\tEntf"), "Hintergrund ...\tStrg+H",
                                "Schriftart ...\tStrg+S", "Immer im Vordergrund\tStrg+V", "",
                                QString::fromUtf8("Areas importieren …"), "Aufholen",
                                "Neu einlesen\tF5"}));
  // Shortcuts reach only the active window, so it is activated again after each settings dialog.
  Activate(&Areas_());
  Areas_().AreaOutline->setFocus();
  ASSERT_TRUE(Areas_().isActiveWindow());
  PressKey(&Areas_(), Qt::Key_E, Qt::ControlModifier);
  // The counts of dialogs add up over the test: 1 after the settings, 2 after the new area.
  EXPECT_EQ(Ui.Count(ShownDialog::Modal), 1);
  EXPECT_EQ(Program().AreaKonfigForm->Tag(), 1);
  Activate(&Areas_());
  PressKey(&Areas_(), Qt::Key_Insert);
  EXPECT_EQ(Ui.Count(ShownDialog::Modal), 2);
  EXPECT_EQ(Program().AreaKonfigForm->Tag(), 0);
  Activate(&Areas_());
  PressKey(&Areas_(), Qt::Key_Delete);
  EXPECT_EQ(Ui.Last(ShownDialog::Message)->Text, QString::fromUtf8("Area wirklich löschen ?"));
  PressKey(&Areas_(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(Ui.Count(ShownDialog::Color), 1);
  PressKey(&Areas_(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Ui.Count(ShownDialog::Font), 1);
  PressKey(&Areas_(), Qt::Key_V, Qt::ControlModifier);
  // The key lets Qt toggle the mark before the handler runs; the handler takes the mark back and
  // decides by the window style.
  EXPECT_TRUE(Areas_().StaysInFront());
  EXPECT_TRUE(Ini().AreasVordergrund(false));
}

namespace {

// Deleting areas while one is open: four *.MSG areas A1 .. A4 holding one
// message each ("In A1" ...), A3 a netmail area, the others echomail; A3
// is open.
class AreaDeletionTest : public ReaderTest {
 protected:
  // The number of A3, lying in the middle so that areas can be deleted both before and behind it.
  static constexpr int kOpen = 3;

  void SetUp() override { ASSERT_TRUE(Ini().SetUserName("Max Mustermann").Ok()); }

  void StartOnA3() {
    for (int i = 1; i <= 4; ++i) {
      const std::string name = "A" + std::to_string(i);
      // Kind 0 makes only A3 netmail, so a kind mixed up with that of a neighbour would show.
      AddFidoArea(name, i == kOpen ? 0 : 1);
      SampleMessage m;
      m.Subject = "In " + name;
      // Each base is new, so its message must get number 1.
      ASSERT_EQ(PostSample(FidoId(name), m), 1);
    }
    StartProgram();
    OpenArea(kOpen);
    // Makes sure that the message of A3 is on screen before a test deletes anything.
    ASSERT_EQ(Main().SubjektLabel->text(), "In A3");
  }
  // Each case on a fresh profile.
  void Restart() {
    // The end of the program writes settings, so it must come before the files are removed;
    // otherwise the old profile would partly return.
    EndProgram();
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path())) {
      std::filesystem::remove_all(entry.path());
    }
    // The user name from SetUp was removed with the other files and has to be stored again.
    ASSERT_TRUE(Ini().SetUserName("Max Mustermann").Ok());
  }
  void Delete(int k) {
    ASSERT_TRUE(Program().AreaForm->SelectPosition(k));
    // The Yes is queued first, because AreaEraseClick asks before it deletes.
    Ui.AnswerMessage(mrYes);
    Program().AreaForm->AreaEraseClick();
  }
  // The subjects of the messages of A1 .. A4, as read from the bases.
  std::vector<std::vector<std::string>> Subjects() const {
    std::vector<std::vector<std::string>> areas;
    for (int i = 1; i <= 4; ++i) {
      // A fresh base object for each area, so the result shows the files and not what the program
      // holds in memory.
      std::unique_ptr<TMsgBase> base = CreateMsgBase('F');
      base->AssignPath(Dir.File("A" + std::to_string(i)));
      EXPECT_EQ(base->OpenBase(), 0);
      std::vector<std::string> subjects;
      // Starts at message 1 and follows the base to its end; an emptied base gives an empty list.
      for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
        base->ReadHeader();
        subjects.push_back(base->GetSubject());
      }
      base->CloseBase();
      areas.push_back(subjects);
    }
    return areas;
  }
  static std::vector<std::vector<std::string>> Original() {
    return {{"In A1"}, {"In A2"}, {"In A3"}, {"In A4"}};
  }
  // Deletes the shown message and saves a new one.
  void DeleteAndSave() {
    Ui.AnswerMessage(mrYes);
    Main().DeleteMailClick();
    // Writing begins after the deletion and uses whichever area the program takes for the open
    // one; that is what the callers check.
    Main().WriteMailClick();
    Main().AnNameEdit->setText("Erika Muster");
    Main().SubjektEdit->setText("Neu");
    Main().Memo1->setPlainText("Text");
    Main().MailOKClick();
  }
};

}  // namespace

TEST_F(AreaDeletionTest, TheOpenAreaStaysTheSameAreaUnderItsNewNumber) {
  struct Case {
    // Deleting 1 or 2 moves A3 from 3 to 2, while deleting 4 leaves it at 3.
    int deleted;
    int number;  // of A3 afterwards
  } cases[] = {{1, 2}, {2, 2}, {4, 3}};
  for (const Case& c : cases) {
    // Puts the deleted number into the message of a failed check, as the three cases share the
    // same lines.
    SCOPED_TRACE(c.deleted);
    Restart();
    StartOnA3();
    Delete(c.deleted);
    EXPECT_EQ(Program().ActiveAreaNumber(), c.number);
    // The identifier must stay the same while the number changes; together they show that the
    // program followed the area and not the position.
    EXPECT_EQ(Program().ActiveAreaId(), FidoId("A3"));
    EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::Netmail);
    EXPECT_EQ(Ini().AktiveArea(), c.number);
    EXPECT_EQ(Areas().Name(c.number), "A3");
    // The windows still show A3.
    EXPECT_EQ(Main().Panel4->Caption(), "A3");
    EXPECT_EQ(List().windowTitle(), "Nachrichten-Liste (A3)");
    EXPECT_EQ(Main().SubjektLabel->text(), "In A3");
    EXPECT_EQ(Program().AreaForm->SelectedPosition(), c.number);

    // Delete and Save act on A3.
    ShowLine(1);
    ASSERT_EQ(Main().SubjektLabel->text(), "In A3");
    DeleteAndSave();
    EXPECT_FALSE(Main().InEditMode());
    std::vector<std::vector<std::string>> expected = Original();
    // Index 2 is A3, whatever its number now: its one message was deleted and the new one saved,
    // and the other three bases are untouched.
    expected[2] = {"Neu"};
    EXPECT_EQ(Subjects(), expected);

    // The end stores A3's new number.
    EndProgram();
    // The end stores the selected entry, so this also proves that the deletion left A3 selected.
    EXPECT_EQ(Ini().AktiveArea(), c.number);
  }
}

TEST_F(AreaDeletionTest, DeletingTheOpenAreaClosesIt) {
  StartOnA3();
  Delete(kOpen);
  // Not 3, which is now the number of the former A4; keeping it would open a different area
  // without the user's asking.
  EXPECT_EQ(Program().ActiveAreaNumber(), 0);
  EXPECT_EQ(Program().ActiveAreaId(), "");
  EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::None);
  EXPECT_EQ(Ini().AktiveArea(), 0);
  // The windows are cleared.
  EXPECT_EQ(Main().Panel4->Caption(), "");
  EXPECT_EQ(List().windowTitle(), "Nachrichten-Liste ()");
  EXPECT_EQ(List().Count(), 0);
  for (QLabel* label : {Main().VonNameLabel, Main().AnNameLabel, Main().SubjektLabel,
                        Main().VonAdressLabel, Main().AnAdressLabel, Main().VonZeitLabel}) {
    EXPECT_EQ(label->text(), "") << label->objectName().toStdString();
  }
  EXPECT_EQ(Main().NumPanel->Caption(), "");
  EXPECT_EQ(BufferLines(Main().Memo1), QStringList());
  EXPECT_EQ(Main().CurrentMsgNumber(), 0);

  // Delete touches no base; Save finds no area and stores nothing.
  Ui.Shown.clear();
  // The boxes shown so far were cleared, so the message read next belongs to this call.
  DeleteAndSave();
  // Nothing follows the colon, because the identifier is empty and so has no type letter.
  EXPECT_EQ(Ui.Messages().back().Text, "Falsche Message Base: ");
  EXPECT_EQ(Subjects(), Original());
}

TEST_F(AreaDeletionTest, AFailedDeletionKeepsTheOpenArea) {
  StartOnA3();
  FaultInjectingFileSystem fs;
  // Put in place after the start, so the preparations write undisturbed. It is declared after fs
  // and therefore ends before it.
  ScopedFileSystem scoped(&fs);
  fs.FailAt(1, 5, FsOp::Replace);
  Delete(1);
  EXPECT_EQ(Ui.Messages().back().Text,
            QString::fromStdString("Kann nicht nach " + Areas().Path() + " schreiben"));
  // Neither the file nor the open area has changed: four areas, and A3 still under number 3.
  EXPECT_EQ(Areas().AnzahlAreas(), 4);
  EXPECT_EQ(Program().ActiveAreaNumber(), kOpen);
  EXPECT_EQ(Program().ActiveAreaId(), FidoId("A3"));
  EXPECT_EQ(Ini().AktiveArea(), kOpen);
}

TEST_F(AreaDeletionTest, AnEntryWithoutKeysOpensNoAreaAndShowsNothingOfTheOneBefore) {
  StartOnA3();
  // Area 2 keeps its place in the count but has no keys left, while A3 is still open and shown.
  ASSERT_TRUE(Areas().EraseArea(2).Ok());
  OpenArea(2);
  // The entry can be opened by its number, but identifier and kind stay empty; the windows must
  // then drop the message of A3.
  EXPECT_EQ(Program().ActiveAreaNumber(), 2);
  EXPECT_EQ(Program().ActiveAreaId(), "");
  EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::None);
  EXPECT_EQ(Main().SubjektLabel->text(), "");
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(Main().CurrentMsgNumber(), 0);
}
