// The program's start: where the profile lies, that it is made and used,
// the first-start offer, the start sound from the profile or the
// installation.
#include "reader/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <filesystem>

#include "config/catalogue.h"
#include "msgbase/core/filesystem.h"
#include "reader/areaform.h"
#include "reader/firststart.h"
#include "reader/program.h"
#include "reader/readonlyfallback.h"
#include "reader/startfixture.h"

namespace {

class StartupTest : public StartTest {
 protected:
  // Runs the whole start and end; what the program saw while it ran.
  struct Seen {
    int status = -1;
    bool looped = false;
    std::string programDir;
    std::string activeAreaId;
    bool readsReadOnlyBases = false;
  };
  Seen Start(const std::string& profileOption = "") {
    Seen seen;
    seen.status = RunProgram(Ui, {profileOption, BinDir()}, [&seen](TProgram& program) {
      // What the message loop does first: the main window's FormShow.
      QApplication::processEvents();
      seen.looped = true;
      seen.programDir = program.ProgramDir;
      seen.activeAreaId = program.ActiveAreaId();
      seen.readsReadOnlyBases = dynamic_cast<ReadOnlyFallbackFileSystem*>(&Fs()) != nullptr;
      return 0;
    });
    return seen;
  }
  int FirstStartWindows() const {
    int count = 0;
    for (const ShownDialog& d : Ui.Shown) count += d.Name == "FirstStartForm" ? 1 : 0;
    return count;
  }
  std::string UserConfig() const { return Home.File(".config/varnel") + "/"; }
};

// Installed and started with nothing set: ~/.config/varnel is made, asked
// about once, and holds what the program saves.
TEST_F(StartupTest, WithoutAProfileTheUsersConfigDirectoryIsMadeAndUsed) {
  ASSERT_FALSE(std::filesystem::exists(UserConfig()));
  const Seen first = Start();
  EXPECT_EQ(first.status, 0);
  EXPECT_TRUE(first.looped);
  EXPECT_EQ(first.programDir, UserConfig());
  EXPECT_EQ(FirstStartWindows(), 1);
  // Bases that can be read but not written open for reading.
  EXPECT_TRUE(first.readsReadOnlyBases);
  EXPECT_EQ(dynamic_cast<ReadOnlyFallbackFileSystem*>(&Fs()), nullptr);
  // The windows saved their state there at the end, nothing beside the
  // executable, no demo without asking for it.
  EXPECT_TRUE(MainIni::InDirectory(UserConfig()).Exists());
  EXPECT_TRUE(MainIni::InDirectory(UserConfig()).File().ValueExists("Letztes_Beenden", "MainW"));
  EXPECT_TRUE(std::filesystem::is_empty(BinDir()));
  EXPECT_FALSE(std::filesystem::exists(Home.File(".local/share/varnel-demo")));

  // The next start finds the profile and asks nothing.
  const Seen second = Start();
  EXPECT_EQ(second.programDir, UserConfig());
  EXPECT_EQ(FirstStartWindows(), 1);
}

TEST_F(StartupTest, TheFirstStartOffersTheDemoAndAnImport) {
  QStringList offered;
  Ui.AnswerModal([&offered](QDialog& dialog) {
    for (QPushButton* button : dynamic_cast<TFirstStartForm&>(dialog).ChoiceButtons)
      offered << button->text();
  });
  Start();
  EXPECT_EQ(offered,
            QStringList({"&Demo-Areas anlegen", QString::fromUtf8("Areas &importieren …")}));
}

TEST_F(StartupTest, TheDemoOfTheFirstStartIsOpenAtOnce) {
  SetEnv("XDG_DATA_HOME", Home.File("daten"));
  Ui.AnswerModal(
      [](QDialog& dialog) { dynamic_cast<TFirstStartForm&>(dialog).ChoiceButtons.at(0)->click(); });
  const Seen seen = Start();
  EXPECT_EQ(Ui.Messages().size(), 0u);
  AreaFile areas = AreaFile::InDirectory(UserConfig());
  EXPECT_EQ(areas.AnzahlAreas(), 5);
  // The area list opened the demo's first echo area, whose base lies in
  // the data directory.
  EXPECT_NE(seen.activeAreaId.find(Home.File("daten/varnel-demo/")), std::string::npos)
      << seen.activeAreaId;
  EXPECT_TRUE(std::filesystem::exists(Home.File("daten/varnel-demo/squish/demo.sqd")));
}

TEST_F(StartupTest, TheProfileIsFoundByTheFirstRuleThatApplies) {
  struct Case {
    const char* name;
    std::string option, varnelHome;
    bool portable;  // a VARNEL.INI beside the executable
    std::string expected;
  } cases[] = {
      {"option", Home.File("opt"), Home.File("env"), true, Home.File("opt") + "/"},
      {"VARNEL_HOME", "", Home.File("env"), true, Home.File("env") + "/"},
      {"portable", "", "", true, BinDir() + "/"},
      {"user config", "", "", false, Home.File(".config/varnel") + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEnv("VARNEL_HOME", c.varnelHome.empty() ? std::nullopt : std::optional(c.varnelHome));
    const std::string portableIni = BinDir() + "/VARNEL.INI";
    if (c.portable) WriteWholeFile(portableIni, std::string("[User]\nName=P\n"));
    EXPECT_EQ(Start(c.option).programDir, c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    std::filesystem::remove(portableIni);
  }
  // A relative --profile counts from the current directory.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Home.Path());
  const Seen relative = Start("fido/../punkt");
  std::filesystem::current_path(before);
  EXPECT_EQ(relative.programDir, Home.File("punkt") + "/");
}

TEST_F(StartupTest, TheStartSoundComesFromTheProfileElseFromTheInstallation) {
  std::filesystem::create_directories(Install.File("share/varnel"));
  WriteWholeFile(Install.File("share/varnel/VARNEL.WAV"), std::string("RIFF"));
  Start();
  ASSERT_EQ(Ui.Count(ShownDialog::Sound), 1);
  EXPECT_EQ(Ui.Last(ShownDialog::Sound)->Text,
            QString::fromStdString(Install.File("share/varnel/VARNEL.WAV")));
  WriteWholeFile(UserConfig() + "varnel.wav", std::string("RIFF"));
  Start();
  ASSERT_EQ(Ui.Count(ShownDialog::Sound), 2);
  EXPECT_EQ(Ui.Last(ShownDialog::Sound)->Text, QString::fromStdString(UserConfig() + "varnel.wav"));
}

TEST_F(StartupTest, AProfileThatCannotBeMadeEndsTheStartWithAnError) {
  WriteWholeFile(Home.File(".config"), std::string("keine Verzeichnis"));
  const Seen seen = Start();
  EXPECT_EQ(seen.status, 1);
  EXPECT_FALSE(seen.looped);
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Icon, MsgIcon::Error);
  EXPECT_EQ(Ui.Messages()[0].Text,
            QString::fromUtf8("Das Profilverzeichnis %1 kann nicht angelegt werden.")
                .arg(QString::fromStdString(UserConfig())));
}

}  // namespace
