/*
 * Takes the program object from its construction to its end, with configuration files in a scratch
 * directory and dialogs answered by a script. The small tests build the program alone and call the
 * question about a lone area file directly; the larger ones go through the start and compare
 * windows, titles and the creation log. Answers are queued before the call that asks, and the
 * boxes shown are read back afterwards.
 */
#include "reader/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <gtest/gtest.h>

#include "reader/areaform.h"
#include "msgbase/core/testdir.h"
#include "platform/widgets.h"
#include "reader/infobox.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/uitestfixture.h"

namespace {

class ProgramTest : public UiTest {};

const QString kQuestion = QString::fromUtf8(
    "VARNEL.INI ist nicht vorhanden, wollen Sie auch\rdie Areas in AREAS.VNL löschen (empfohlen) ?");

}  // namespace

TEST_F(ProgramTest, PathsFollowTheProgramDirectory) {
  TProgram& program = NewProgram();
  EXPECT_EQ(program.ProgramDir, Dir.Path() + "/");
  EXPECT_EQ(program.IniPath, Dir.Path() + "/VARNEL.INI");
  EXPECT_EQ(program.AreaFilePath, Dir.Path() + "/AREAS.VNL");
}

// Of the four combinations one leads to the question: area file present, VARNEL.INI absent. Each
// row has its own directory, dialogs and program, so nothing carries over from the row before.
TEST_F(ProgramTest, AsksAboutALoneAreaFileOnly) {
  struct Case {
    bool ini, areas;
    bool asked;
  } cases[] = {{false, false, false}, {true, false, false}, {true, true, false}, {false, true, true}};
  for (const Case& c : cases) {
    TestDir dir;
    // Written in lower case although IniPath ends in VARNEL.INI: on a case-sensitive file system
    // the third row stays without a question only if the name is found regardless of case.
    if (c.ini) WriteWholeFile(dir.File("varnel.ini"), "[User]\nName=x\n");
    if (c.areas) WriteWholeFile(dir.File("AREAS.VNL"), "[Areas]\nAnzahl_Areas=0\n");
    ScriptedUiServices ui;
    TProgram program(ui, dir.Path());
    EXPECT_EQ(program.CheckLoneAreaFile(), c.asked) << c.ini << c.areas;
    EXPECT_EQ(ui.Count(ShownDialog::Message), c.asked ? 1 : 0);
    // Unanswered means No: the area file stays.
    EXPECT_EQ(PathExists(dir.File("AREAS.VNL")), c.areas);
  }
}

TEST_F(ProgramTest, YesDeletesTheAreaFileNoKeepsIt) {
  WriteWholeFile(Dir.File("AREAS.VNL"), "[Areas]\nAnzahl_Areas=1\n");
  TProgram& program = NewProgram();
  // No comes first because it leaves the file in place: the same program can then ask again, and
  // the second call gets the Yes.
  Ui.AnswerMessage(mrNo);
  EXPECT_TRUE(program.CheckLoneAreaFile());
  EXPECT_TRUE(PathExists(Dir.File("AREAS.VNL")));
  Ui.AnswerMessage(mrYes);
  EXPECT_TRUE(program.CheckLoneAreaFile());
  EXPECT_FALSE(PathExists(Dir.File("AREAS.VNL")));
  for (const ShownDialog& box : Ui.Messages()) {
    EXPECT_EQ(box.Title, "VARNEL");
    EXPECT_EQ(box.Text, kQuestion);
    EXPECT_EQ(box.Buttons, MsgButtons::YesNo);
    // No owner: the question comes before CreateWindows has made a window it could belong to.
    EXPECT_FALSE(box.HasOwner);
  }
}

TEST_F(ProgramTest, CreatesTheWindowsInOrderWithTheSplashValues) {
  TProgram& program = StartProgram(false);
  const std::vector<std::pair<std::string, int>> order = {
      {"TMainForm", -1},   {"TSuchForm", 15},    {"TInfoBox", 20},        {"TAttributForm", 30},
      {"TNBForm", 40},     {"TAreaForm", 70},    {"TMessageForm", 85},    {"TAreaKonfigForm", 90}};
  EXPECT_EQ(program.CreationLog, order);
  // 27 values: the steps 1 to 10, one after each window except the main window (-1 in the log
  // above), then the steps 91 to 100.
  std::vector<int> values;
  for (int v = 1; v <= 10; ++v) values.push_back(v);
  for (int v : {15, 20, 30, 40, 70, 85, 90}) values.push_back(v);
  for (int v = 91; v <= 100; ++v) values.push_back(v);
  EXPECT_EQ(program.SplashValues, values);

  EXPECT_EQ(program.ApplicationTitle, "Varnel Beta-Release");
  EXPECT_EQ(Main().windowTitle(), "Varnel");
  EXPECT_EQ(program.InfoBox->windowTitle(), QString::fromUtf8("Information über Varnel"));
  EXPECT_EQ(program.InfoBox->ProductName->text(), "Varnel");
  EXPECT_EQ(program.InfoBox->Version->text(), "Version 0.35-beta");
  EXPECT_EQ(program.InfoBox->ProgName->text(), "VARNEL");
  // isVisibleTo leaves aside whether the box itself is on screen; plain isVisible would be false
  // for the labels of a closed window in either case.
  EXPECT_FALSE(program.InfoBox->ProgName->isVisibleTo(program.InfoBox));
  EXPECT_EQ(program.Ui.HelpFile(), "VARNEL.HLP");
}

