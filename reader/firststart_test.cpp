// The first-start offer: its window, the chosen way, the demo areas.
#include "reader/firststart.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "config/catalogue.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/testdir.h"
#include "platform/scripteduiservices.h"
#include "reader/importform.h"
#include "reader/startfixture.h"

namespace {

class FirstStartTest : public StartTest {};

// Clicks the button of a choice (-1: "Leer beginnen") in the offer's window.
ScriptedUiServices::ModalAction Click(int choice) {
  // The action runs later, when the window is up, so the index is captured by value. Casting to a
  // reference throws if another dialog appears, which fails the test.
  return [choice](QDialog& dialog) {
    auto& form = dynamic_cast<TFirstStartForm&>(dialog);
    (choice < 0 ? form.EmptyButton : form.ChoiceButtons.at(static_cast<size_t>(choice)))->click();
  };
}

// Builds a choice that only notes that it ran. The caption is noted before the result is returned,
// so a failing choice leaves its trace too; the vector must outlive the choice, which keeps just
// the pointer.
FirstStartChoice Recording(const QString& caption, std::vector<QString>* ran, bool works = true) {
  return {caption, "", [caption, ran, works](UiServices&) {
            ran->push_back(caption);
            return works;
          }};
}

TEST_F(FirstStartTest, TheWindowHasAButtonPerWayAndOneForNothing) {
  FirstStartOffer offer;
  std::vector<QString> ran;
  offer.AddChoice(Recording("&Eins", &ran));
  offer.AddChoice(Recording("&Zwei", &ran));
  // The buttons exist as soon as the form is constructed, so it is examined without being run.
  TFirstStartForm form("/home/u/.config/varnel/", offer.Choices());
  ASSERT_EQ(form.ChoiceButtons.size(), 2u);
  EXPECT_EQ(form.ChoiceButtons[0]->text(), "&Eins");
  EXPECT_EQ(form.ChoiceButtons[1]->text(), "&Zwei");
  EXPECT_EQ(form.EmptyButton->text(), "&Leer beginnen");
  // The first way offered is the one Enter takes.
  EXPECT_TRUE(form.ChoiceButtons[0]->isDefault());
  EXPECT_TRUE(form.Question->text().contains("/home/u/.config/varnel/"));
  EXPECT_EQ(form.Chosen(), -1);
}

TEST_F(FirstStartTest, OnlyTheChosenWayRuns) {
  struct Case {
    // Clicking the button for nothing (-1) and closing the window (none) are separate cases that
    // must end alike: result -1 and no choice run.
    std::optional<int> click;  // none: the window is closed
    bool works;
    int result;
    std::vector<QString> ran;
  } cases[] = {
      {1, true, 1, {"&Zwei"}}, {0, true, 0, {"&Eins"}},      {0, false, -1, {"&Eins"}},
      {-1, true, -1, {}},      {std::nullopt, true, -1, {}},
  };
  for (const Case& c : cases) {
    // New for each row, so that exactly one modal window can be expected below.
    ScriptedUiServices ui;
    std::vector<QString> ran;
    FirstStartOffer offer;
    offer.AddChoice(Recording("&Eins", &ran, c.works));
    offer.AddChoice(Recording("&Zwei", &ran, c.works));
    // Queued before Run, which blocks until its window is answered. In the row {0, false} "&Eins"
    // is clicked and does run, yet the result is -1 because it reported failure.
    if (c.click) ui.AnswerModal(Click(*c.click));
    EXPECT_EQ(offer.Run(ui, "/p/"), c.result);
    EXPECT_EQ(ran, c.ran);
    ASSERT_EQ(ui.Count(ShownDialog::Modal), 1);
    EXPECT_EQ(ui.Last(ShownDialog::Modal)->Name, "FirstStartForm");
  }
}

TEST_F(FirstStartTest, AProfileIsEmptyWithoutBothFiles) {
  struct Case {
    const char* file;
    // One of the two files is enough to make the profile not empty. The lower-case name shows that
    // letter case does not matter, and notes.txt that other files do not count.
    bool empty;
  } cases[] = {{nullptr, true}, {"VARNEL.INI", false}, {"areas.vnl", false}, {"notes.txt", true}};
  for (const Case& c : cases) {
    TestDir dir;
    // The content is the same for every file, since only its presence decides.
    if (c.file != nullptr) WriteWholeFile(dir.File(c.file), std::string("[x]\n"));
    // The fallback text is needed because the first row has no file name to stream.
    EXPECT_EQ(IsEmptyProfile(dir.Path() + "/"), c.empty) << (c.file ? c.file : "none");
  }
}

TEST_F(FirstStartTest, TheDemoAreasGoIntoTheProfileAndTheirBasesApart) {
  const std::string profile = Home.File("profil") + "/";
  const std::string bases = Home.File("daten/varnel-demo") + "/";
  FirstStartChoice demo = DemoAreasChoice(profile, bases);
  EXPECT_EQ(demo.Caption, "&Demo-Areas anlegen");
  EXPECT_TRUE(demo.Description.contains(QString::fromStdString(bases)));
  ASSERT_TRUE(demo.Run(Ui));
  // Success is silent: the choice shows no window or message of its own.
  EXPECT_EQ(Ui.Shown.size(), 0u);
  AreaFile areas = AreaFile::InDirectory(profile);
  ASSERT_EQ(areas.AnzahlAreas(), 5);
  // Areas are numbered from 1. rfind with position 0 can match only at the start, so 0 means the
  // path begins with the bases' directory.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(areas.ReadArea(n).PathFile.rfind(bases, 0), 0u) << n;
}

TEST_F(FirstStartTest, ADemoThatCannotBeMadeShowsWhyAndReportsFailure) {
  // An ordinary file stands where a directory would be needed, so the bases cannot be made below
  // it, whatever rights the test runs with.
  WriteWholeFile(Home.File("datei"), std::string("x"));
  FirstStartChoice demo = DemoAreasChoice(Home.File("profil"), Home.File("datei/varnel-demo"));
  EXPECT_FALSE(demo.Run(Ui));
  ASSERT_EQ(Ui.Messages().size(), 1u);
  const ShownDialog error = Ui.Messages()[0];
  EXPECT_EQ(error.Icon, MsgIcon::Error);
  EXPECT_TRUE(
      error.Text.startsWith(QString::fromUtf8("Die Demo-Areas konnten nicht angelegt werden.\n")))
      << error.Text.toStdString();
  EXPECT_TRUE(error.Text.contains(QString::fromStdString(Home.File("datei/varnel-demo"))));
}

TEST_F(FirstStartTest, TheImportBeginsInTheFirstAreaOfTheConfiguration) {
  const std::string profile = Home.File("profil") + "/";
  ASSERT_TRUE(ForceDirectory(profile));
  const std::string config = Home.File("areas.bbs");
  // Of the three lines the first is only a heading, so two areas come out. The entry marked "!" is
  // read back further down with a "J" before its path.
  WriteWholeFile(config, "Musterbox\n$" + Home.File("sq/de.talk") + " DE.TALK\n!" +
                             Home.File("jam/de.test") + " DE.TEST\n");
  FirstStartChoice import = ImportAreasChoice(profile);
  EXPECT_EQ(import.Caption, QString::fromUtf8("Areas &importieren …"));
  // The file dialog cancelled: nothing is made.
  Ui.CancelFile();
  // A cancelled dialog counts as failure and leaves the profile empty, so the same choice can be
  // run again below.
  EXPECT_FALSE(import.Run(Ui));
  EXPECT_TRUE(IsEmptyProfile(profile));

  // Both answers are queued first, because the file dialog and the import window open one after
  // the other inside Run.
  Ui.AnswerFile(QString::fromStdString(config));
  // The button is clicked with the selection left as it opens, and both areas are imported.
  Ui.AnswerModal([](QDialog& dialog) { dynamic_cast<TImportForm&>(dialog).ImportBtn->click(); });
  ASSERT_TRUE(import.Run(Ui));
  EXPECT_TRUE(Ui.Messages().empty());
  const AreaFile areas = AreaFile::InDirectory(profile);
  ASSERT_EQ(areas.AnzahlAreas(), 2);
  EXPECT_EQ(areas.Name(1), "DE.TALK");
  EXPECT_EQ(areas.Full(2), "J" + Home.File("jam/de.test"));
  // VARNEL.INI opens the first, and the next start asks nothing about a
  // lone area file.
  EXPECT_EQ(MainIni::InDirectory(profile).AktiveArea(), 1);
  EXPECT_TRUE(MainIni::InDirectory(profile).Exists());
}

}  // namespace
