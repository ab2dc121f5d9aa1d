/*
 * Runs IniFile against real files in a temporary directory per test or case and compares the
 * resulting bytes, names and modes on disk. Tests that count or break steps put a
 * FaultInjectingFileSystem behind the seam with ScopedFileSystem, so the same Update path runs
 * with one chosen operation failing. The directory listing goes through std::filesystem, so
 * looking for leftovers adds nothing to those counts.
 */
#include "config/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"

namespace {

// The bytes are taken over unconverted, so line endings and the encoding take part in each
// comparison.
std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// The names in a directory, to see that no temporary file stays behind.
std::vector<std::string> DirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // The iteration order of a directory is unspecified; sorting makes it comparable with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads fall back to the caller's default because Load turns a missing file into an empty
// document. The writes then build the file up from nothing, one rewrite for each call.
TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  TestDir dir;
  IniFile ini(dir.File("VARNEL.INI"));
  EXPECT_FALSE(ini.Exists());
  EXPECT_EQ(ini.ReadString("User", "Name", "nobody"), "nobody");
  EXPECT_EQ(ini.ReadInteger("Netze", "Anzahl", 3), 3);
  EXPECT_TRUE(ini.ReadBool("Allgemein", "FHelp", true));
  EXPECT_TRUE(ini.ReadSection("Netze").empty());
  // The edited document serializes to an empty text, equal to the old one, so Update returns
  // before it creates a temporary file.
  EXPECT_TRUE(ini.EraseSection("Area1").Ok());  // nothing to do: no file appears
  EXPECT_FALSE(PathExists(dir.File("VARNEL.INI")));

  ASSERT_TRUE(ini.WriteBool("Allgemein", "FHelp", false).Ok());
  ASSERT_TRUE(ini.WriteInteger("Netze", "Anzahl", -2).Ok());
  // The second write reads the result of the first and puts its new section behind it, separated
  // by a blank line.
  EXPECT_EQ(ReadText(dir.File("VARNEL.INI")), "[Allgemein]\nFHelp=0\n\n[Netze]\nAnzahl=-2\n");
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"VARNEL.INI"}));
}

// Guards against caching in IniFile: a kept document would return the old name below, and the next
// write would wipe out the hand edit.
TEST(IniFile, EveryAccessSeesTheFileAsItIsNow) {
  TestDir dir;
  IniFile ini(dir.File("VARNEL.INI"));
  ASSERT_TRUE(ini.WriteString("User", "Name", "Hans").Ok());
  EXPECT_EQ(ini.ReadString("User", "Name", ""), "Hans");
  // A hand edit while the program runs.
  WriteWholeFile(dir.File("VARNEL.INI"), std::string("[User]\nName=Otto\nOrt=Bonn\n"));
  EXPECT_EQ(ini.ReadString("User", "Name", ""), "Otto");
  // The next write starts from the edited file, not from what was written.
  ASSERT_TRUE(ini.WriteBool("User", "Aktiv", true).Ok());
  // The new key goes to the end of its section and true is stored as 1; Ort, known only from the
  // hand edit, survives.
  EXPECT_EQ(ReadText(dir.File("VARNEL.INI")), "[User]\nName=Otto\nOrt=Bonn\nAktiv=1\n");
}

// On a case-sensitive file system a write to the path as given would make a second file beside the
// first. Update therefore works on ResolvedPath, and the single directory entry shows it.
TEST(IniFile, FileNameInAnyLetterCase) {
  TestDir dir;
  WriteWholeFile(dir.File("varnel.ini"), std::string("[User]\nName=Hans\n"));
  IniFile ini(dir.File("VARNEL.INI"));
  EXPECT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ResolvedPath(), dir.File("varnel.ini"));
  EXPECT_EQ(ini.ReadString("User", "Name", ""), "Hans");
  ASSERT_TRUE(ini.WriteString("User", "Name", "Otto").Ok());
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"varnel.ini"}));
  EXPECT_EQ(ReadText(dir.File("varnel.ini")), "[User]\nName=Otto\n");
}

