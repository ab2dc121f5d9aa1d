// "Areas importieren": the list of what a configuration names (checked,
// unchecked, already there, skipped), the append in one write, the errors,
// the kind chosen by hand, and the command in the area list and the menu.
#include "reader/importform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/fileio.h"
#include "reader/unreadtest.h"

namespace {

// Gives the tests a configuration to import, an area file that overlaps it by one area, and
// readers for what the dialog lists. The tests address rows by position and compare whole columns,
// so the order of the areas in WriteFidoconfig and the expected vectors have to change together.
class ImportTest : public UnreadTest {
 protected:
  // A point's fidoconfig: netmail and two echos to import, one echo the
  // area file has already, a passthrough echo, a bad area.
  std::string WriteFidoconfig() {
    // The paths come from the test directory, so a test can name an expected one with the same
    // Dir.File call. Five areas result, in rows 0 to 4: NETMAIL, DE.TEST, de.alt, DE.PASS, BAD.
    const std::string base = Dir.File("msgbase");
    const std::string text =
        "# hpt\n"
        "address 2:240/5.1\n"
        "netmailarea NETMAIL " +
        base +
        "/netmail -b squish\n"
        "echoarea DE.TEST " +
        base +
        "/de.test -b jam -d \"Test-Echo\" 2:240/1\n"
        "EchoArea de.alt " +
        base +
        "/de.alt -b Squish -$m 200 2:240/1\n"
        "echoarea DE.PASS passthrough 2:240/1\n"
        "badarea BAD " +
        base + "/bad.msg\n";
    WriteWholeFile(Dir.File("fidoconfig"), text);
    return Dir.File("fidoconfig");
  }
  // The area file has one area, on the base DE.ALT names.
  void AreaFileWithDeAlt() { Add("Altes Echo", kFormats[1], "S" + Dir.File("msgbase/de.alt")); }
  // The raw bytes of the file, so a comparison before and after an import also catches a rewrite
  // that changes only order or spacing.
  std::string AreaFileText() {
    const std::vector<uint8_t> bytes = ReadWholeFile(Areas().Path());
    return std::string(bytes.begin(), bytes.end());
  }
  // Read from the widget and not through ListedAreas, so the tests see the texts the user sees.
  static QStringList Column(const TImportForm& form, int column) {
    QStringList texts;
    for (int r = 0; r < form.AreaList->topLevelItemCount(); ++r)
      texts << form.AreaList->topLevelItem(r)->text(column);
    return texts;
  }
  static std::vector<int> Checks(const TImportForm& form) {
    std::vector<int> checks;  // 1 checked, 0 unchecked, -1 no box
    for (int r = 0; r < form.AreaList->topLevelItemCount(); ++r) {
      const QTreeWidgetItem* row = form.AreaList->topLevelItem(r);
      // The flag has to be asked first: checkState reads Qt::Unchecked for a row without a box
      // too. A new QTreeWidgetItem is user checkable by default, so a row counts as -1 only when
      // the form has taken the flag away.
      const bool box = (row->flags() & Qt::ItemIsUserCheckable) != 0;
      checks.push_back(!box ? -1 : row->checkState(0) == Qt::Checked ? 1 : 0);
    }
    return checks;
  }
  std::string Profile() { return Dir.Path() + "/"; }
};

TEST_F(ImportTest, TheDialogListsEveryAreaWithItsStateAndImportsTheCheckedOnesInOneWrite) {
  AreaFileWithDeAlt();
  // Stored before the form is made. It equals the address line of the configuration, and area 2 is
  // expected to carry it below.
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"2:240/5.1", "fidonet"}}).Ok());
  TImportForm form(Ui, Profile());
  ASSERT_TRUE(form.Open(QString::fromStdString(WriteFidoconfig())));
  EXPECT_EQ(form.windowTitle(), "Areas importieren");
  EXPECT_TRUE(form.FileLabel->text().contains("husky fidoconfig"));
  EXPECT_EQ(Column(form, TImportForm::NameColumn),
            QStringList({"NETMAIL", "DE.TEST", "de.alt", "DE.PASS", "BAD"}));
  EXPECT_EQ(Column(form, TImportForm::KindColumn),
            QStringList({"Netmail", "Echomail", "Echomail", "Echomail", "nur lesen"}));
  EXPECT_EQ(Column(form, TImportForm::FormatColumn),
            QStringList({"Squish", "Jam", "Squish", "Passthrough", "*.MSG"}));
  EXPECT_EQ(Column(form, TImportForm::PathColumn)[1],
            QString::fromStdString(Dir.File("msgbase/de.test")));
  EXPECT_EQ(Column(form, TImportForm::DescriptionColumn)[1], "Test-Echo");
  const QStringList notes = Column(form, TImportForm::NoteColumn);
  EXPECT_EQ(notes[0], "");
  // Area 1 is called "Altes Echo", not de.alt, so the match must go by the message base and not by
  // the name.
  EXPECT_EQ(notes[2], "schon vorhanden (Area 1)");
  EXPECT_EQ(notes[3], QString::fromUtf8("übersprungen: Passthrough-Area (ohne Message-Base)"));
  // New areas start checked, the one already there unchecked, and the passthrough echo has no box.
  // That gives the 3 selected, 1 present and 1 skipped of 5 in the summary.
  EXPECT_EQ(Checks(form), (std::vector<int>{1, 1, 0, -1, 1}));
  EXPECT_EQ(
      form.Summary->text(),
      QString::fromUtf8("5 Areas gefunden, 3 ausgewählt, 1 schon vorhanden, 1 übersprungen."));

  // The user leaves out the netmail area.
  form.AreaList->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  // A change of one box must reach the summary at once: 3 less the netmail area leaves 2.
  EXPECT_TRUE(form.Summary->text().contains("2 ausgewählt"));
  const std::string before = AreaFileText();
  {
    // The counting file system is in place only for the click and gone before the area file is
    // read back. One Replace for two areas shows that they are not written one by one.
    FaultInjectingFileSystem counting;
    ScopedFileSystem use(&counting);
    form.ImportBtn->click();
    EXPECT_EQ(counting.Count(FsOp::Replace), 1);
  }
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(form.Imported(), 2);
  // The old area keeps number 1, so the first imported one is 2 and the file ends with 3 areas.
  EXPECT_EQ(form.FirstNumber(), 2);
  const AreaFile areas = Areas();
  ASSERT_EQ(areas.AnzahlAreas(), 3);
  EXPECT_EQ(areas.Name(1), "Altes Echo");
  // What stood ahead of the first section must come through unchanged. With its search limited to
  // position 0, rfind gives 0 only when the new text starts with the old head.
  EXPECT_EQ(AreaFileText().rfind(before.substr(0, before.find("[Area1]")), 0), 0u);
  // DE.TEST has a description, which becomes the area's name; BAD has none and keeps its tag. In
  // Full the letter of the format stands before the path, J for Jam as S for Squish in
  // AreaFileWithDeAlt.
  const AreaRecord test = areas.ReadArea(2);
  EXPECT_EQ(test.Name, "Test-Echo");
  EXPECT_EQ(test.BaseType, "Jam");
  EXPECT_EQ(test.Kind, kAreaKindEchomail);
  EXPECT_EQ(test.Full, "J" + Dir.File("msgbase/de.test"));
  EXPECT_EQ(test.Adresse, "2:240/5.1");
  // BAD follows DE.TEST directly: rows left unchecked or without a box use up no area number.
  const AreaRecord bad = areas.ReadArea(3);
  EXPECT_EQ(bad.Name, "BAD");
  EXPECT_EQ(bad.Kind, kAreaKindReadOnly);
}

