// The fixture of the netmail tests: a made-up nodelist with a point list in
// the scratch directory, the index cache there too, and the program set up
// to use them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "msgbase/core/testdir.h"
#include "reader/nodelistservice.h"
#include "reader/readertest.h"

// Erika Muster has one entry, Hans Meier two (a node and a point), the
// host 2:240/0 stands for the net; names with underscores and CP437 bytes.
inline const char* const kTestNodelist =
    ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 12345\r\n"
    "Zone,2,Europe,Europe,Zone_Coord,-Unpublished-,300,CM\r\n"
    "Host,240,Net_240,K\x94ln,Net_Coord,49-221-0,33600,CM\r\n"
    ",5,Boss_Box,K\x94ln,Max_Mustermann,49-221-5,33600,CM,XA,IBN\r\n"
    ",77,Hans_System,Bonn,Hans_Meier,49-228-77,33600,CM\r\n"
    "Host,2448,Net_2448,Berlin,Net_Coord,49-30-0,33600,CM\r\n"
    ",300,Erikas_BBS,Berlin,Erika_Muster,49-30-300,33600,CM,IBN\r\n"
    "Zone,21,fsxNet,Somewhere,Fsx_Coord,-Unpublished-,300,IBN\r\n"
    "Host,1,fsxNet_Hub,Somewhere,Fsx_Coord,-Unpublished-,300,IBN\r\n"
    ",100,fsx_Box,Wellington,Kiwi_Sysop,-Unpublished-,300,IBN\r\n"
    "\x1A";
inline const char* const kTestPointList =
    "Boss,2:240/5\r\n"
    ",3,Hans_Punkt,K\x94ln,Hans_Meier,-Unpublished-,300,\r\n";

class NetmailTest : public ReaderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Ini().SetUserName("Max Mustermann").Ok());
    const char* old = std::getenv("XDG_CACHE_HOME");
    hadCache_ = old != nullptr;
    if (hadCache_) oldCache_ = old;
    setenv("XDG_CACHE_HOME", Dir.File("cache").c_str(), 1);
  }
  void TearDown() override {
    if (hadCache_) {
      setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }

  // The lists in <scratch>/nodelist, and the setting naming them.
  void WriteNodelist() {
    std::filesystem::create_directories(Dir.File("nodelist"));
    WriteWholeFile(Dir.File("nodelist/NODELIST.352"), std::string(kTestNodelist));
    WriteWholeFile(Dir.File("nodelist/POINTS24.352"), std::string(kTestPointList));
    ASSERT_TRUE(Ini().SetNodeliste(Dir.File("nodelist")).Ok());
  }
  // The running program's nodelist, built and in use.
  void UseNodelist() {
    TNodelistService& nodelist = *Program().Nodelist;
    nodelist.SetCacheDir(Dir.File("cache"));
    nodelist.Refresh();
    nodelist.WaitForBuild();
    ASSERT_NE(nodelist.Index(), nullptr) << nodelist.Unavailable().toStdString();
  }

 private:
  bool hadCache_ = false;
  std::string oldCache_;
};
