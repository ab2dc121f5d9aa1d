/*
 * Simulates places without write permission by a file system layer that refuses changes with error
 * 5 wherever a predicate matches the path. The first test puts ReadOnlyFallbackFileSystem on top
 * and uses it directly; the second installs both layers for the whole program and works through
 * five base formats. The last one installs the refusing layer alone, for VARNEL.INI. Areas and
 * messages are prepared before the layer is installed, since that needs writing.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <functional>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "reader/readertest.h"
#include "reader/readonlyfallback.h"

namespace {

// Files the user may read but not change, as for a user without write
// rights (the tests run as root, where the rights of a file do not count):
// opening such a file for writing, and every change of its directory,
// fail with 5.
class UnwritableFileSystem : public FaultInjectingFileSystem {
 public:
  explicit UnwritableFileSystem(std::function<bool(const std::string&)> unwritable)
      : unwritable_(std::move(unwritable)) {}

  // Reading still goes through, whatever the path; the second attempt of
  // ReadOnlyFallbackFileSystem depends on that.
  uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                std::unique_ptr<FsFile>* file) override {
    if (access == OpenAccess::ReadWrite && unwritable_(path)) return DosErrAccessDenied;
    return FaultInjectingFileSystem::Open(path, access, disposition, file);
  }
  // The slash makes the directory itself match: Below("/t/ro") looks for the prefix "/t/ro/",
  // which "/t/ro" alone does not have.
  uint16_t CreateUnique(const std::string& directory, std::string* path) override {
    if (unwritable_(directory + "/")) return DosErrAccessDenied;
    return FaultInjectingFileSystem::CreateUnique(directory, path);
  }
  // A rename changes the directories at both ends, so either one can refuse it.
  uint16_t Rename(const std::string& from, const std::string& to) override {
    if (unwritable_(from) || unwritable_(to)) return DosErrAccessDenied;
    return FaultInjectingFileSystem::Rename(from, to);
  }
  // Stops a writer that fills a temporary file elsewhere and then puts it in the place of an
  // unwritable target.
  uint16_t Replace(const std::string& from, const std::string& to) override {
    if (unwritable_(to)) return DosErrAccessDenied;
    return FaultInjectingFileSystem::Replace(from, to);
  }
  uint16_t Remove(const std::string& path) override {
    if (unwritable_(path)) return DosErrAccessDenied;
    return FaultInjectingFileSystem::Remove(path);
  }
  uint16_t MakeDirectory(const std::string& path) override {
    if (unwritable_(path)) return DosErrAccessDenied;
    return FaultInjectingFileSystem::MakeDirectory(path);
  }

 private:
  std::function<bool(const std::string&)> unwritable_;
};

// A prefix test. The slash keeps a neighbour such as "ro2" from counting as part of "ro". The
// directory name is captured by value, so the predicate may outlive the argument.
std::function<bool(const std::string&)> Below(const std::string& dir) {
  return [dir](const std::string& path) { return path.rfind(dir + "/", 0) == 0; };
}

class ReadOnlyTest : public ReaderTest {
 protected:
  // This also brings VARNEL.INI into being; an area file without it would raise the question about
  // a lone area file.
  void SetUp() override { ASSERT_TRUE(Ini().SetUserName("Max Mustermann").Ok()); }
  // The subjects of an area's messages, read without the windows.
  static std::vector<std::string> Subjects(const std::string& areaId) {
    // The first letter of the identifier picks the format and the rest gives the location, so
    // areaId must not be empty.
    std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
    base->AssignPath(AreaIdLocation(areaId));
    EXPECT_EQ(base->OpenBase(), 0);
    std::vector<std::string> subjects;
    for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
      // The subject belongs to the header, which has to be read anew after each seek.
      base->ReadHeader();
      subjects.push_back(base->GetSubject());
    }
    base->CloseBase();
    return subjects;
  }
};

}  // namespace

TEST(ReadOnlyFallbackTest, AFileThatCannotBeWrittenOpensForReading) {
  TestDir dir;
  WriteWholeFile(dir.File("da"), std::string("Inhalt"));
  UnwritableFileSystem unwritable(Below(dir.Path()));
  ReadOnlyFallbackFileSystem fs(unwritable);
  std::unique_ptr<FsFile> file;
  // Two attempts lie behind this 0: read-write is refused with 5, then the existing file opens
  // read-only. The caller learns of it at its first write.
  ASSERT_EQ(fs.Open(dir.File("da"), OpenAccess::ReadWrite, OpenDisposition::Existing, &file), 0);
  char bytes[6];
  size_t done = 0;
  EXPECT_EQ(file->ReadAt(0, bytes, sizeof bytes, &done), 0);
  EXPECT_EQ(std::string(bytes, done), "Inhalt");
  EXPECT_EQ(file->WriteAt(0, "x", 1), DosErrAccessDenied);
  EXPECT_EQ(file->Truncate(0), DosErrAccessDenied);
  file->Close();
  // What would empty or make a file still fails.
  file.reset();
  EXPECT_EQ(fs.Open(dir.File("da"), OpenAccess::ReadWrite, OpenDisposition::CreateOrEmpty, &file),
            DosErrAccessDenied);
  EXPECT_EQ(file, nullptr);
  // The fallback is tried here too, but its read-only attempt requires an existing file. When that
  // fails, the first error is returned, so the caller sees 5 and not "file not found".
  EXPECT_EQ(
      fs.Open(dir.File("neu"), OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing, &file),
      DosErrAccessDenied);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(ReadWholeFile(dir.File("da")), (std::vector<uint8_t>{'I', 'n', 'h', 'a', 'l', 't'}));
}

TEST_F(ReadOnlyTest, ABaseThatCannotBeWrittenIsReadAndRefusesChangesWithAReason) {
  struct Case {
    const char* type;
    std::string full;
  } cases[] = {
      {"*.MSG", "F" + Dir.File("ro/net")},      {"Squish", "S" + Dir.File("ro/echo")},
      {"Jam", "J" + Dir.File("ro/echo")},       {"Hudson", "H001" + Dir.File("ro/hmb")},
      {"Ezycom", "E0001" + Dir.File("ro/ezy")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Made anew in each round, because the end of the loop removes "ro" with the base in it.
    ASSERT_TRUE(ForceDirectory(Dir.File("ro/ezy/AREA1")));
    for (const char* subject : {"Eins", "Zwei"}) {
      SampleMessage m;
      m.Subject = subject;
      ASSERT_NE(PostSample(c.full, m), 0);
    }
    const int n = AddTestArea("Nur lesen", c.type, c.full, 1);
    ASSERT_TRUE(Ini().SetAktiveArea(n).Ok());
    {
      UnwritableFileSystem unwritable(Below(Dir.File("ro")));
      ReadOnlyFallbackFileSystem readable(unwritable);
      // Each layer refers to the one declared before it, so they go in reverse order at the
      // closing brace. The program has to end inside this block, while the layers still exist.
      ScopedFileSystem use(&readable);
      StartProgram();
      // Opened and shown, without a word.
      EXPECT_TRUE(Ui.Messages().empty());
      EXPECT_EQ(List().Count(), 2);
      ShowLine(2);
      EXPECT_EQ(Main().SubjektLabel->text(), "Zwei");

      // Answers the question before deleting; the box looked at below is the last one, the
      // refusal.
      Ui.AnswerMessage(mrYes);
      Main().DeleteMailClick();
      ASSERT_FALSE(Ui.Messages().empty());
      EXPECT_TRUE(Ui.Messages().back().Text.startsWith(
          QString::fromUtf8("Die Nachricht kann nicht gelöscht werden.\n\nGrund: ")))
          << Ui.Messages().back().Text.toStdString();

      Main().WriteMailClick();
      Main().AnNameEdit->setText("Erika Muster");
      Main().SubjektEdit->setText("Neu");
      Main().Memo1->setPlainText("Text");
      Main().MailOKClick();
      EXPECT_TRUE(Ui.Messages().back().Text.startsWith(
          QString::fromUtf8("Fehler beim Schreiben der Nachricht.\n\nGrund: ")))
          << Ui.Messages().back().Text.toStdString();
      // A failed save keeps the editor open with its text, so the test has to leave it by
      // MailAbortClick.
      EXPECT_TRUE(Main().InEditMode());
      Main().MailAbortClick();
      EndProgram();
    }
    // Read after the layers are gone: "Eins" was not deleted and "Neu" was not added.
    EXPECT_EQ(Subjects(c.full), (std::vector<std::string>{"Eins", "Zwei"}));
    std::filesystem::remove_all(Dir.File("ro"));
    std::filesystem::remove(Areas().Path());
    // The next round expects no box at all after its start.
    Ui.Shown.clear();
  }
}

TEST_F(ReadOnlyTest, AReadOnlyIniFileIsReportedOnceAndKeepsNoAreaFromOpening) {
  const int first = AddFidoArea("eins");
  const int second = AddFidoArea("zwei");
  FillFido("eins", 1);
  FillFido("zwei", 2);
  const std::string ini = Ini().Path();
  // Matches this one path, so the area file and the bases stay writable and only the remembering
  // of places and areas fails.
  UnwritableFileSystem unwritable([ini](const std::string& path) { return path == ini; });
  ScopedFileSystem use(&unwritable);
  StartProgram();
  OpenArea(first);
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, QString::fromStdString("Kann nicht nach " + ini + " schreiben"));
  EXPECT_EQ(Program().ActiveAreaNumber(), first);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 1");
  // The next steps say nothing more.
  OpenArea(second);
  EXPECT_EQ(List().Count(), 2);
  // These steps and the end of the program run with the INI file still refused; the count of one
  // below covers them all.
  List().FormActivate();
  List().FormClose();
  Program().AreaForm->FormActivate();
  EndProgram();
  EXPECT_EQ(Ui.Messages().size(), 1u);
  // A setting the user chose is still reported each time.
  StartProgram(false);
  // rememberFailed_ starts false in a new program, so this start may show its own box; it must not
  // count among the two below.
  Ui.Shown.clear();
  Ui.AnswerColor(0);
  Program().AreaForm->Hintergrund1Click();
  Ui.AnswerColor(0);
  Program().AreaForm->Hintergrund1Click();
  EXPECT_EQ(Ui.Messages().size(), 2u);
  EndProgram();
}