TEST_F(ImportTest, AllAndNoneCheckWhatCanBeImportedAndNothingCheckedImportsNothing) {
  AreaFileWithDeAlt();
  TImportForm form(Ui, Profile());
  ASSERT_TRUE(form.Open(QString::fromStdString(WriteFidoconfig())));
  form.AllBtn->click();
  // Row 2 goes from 0 to 1, so an area already there can still be chosen on purpose; the
  // passthrough row gets no box even now.
  EXPECT_EQ(Checks(form), (std::vector<int>{1, 1, 1, -1, 1}));
  form.NoneBtn->click();
  EXPECT_EQ(Checks(form), (std::vector<int>{0, 0, 0, -1, 0}));
  EXPECT_FALSE(form.ImportBtn->isEnabled());
  const std::string before = AreaFileText();
  // The handler is called directly because click() does nothing on a disabled button. This shows
  // that the handler itself writes nothing when no area is checked.
  form.ImportBtnClick();
  EXPECT_EQ(AreaFileText(), before);
  EXPECT_EQ(form.Imported(), 0);
}

TEST_F(ImportTest, AFileThatCannotBeReadOrParsedNamesFileAndLineAndWritesNothing) {
  AreaFileWithDeAlt();
  const std::string before = AreaFileText();
  WriteWholeFile(Dir.File("kaputt"), std::string("address 2:240/5.1\n"
                                                 "echoarea DE.TEST /m/de.test -b jam\n"
                                                 "echoarea DE.X /m/de.x -b jam -d \"offen\n"));
  // A missing file has no line to name, so for it only the path is looked for in the message.
  struct Case {
    std::string file;
    QString error;
  } cases[] = {
      {Dir.File("kaputt"), "kaputt, Zeile 3: "},
      {Dir.File("fehlt"), QString::fromStdString(Dir.File("fehlt"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Emptied for each case, so that the one message and the missing import dialog are counted for
    // this file alone.
    Ui.Shown.clear();
    Ui.AnswerFile(QString::fromStdString(c.file));
    EXPECT_FALSE(RunAreaImport(Ui, nullptr, Profile()));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0].Icon, MsgIcon::Error);
    EXPECT_TRUE(Ui.Messages()[0].Text.contains(c.error)) << Ui.Messages()[0].Text.toStdString();
    EXPECT_EQ(Ui.Count(ShownDialog::Modal), 0);
    EXPECT_EQ(AreaFileText(), before);
  }
  // Cancelling the file dialog does nothing at all.
  Ui.Shown.clear();
  Ui.CancelFile();
  EXPECT_FALSE(RunAreaImport(Ui, nullptr, Profile()));
  EXPECT_EQ(Ui.Count(ShownDialog::OpenFile), 1);
  // The file dialog is the only thing shown: no message and no import dialog follow a cancel.
  EXPECT_EQ(Ui.Shown.size(), 1u);
}

TEST_F(ImportTest, AFailedWriteSaysSoKeepsTheDialogOpenAndTheAreaFileAsItWas) {
  AreaFileWithDeAlt();
  const std::string before = AreaFileText();
  TImportForm form(Ui, Profile());
  ASSERT_TRUE(form.Open(QString::fromStdString(WriteFidoconfig())));
  {
    FaultInjectingFileSystem fs;
    ScopedFileSystem use(&fs);
    // The failure is set on the replace, the step an import does once for all its areas. The old
    // area file must then still be there byte for byte.
    fs.FailAt(1, 5, FsOp::Replace);
    form.ImportBtnClick();
  }
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text,
            QString::fromStdString("Kann nicht nach " + Areas().Path() +
                                   " schreiben\nEs wurde nichts importiert."));
  EXPECT_EQ(form.Imported(), 0);
  EXPECT_EQ(AreaFileText(), before);
}