TEST(IniFile, Windows1252FileKeepsItsUmlautsAndIsWrittenAsUtf8) {
  TestDir dir;
  // The literal is split after \xDF because a hex escape takes all the hex digits that follow, and
  // the "e" would become part of it.
  WriteWholeFile(dir.File("AREAS.VNL"),
                 std::string("[Area1]\r\nName=Gr\xFC\xDF" "e an alle\r\nOrigin=M\xFCnchen\r\n"));
  IniFile ini(dir.File("AREAS.VNL"));
  EXPECT_EQ(ini.ReadString("Area1", "Name", ""), "Gr\xC3\xBC\xC3\x9F" "e an alle");
  ASSERT_TRUE(ini.WriteString("Area1", "Full", "F/fido/net").Ok());
  // Writing one key converts the whole text: the untouched Origin line is UTF-8 now too. The CR LF
  // line ends stay, and the added line gets the same.
  EXPECT_EQ(ReadText(dir.File("AREAS.VNL")),
            "[Area1]\r\nName=Gr\xC3\xBC\xC3\x9F" "e an alle\r\nOrigin=M\xC3\xBCnchen\r\n"
            "Full=F/fido/net\r\n");
  EXPECT_EQ(ini.ReadString("Area1", "Origin", ""), "M\xC3\xBCnchen");
}

// The counters tell what the file's contents cannot: how often the file was replaced on the way to
// the same text.
TEST(IniFile, UpdateIsOneRewriteAndUnchangedTextIsNotRewritten) {
  TestDir dir;
  IniFile ini(dir.File("VARNEL.INI"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem scoped(&fs);
  ASSERT_TRUE(ini.Update([](IniDocument& doc) {
                   doc.WriteInteger("Letztes_Beenden", "MainX", 1);
                   doc.WriteInteger("Letztes_Beenden", "MainY", 2);
                   doc.WriteInteger("Letztes_Beenden", "MainW", 3);
                 }).Ok());
  EXPECT_EQ(fs.Count(FsOp::CreateUnique), 1);
  EXPECT_EQ(fs.Count(FsOp::Replace), 1);
  // The same value again: the file is read but not replaced.
  ASSERT_TRUE(ini.WriteInteger("Letztes_Beenden", "MainX", 1).Ok());
  // Still 1 from the first Update: the serialized text equals the old bytes and the file exists,
  // so Update returns early.
  EXPECT_EQ(fs.Count(FsOp::Replace), 1);
  EXPECT_EQ(ReadText(dir.File("VARNEL.INI")), "[Letztes_Beenden]\nMainX=1\nMainY=2\nMainW=3\n");
}

// A write that fails at any step leaves the old file as it was, leaves no
// temporary file behind and reports the error text with the file's path.
TEST(IniFile, FailedWriteLeavesTheOldFile) {
  struct Case {
    const char* step;
    FsOp op;
    // Counted from 1, separately for each kind of operation.
    int nth;  // the nth operation of that kind fails
    uint16_t error;
  };
  // The counts follow the order in Update. ReadWholeText opens and closes the old file first, so
  // the temporary file's Open and Close are the second of their kind. A failing first Close would
  // not do here, since its result is ignored after reading. The first Open must not fail with file
  // or path not found either, because that counts as a missing file and not as an error.
  const Case cases[] = {
      {"opening the old file", FsOp::Open, 1, 5},
      {"reading the old file", FsOp::Read, 1, 30},
      {"creating the temporary file", FsOp::CreateUnique, 1, 5},
      {"opening the temporary file", FsOp::Open, 2, 4},
      {"writing", FsOp::Write, 1, 39},
      {"forcing to disk", FsOp::Sync, 1, 29},
      {"closing", FsOp::Close, 2, 29},
      {"renaming over the file", FsOp::Replace, 1, 5},
  };
  const std::string old = "; meine Einstellungen\n[User]\nName=Hans\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TestDir dir;
    std::string path = dir.File("VARNEL.INI");
    WriteWholeFile(path, old);
    IniFile ini(path);
    FaultInjectingFileSystem fs;
    ScopedFileSystem scoped(&fs);
    // The fault is armed after the old file has been written, so the setup cannot use up the nth
    // operation.
    fs.FailAt(c.nth, c.error, c.op);
    IniResult result = ini.Update([](IniDocument& doc) {
      doc.WriteString("User", "Name", "Otto");
      doc.WriteInteger("Netze", "Anzahl", 1);
    });
    // Without this a case whose nth operation is never reached would not be told apart from one
    // failing for another reason.
    EXPECT_TRUE(fs.FaultStruck());
    EXPECT_FALSE(result.Ok());
    // The code of the failing step must come through unchanged, even though closing and removing
    // the temporary file follow it.
    EXPECT_EQ(result.Code(), c.error);
    EXPECT_EQ(result.Path(), path);
    EXPECT_EQ(result.Message(), "Kann nicht nach " + path + " schreiben");
    EXPECT_EQ(ReadText(path), old);
    EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"VARNEL.INI"}));
  }
}

