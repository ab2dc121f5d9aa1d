#include "reader/nodelistservice.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "nodelist/testlists.h"
#include "reader/netmailfixture.h"

namespace {

class NodelistServiceTest : public NetmailTest {
 protected:
  TNodelistService& Service() { return *Program().Nodelist; }
};

TEST_F(NodelistServiceTest, TheIndexIsBuiltInTheBackgroundOnlyWhenAListChanged) {
  StartProgram(false);
  // Ten thousand nodes: the build takes long enough to be watched.
  std::filesystem::create_directories(Dir.File("nodelist"));
  const std::string list = Dir.File("nodelist/NODELIST.352");
  WriteWholeFile(list, GenerateNodelist(10000,
                                        ";A FidoNet Nodelist for Friday, December 18, "
                                        "2026 -- Day number 352 : 12345"));
  ASSERT_TRUE(Ini().SetNodeliste(Dir.File("nodelist")).Ok());
  Service().SetCacheDir(Dir.File("cache"));
  QSignalSpy progress(&Service(), &TNodelistService::progress);
  QSignalSpy finished(&Service(), &TNodelistService::finished);

  Service().Refresh();
  EXPECT_TRUE(Service().Building());
  // A lookup meanwhile is told so, and does not wait.
  EXPECT_EQ(Service().Index(), nullptr);
  EXPECT_TRUE(Service().Unavailable().startsWith("Die Nodeliste wird gerade eingelesen"));
  Service().WaitForBuild();
  EXPECT_FALSE(Service().Building());
  ASSERT_EQ(finished.count(), 1);
  ASSERT_GE(progress.count(), 1);
  EXPECT_EQ(progress.last().at(0).toInt(), 100);
  ASSERT_NE(Service().Index(), nullptr);
  const size_t size = Service().Index()->Size();
  EXPECT_GT(size, 10000u);  // the nodes and their hubs, hosts and regions
  EXPECT_TRUE(Service().Unavailable().isEmpty());
  EXPECT_EQ(Service().Summary(), QString::fromUtf8("Nodeliste: %1 Einträge").arg(size));
  const auto built = Service().Index();

  // Unchanged lists: nothing is started, the index stays the same object.
  Service().Refresh();
  EXPECT_FALSE(Service().Building());
  EXPECT_EQ(Service().Index(), built);

  // A changed list is read again, the old index serving until then.
  WriteWholeFile(list, std::string(kTestNodelist));
  SetFileTimeForTest(list, 1800000000);
  Service().Refresh();
  EXPECT_TRUE(Service().Building());
  EXPECT_EQ(Service().Index(), built);
  Service().WaitForBuild();
  ASSERT_NE(Service().Index(), nullptr);
  EXPECT_NE(Service().Index(), built);
  EXPECT_EQ(Service().Index()->FindSysop("Erika Muster").size(), 1u);

  // A new program finds the index in the cache and does not read the
  // lists again.
  EndProgram();
  StartProgram(false);
  Service().SetCacheDir(Dir.File("cache"));
  QSignalSpy again(&Service(), &TNodelistService::progress);
  Service().Refresh();
  Service().WaitForBuild();
  ASSERT_NE(Service().Index(), nullptr);
  EXPECT_EQ(again.count(), 0);
}

TEST_F(NodelistServiceTest, WithoutListsALookupIsToldWhy) {
  StartProgram(false);
  Service().SetCacheDir(Dir.File("cache"));
  Service().Refresh();
  EXPECT_FALSE(Service().Building());
  EXPECT_EQ(Service().Unavailable(),
            QString::fromUtf8("Keine Nodeliste eingestellt (Einstellungen, Seite „Erweitert“)."));

  ASSERT_TRUE(Ini().SetNodeliste("fehlt").Ok());
  Service().Refresh();
  Service().WaitForBuild();
  // A relative directory lies in the profile.
  EXPECT_EQ(Service().ListDirectory(), Dir.Path() + "/fehlt");
  EXPECT_EQ(
      Service().Unavailable(),
      QString::fromStdString("Verzeichnis der Nodeliste nicht gefunden: " + Dir.Path() + "/fehlt"));

  std::filesystem::create_directories(Dir.File("fehlt"));
  Service().Refresh();
  Service().WaitForBuild();
  EXPECT_EQ(Service().Unavailable(),
            QString::fromStdString("Keine Nodeliste in " + Dir.Path() + "/fehlt"));

  // The lists arrive: the next look finds them.
  WriteWholeFile(Dir.File("fehlt/NODELIST.352"), std::string(kTestNodelist));
  Service().Refresh();
  Service().WaitForBuild();
  ASSERT_NE(Service().Index(), nullptr);
  // The setting removed: nothing stays in use.
  ASSERT_TRUE(Ini().SetNodeliste("").Ok());
  Service().Refresh();
  EXPECT_EQ(Service().Index(), nullptr);
}

TEST_F(NodelistServiceTest, TheProgramEndsDuringABuild) {
  StartProgram(false);
  std::filesystem::create_directories(Dir.File("nodelist"));
  WriteWholeFile(Dir.File("nodelist/NODELIST.352"), GenerateNodelist(10000, ";A"));
  ASSERT_TRUE(Ini().SetNodeliste(Dir.File("nodelist")).Ok());
  Service().SetCacheDir(Dir.File("cache"));
  Service().Refresh();
  EXPECT_TRUE(Service().Building());
  // The worker is stopped and waited for; nothing reaches the gone windows.
  EndProgram();
  QApplication::processEvents();
}

}  // namespace