TEST_F(ImportTest, AKindTheContentDoesNotShowIsChosenByHand) {
  // A file of one line (an AREAS.BBS with its origin only) shows no kind.
  WriteWholeFile(Dir.File("liste"), std::string("Musterbox, Musterstadt\n"));
  TImportForm form(Ui, Profile());
  ASSERT_TRUE(form.Open(QString::fromStdString(Dir.File("liste"))));
  // An unknown kind is no error: Open gives true without a message, and the form waits with an
  // empty list and the button off.
  EXPECT_TRUE(Ui.Messages().empty());
  EXPECT_TRUE(form.FileLabel->text().contains("nicht zu erkennen"));
  EXPECT_EQ(form.AreaList->topLevelItemCount(), 0);
  EXPECT_FALSE(form.ImportBtn->isEnabled());
  // Chosen as AREAS.BBS, the file is read as one.
  WriteWholeFile(Dir.File("liste"), std::string("Musterbox, Musterstadt\n$" +
                                                Dir.File("sq/de.talk") + " DE.TALK 2:240/1\n"));
  // Index 0 goes by the content, so 2 is the second of the three kinds. The change must read the
  // file from disk again, since DE.TALK was added to it only after Open.
  form.KindBox->setCurrentIndex(2);
  EXPECT_TRUE(form.FileLabel->text().contains("AREAS.BBS"));
  EXPECT_EQ(Column(form, TImportForm::NameColumn), QStringList({"DE.TALK"}));
  EXPECT_TRUE(form.ImportBtn->isEnabled());
}