// Here no old file exists: the open reports it missing, the temporary file is created, and its
// first write fails. Neither the temporary file nor an empty AREAS.VNL may remain.
TEST(IniFile, FailedFirstWriteCreatesNothing) {
  TestDir dir;
  IniFile ini(dir.File("AREAS.VNL"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem scoped(&fs);
  fs.FailAt(1, 39, FsOp::Write);
  IniResult result = ini.WriteInteger("Areas", "Anzahl_Areas", 1);
  EXPECT_FALSE(result.Ok());
  EXPECT_TRUE(DirectoryNames(dir.Path()).empty());
}

TEST(IniFile, WriteIntoReadOnlyDirectory) {
  // Permission bits do not hold root back, so the write would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  TestDir dir;
  std::string path = dir.File("VARNEL.INI");
  WriteWholeFile(path, std::string("[User]\nName=Hans\n"));
  // The file itself stays writable; only new directory entries are forbidden. The write fails all
  // the same because the new text needs a temporary file beside the old one. The mode is put back
  // right after the write, before the checks, so that the directory can be emptied again.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
  IniFile ini(path);
  IniResult result = ini.WriteString("User", "Name", "Otto");
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Code(), 5);
  EXPECT_EQ(result.Message(), "Kann nicht nach " + path + " schreiben");
  EXPECT_EQ(ReadText(path), "[User]\nName=Hans\n");
  // Reading needs no new directory entry and still works.
  EXPECT_EQ(ini.ReadString("User", "Name", ""), "Hans");
}

// The same unreadable path is treated differently by the two sides: Load swallows the error and
// gives an empty document, while Update reports it and replaces nothing.
TEST(IniFile, DirectoryInPlaceOfTheFile) {
  TestDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir.File("VARNEL.INI")));
  IniFile ini(dir.File("VARNEL.INI"));
  EXPECT_EQ(ini.ReadString("User", "Name", "d"), "d");
  EXPECT_FALSE(ini.WriteString("User", "Name", "x").Ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("VARNEL.INI")));
}

// The permission bits of a file.
mode_t ModeOf(const std::string& path) {
  // Zeroed first, so a failed stat yields mode 0 along with the test failure, not an undefined
  // value.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
  return st.st_mode & 07777;
}

// A rewrite keeps the mode the user gave the file; a new file gets the mode
// of files the user creates (0666 less the umask), not that of the
// temporary file.
TEST(IniFile, ARewriteKeepsTheFilesPermissions) {
  // 0444 is in the list because replacing a file needs write permission on the directory, not on
  // the file.
  for (mode_t mode : {mode_t{0644}, mode_t{0600}, mode_t{0664}, mode_t{0640}, mode_t{0444}}) {
    SCOPED_TRACE(mode);
    TestDir dir;
    const std::string path = dir.File("AREAS.VNL");
    WriteWholeFile(path, std::string("[Areas]\nAnzahl_Areas=0\n"));
    // chmod sets the exact bits; a mode passed at creation would be reduced by the umask.
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    IniFile ini(path);
    ASSERT_TRUE(ini.WriteInteger("Areas", "Anzahl_Areas", 1).Ok());
    EXPECT_EQ(ReadText(path), "[Areas]\nAnzahl_Areas=1\n");
    EXPECT_EQ(ModeOf(path), mode);
  }
  // With umask 027 a new file gets 0666 less 027, which is 0640. The umask belongs to the whole
  // process, so it is restored before the mode is checked.
  const mode_t old = ::umask(027);
  TestDir dir;
  IniFile fresh(dir.File("VARNEL.INI"));
  // EXPECT and not ASSERT: a failing ASSERT would leave the test at once and skip restoring the
  // umask.
  EXPECT_TRUE(fresh.WriteString("User", "Name", "Hans").Ok());
  ::umask(old);
  EXPECT_EQ(ModeOf(dir.File("VARNEL.INI")), mode_t{0640});
}