TEST_F(ProgramTest, TheMessageListGetsTheActiveAreasNameAlthoughItIsCreatedLater) {
  AddArea("Netmail", "*.MSG", "F/fido/net", 0);
  AddArea("Fido.Ger", "Squish", "S/fido/ger", 1);
  // Area 2 is Fido.Ger, the second one added. It is opened before the message list exists, so a
  // list that merely waited for activeAreaChanged would miss the name.
  ASSERT_TRUE(Ini().SetAktiveArea(2).Ok());
  TProgram& program = StartProgram(false);
  EXPECT_EQ(program.MessageForm->windowTitle(), "Nachrichten-Liste (Fido.Ger)");
  EXPECT_EQ(Main().Panel4->Caption(), "Fido.Ger");
  EXPECT_EQ(program.ActiveAreaNumber(), 2);
  EXPECT_EQ(program.ActiveAreaId(), "S/fido/ger");
  // The stored area is opened at start with its kind.
  EXPECT_EQ(program.ActiveAreaKind(), AreaKind::Echomail);
}

TEST_F(ProgramTest, WithoutAnyFileEverythingStartsFromItsDesignValues) {
  TProgram& program = StartProgram(false);
  EXPECT_TRUE(program.FHelp);
  EXPECT_EQ(program.ActiveAreaNumber(), 0);
  EXPECT_EQ(program.MessageForm->windowTitle(), "Nachrichten-Liste ()");
  EXPECT_EQ(Main().pos(), QPoint(31, 122));
  EXPECT_EQ(Main().size(), QSize(811, 485));
  EXPECT_EQ(program.AreaForm->pos(), QPoint(446, 0));
  EXPECT_EQ(program.AreaForm->size(), QSize(361, 452));
  EXPECT_FALSE(program.AreaForm->isVisible());
  EXPECT_EQ(Ui.Count(ShownDialog::Message), 0);
}

TEST_F(ProgramTest, TheEndWritesTheGeometryOfTheWindows) {
  StartProgram();
  Main().move(10, 20);
  Main().resize(700, 400);
  // A place off the screen. The end stores it unchanged; the correction belongs to the next start,
  // which moves the window and keeps its 300 by 200.
  Program().AreaForm->move(-50, 5000);
  Program().AreaForm->resize(300, 200);
  EndProgram();
  EXPECT_EQ(Ini().MainGeometry({}), (WindowGeometry{10, 20, 700, 400}));
  EXPECT_EQ(Ini().AreaGeometry({}), (WindowGeometry{-50, 5000, 300, 200}));
  // The next start uses them as they are, unless they lie off the screen:
  // then the window comes back onto it, at its size.
  StartProgram(false);
  EXPECT_EQ(Main().pos(), QPoint(10, 20));
  EXPECT_NE(Program().AreaForm->pos(), QPoint(-50, 5000));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(
      QRect(Program().AreaForm->pos(), Program().AreaForm->size())));
  EXPECT_EQ(Program().AreaForm->size(), QSize(300, 200));
}

TEST_F(ProgramTest, AnEmptyProfileShowsHowToBeginAndComposesNothing) {
  StartProgram();
  QLabel* hint = Program().AreaForm->EmptyHint;
  EXPECT_TRUE(hint->isVisibleTo(Program().AreaForm));
  EXPECT_EQ(hint->text(), QString::fromUtf8("Noch keine Areas – Neue Area oder Areas importieren …"));
  // Writing without an area says so, and nothing is composed.
  for (void (TMainForm::*start)() : {&TMainForm::WriteMailClick, &TMainForm::ReplyMailClick}) {
    // Emptied in each round, so that the single box counted below belongs to this command.
    Ui.Shown.clear();
    (Main().*start)();
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0].Text,
              QString::fromUtf8("Es ist keine Area geöffnet. Öffnen Sie zuerst eine Area in der "
                                "Area-Liste (F3)."));
    EXPECT_FALSE(Main().InEditMode());
  }
  // With an area the hint goes.
  AddArea("Netmail", "*.MSG", "F" + Dir.File("net"), 0);
  // The area went straight into the area file, so the list is filled again before the hint is
  // looked at.
  Program().AreaForm->FillAreaOutline();
  EXPECT_FALSE(hint->isVisibleTo(Program().AreaForm));
}