TEST_F(ImportTest, TheAreaListImportsOpensTheFirstWhenNoneIsOpenAndCountsThem) {
  const std::string config = WriteFidoconfig();
  // The bases exist, with mail in one of them.
  ASSERT_TRUE(ForceDirectory(Dir.File("msgbase")));
  Post("J" + Dir.File("msgbase/de.test"), 2);
  StartProgram();
  Ui.AnswerFile(QString::fromStdString(config));
  // The answer is set before the command is triggered, because the dialog runs inside trigger().
  // The cast holds as long as the import form is the one modal dialog the command opens, which the
  // count below checks.
  Ui.AnswerModal([](QDialog& d) {
    auto& form = static_cast<TImportForm&>(d);
    form.AreaList->topLevelItem(4)->setCheckState(0, Qt::Unchecked);  // not BAD
    form.ImportBtn->click();
  });
  Main().Importieren1->trigger();
  ASSERT_EQ(Ui.Count(ShownDialog::Modal), 1);
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Name, "ImportForm");
  // The counts have to be in before entry 2 is compared; it shows the two messages posted to the
  // base of DE.TEST.
  ASSERT_TRUE(WaitForCounts());
  ASSERT_EQ(Program().AreaForm->Count(), 3);
  EXPECT_EQ(Entry(2), "Test-Echo   2/2");
  EXPECT_TRUE(Bold(2));
  // Nothing was open: the first imported area is.
  EXPECT_EQ(Program().ActiveAreaNumber(), 1);
  EXPECT_EQ(Program().ActiveAreaName(), "NETMAIL");
  // Imported again, all of them are there already.
  Ui.AnswerFile(QString::fromStdString(config));
  Ui.AnswerModal([](QDialog& d) {
    auto& form = static_cast<TImportForm&>(d);
    // The first three are areas 1 to 3 by now and start unchecked. BAD was left out the first
    // time, so it is still new and starts checked.
    EXPECT_EQ(Checks(form), (std::vector<int>{0, 0, 0, -1, 1}));
    EXPECT_EQ(form.AreaList->topLevelItem(1)->text(TImportForm::NoteColumn),
              "schon vorhanden (Area 2)");
  });
  Program().AreaForm->AreaImport->trigger();
  // The answer above clicks no button, so BAD stays out in spite of its check mark and the open
  // area does not change.
  EXPECT_EQ(Program().AreaForm->Count(), 3);
  EXPECT_EQ(Program().ActiveAreaNumber(), 1);
}

TEST_F(ImportTest, AnImportKeepsTheOpenAreaOpenAndSelected) {
  const std::string open = Id('F', "offen");
  Post(open, 1);
  // Makes the area just added the open one before the program starts, so the import meets a
  // program with an open area.
  ASSERT_TRUE(Ini().SetAktiveArea(Add("Offen", kFormats[0], open)).Ok());
  StartProgram();
  Ui.AnswerFile(QString::fromStdString(WriteFidoconfig()));
  Ui.AnswerModal([](QDialog& d) { static_cast<TImportForm&>(d).ImportBtn->click(); });
  Program().AreaForm->AreaImportClick();
  // The open area and the four checked from the start (NETMAIL, DE.TEST, de.alt, BAD) make 5;
  // DE.PASS is left out.
  EXPECT_EQ(Program().AreaForm->Count(), 5);
  EXPECT_EQ(Program().ActiveAreaNumber(), 1);
  // The end of the program stores the selected entry as the open area.
  EXPECT_EQ(Program().AreaForm->SelectedPosition(), 1);
}

}  // namespace