// Dotfile managers keep VARNEL.INI elsewhere and link it into the profile:
// a rewrite changes the target in its own directory and leaves the link.
TEST(IniFile, ASymlinkedFileStaysALinkAndItsTargetIsRewritten) {
  struct Case {
    const char* name;
    std::string link;    // the profile's link; "@" stands for the store directory
    std::string target;  // the file finally named, below the store
    // The sorted entries of the store after the write; an extra one would be a leftover temporary
    // file.
    std::vector<std::string> storeNames;
  } cases[] = {
      {"relative link", "../store/varnel.ini", "varnel.ini", {"current.ini", "real", "varnel.ini"}},
      {"absolute link", "@/varnel.ini", "varnel.ini", {"current.ini", "real", "varnel.ini"}},
      // store/current.ini -> real/varnel.ini
      {"chain of links", "../store/current.ini", "real/varnel.ini", {"current.ini", "real"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    const std::string profile = dir.File("profile");
    const std::string store = dir.File("store");
    std::filesystem::create_directories(profile);
    std::filesystem::create_directories(store + "/real");
    // Made in every case, but only the chain goes through it. In the other two its target does not
    // exist and real stays empty.
    std::filesystem::create_symlink("real/varnel.ini", store + "/current.ini");
    const std::string target = store + "/" + c.target;
    WriteWholeFile(target, std::string("[User]\nName=Hans\n"));
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    // The store's path is known only at run time, so "@/varnel.ini" becomes the store path
    // followed by "/varnel.ini".
    const std::string linkText = c.link[0] == '@' ? store + c.link.substr(1) : c.link;
    const std::string link = profile + "/VARNEL.INI";
    std::filesystem::create_symlink(linkText, link);

    IniFile ini(link);
    ASSERT_TRUE(ini.WriteString("User", "Name", "Otto").Ok());
    // Renaming over the link's own path would have put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), linkText);
    EXPECT_TRUE(std::filesystem::is_symlink(store + "/current.ini"));
    EXPECT_EQ(ReadText(target), "[User]\nName=Otto\n");
    EXPECT_EQ(ini.ReadString("User", "Name", ""), "Otto");
    EXPECT_EQ(ModeOf(target), mode_t{0644});
    // No temporary file is left in any directory.
    EXPECT_EQ(DirectoryNames(profile), (std::vector<std::string>{"VARNEL.INI"}));
    EXPECT_EQ(DirectoryNames(store), c.storeNames);
    // Two expected names in the store mark the chain case, where real holds the target; otherwise
    // real must be empty.
    EXPECT_EQ(DirectoryNames(store + "/real").size(), c.storeNames.size() == 2 ? 1u : 0u);
  }
}

// A link whose target is not there yet: the first write creates the target.
TEST(IniFile, ADanglingLinkGetsItsTarget) {
  TestDir dir;
  std::filesystem::create_directories(dir.File("store"));
  std::filesystem::create_symlink("store/areas.vnl", dir.File("AREAS.VNL"));
  IniFile ini(dir.File("AREAS.VNL"));
  // The link itself is there, but existence is judged by its target.
  EXPECT_FALSE(ini.Exists());
  ASSERT_TRUE(ini.WriteInteger("Areas", "Anzahl_Areas", 0).Ok());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("AREAS.VNL")));
  // The relative link text is resolved from the link's directory, so the new file appears in
  // store.
  EXPECT_EQ(ReadText(dir.File("store/areas.vnl")), "[Areas]\nAnzahl_Areas=0\n");
}

TEST(IniResult, SuccessCarriesNoText) {
  IniResult ok;
  EXPECT_TRUE(ok.Ok());
  EXPECT_EQ(ok.Code(), 0);
  EXPECT_EQ(ok.Message(), "");
  // Code 0 would make Ok() true, so WriteFailed stores 31 in its place.
  IniResult failed = IniResult::WriteFailed("/x/VARNEL.INI", 0);
  EXPECT_FALSE(failed.Ok());  // a failure never reads as success
  EXPECT_EQ(failed.Message(), "Kann nicht nach /x/VARNEL.INI schreiben");
}

}  // namespace
