/*
 * Checks the subject functions in two ways: a table of cases drives AddFilesToSubject, and real
 * files in a test directory drive CheckAttachedFiles. The table compares the return value, the
 * subject and the whole error text, so a refusal that had already changed the subject would fail.
 */
#include "reader/fileattach.h"

#include <gtest/gtest.h>

#include "msgbase/core/testdir.h"
#include "reader/readertest.h"

namespace {

TEST(FileAttach, FilesGoIntoTheSubjectOrAreRefusedWhole) {
  // The slash and 70 letters fill a 71-byte field exactly, and one more "x" makes 72. Appended to
  // "/out/a.zip" it needs 10 + 1 + 71 = 82 bytes, the number the error text of that row names.
  const QString p71 = "/" + QString(70, 'a');  // 71 characters
  struct Case {
    const char* what;
    QString subject;
    QStringList files;
    bool append;
    size_t capacity;
    bool ok;
    // A refused row repeats its starting subject here, which is how the table shows that nothing
    // was changed.
    QString result;  // the subject afterwards (unchanged when refused)
    QString error;
  } cases[] = {
      {"into an empty subject", "", {"/out/a.zip"}, false, 71, true, "/out/a.zip", ""},
      {"in place of a text",
       "Hallo",
       {"/out/a.zip", "/out/b.zip"},
       false,
       71,
       true,
       "/out/a.zip /out/b.zip",
       ""},
      {"after files already there",
       "/out/a.zip",
       {"/out/b.zip"},
       true,
       71,
       true,
       "/out/a.zip /out/b.zip",
       ""},
      {"exactly the capacity", "", {p71}, false, 71, true, p71, ""},
      {"one byte too long: refused, not cut",
       "/out/a.zip",
       {p71 + "x"},
       false,
       71,
       false,
       "/out/a.zip",
       QString::fromUtf8("Die Dateinamen passen nicht in den Betreff: 72 Zeichen, diese Area "
                         "speichert höchstens 71. Sie werden nicht gekürzt.")},
      {"together too long",
       "/out/a.zip",
       {p71},
       true,
       71,
       false,
       "/out/a.zip",
       QString::fromUtf8("Die Dateinamen passen nicht in den Betreff: 82 Zeichen, diese Area "
                         "speichert höchstens 71. Sie werden nicht gekürzt.")},
      {"JAM's longer subject", "", {p71 + "x"}, false, 100, true, p71 + "x", ""},
      {"a blank in a path",
       "",
       {"/out/mein brief.txt"},
       false,
       71,
       false,
       "",
       QString::fromUtf8(
           "Ein Dateiname mit Leerzeichen passt nicht in den Betreff: /out/mein brief.txt")},
      {"a character the subject cannot hold",
       "",
       {QString::fromUtf8("/out/отчёт.txt")},
       false,
       71,
       false,
       "",
       QString::fromUtf8("Der Dateiname enthält Zeichen, die der Betreff nicht speichern kann: "
                         "/out/отчёт.txt")},
      {"umlauts are bytes of the subject",
       "",
       {QString::fromUtf8("/out/grüße.txt")},
       false,
       71,
       true,
       QString::fromUtf8("/out/grüße.txt"),
       ""},
  };
  for (const Case& c : cases) {
    // All rows share the same checks, so the trace is what tells which row failed.
    SCOPED_TRACE(c.what);
    // A copy, because the function writes through the pointer while the table is const.
    QString subject = c.subject;
    // Starts empty for each row, so the accepted rows also show that success writes no error.
    QString error;
    EXPECT_EQ(AddFilesToSubject(&subject, c.files, c.append, c.capacity, &error), c.ok);
    EXPECT_EQ(subject, c.result);
    EXPECT_EQ(error, c.error);
  }
}

TEST(FileAttach, AttachedFilesMustExist) {
  TestDir dir;
  // The test directory's path must hold no blank itself, or the subject would be split inside it.
  WriteWholeFile(dir.File("a.zip"), std::string("a"));
  WriteWholeFile(dir.File("b.zip"), std::string("b"));
  const QString a = QString::fromStdString(dir.File("a.zip"));
  const QString b = QString::fromStdString(dir.File("b.zip"));
  // This file is deliberately not written, so its name is the one that cannot be found.
  const QString missing = QString::fromStdString(dir.File("c.zip"));
  EXPECT_EQ(CheckAttachedFiles(a + " " + b), "");
  // Blanks before, between and after the names yield no empty entries that would count as missing
  // files.
  EXPECT_EQ(CheckAttachedFiles("  " + a + "   " + b + " "), "");
  // The first file exists, so the check has to go on to the second and name that one.
  EXPECT_EQ(CheckAttachedFiles(a + " " + missing),
            QString::fromUtf8("Datei nicht gefunden: ") + missing);
  // A directory is no file to attach.
  EXPECT_EQ(CheckAttachedFiles(QString::fromStdString(dir.Path())),
            QString::fromUtf8("Datei nicht gefunden: ") + QString::fromStdString(dir.Path()));
  // A subject of blanks holds no names at all and gets its own message, not the one for a missing
  // file.
  EXPECT_EQ(CheckAttachedFiles(" "),
            QString::fromUtf8("Im Betreff steht keine Datei, die angehängt werden könnte."));
}

}  // namespace
