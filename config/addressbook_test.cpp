// The address book: remembering, completing, short names, the settings
// page's changes, and what the file holds.
#include "config/addressbook.h"

#include <gtest/gtest.h>

#include "msgbase/core/address.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"

namespace {

// A text that does not parse marks the test as failed but does not stop it; the text is printed to
// show which one it was.
FidoAddress A(const std::string& text) {
  FidoAddress a;
  EXPECT_TRUE(TryParseNetAddress(text, &a)) << text;
  return a;
}

// The file byte for byte, so that comparisons cover section order, blank lines and the UTF-8 form
// of umlauts.
std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Name and address joined, because the same name may stand at several addresses and the name alone
// would not tell those entries apart.
std::vector<std::string> Names(const std::vector<AddressBookEntry>& entries) {
  std::vector<std::string> names;
  for (const AddressBookEntry& e : entries) names.push_back(e.Name + " " + e.Address);
  return names;
}

constexpr UnixTime kDay = 86400;
constexpr UnixTime kT0 = 1797724800;  // 2026-12-20 00:00:00

TEST(AddressBook, RemembersWhomOneWroteToAndKeepsItInTheProfile) {
  TestDir dir;
  AddressBook book = AddressBook::InDirectory(dir.Path());
  EXPECT_EQ(book.Path(), dir.File("ADRESSEN.VNL"));
  // A file that does not exist yet reads as an empty book, not as an error.
  EXPECT_TRUE(book.Entries().empty());

  ASSERT_TRUE(book.Remember("Hans Meier", A("2:240/5"), kT0).Ok());
  ASSERT_TRUE(book.Remember("J\xC3\xBCrgen M\xC3\xBCller", A("21:1/100.3"), kT0 + kDay).Ok());
  // The same person at the same address again, in another letter case: one entry, a new time.
  ASSERT_TRUE(book.Remember("HANS MEIER", A("2:240/5"), kT0 + 2 * kDay + 3661).Ok());
  // The same name at another address is another entry.
  ASSERT_TRUE(book.Remember("Hans Meier", A("1:1/1"), kT0 + 3 * kDay).Ok());
  // Nothing to remember.
  ASSERT_TRUE(book.Remember("  ", A("2:240/6"), kT0).Ok());
  // Both calls with nothing to store report success; the file text below shows that neither left
  // an entry.
  ASSERT_TRUE(book.Remember("Niemand", FidoAddress{}, kT0).Ok());

  // Six calls leave three entries. The first keeps the spelling "Hans Meier" of the first call,
  // but has the time of the third: two days and 3661 seconds after kT0, which is 2026-12-22
  // 01:01:01. No Kurzname line appears, as no entry has one.
  EXPECT_EQ(ReadText(book.Path()),
            "[Adressbuch]\nAnzahl=3\n\n"
            "[Eintrag1]\nName=Hans Meier\nAdresse=2:240/5\nZuletzt=2026-12-22 01:01:01\n\n"
            "[Eintrag2]\nName=J\xC3\xBCrgen M\xC3\xBCller\nAdresse=21:1/100.3\n"
            "Zuletzt=2026-12-21 00:00:00\n\n"
            "[Eintrag3]\nName=Hans Meier\nAdresse=1:1/1\nZuletzt=2026-12-23 00:00:00\n");
  // Another object on the same file (the next run) reads the same.
  EXPECT_EQ(
      AddressBook(book.Path()).Entries(),
      (std::vector<AddressBookEntry>{{"Hans Meier", "2:240/5", "", kT0 + 2 * kDay + 3661},
                                     {"J\xC3\xBCrgen M\xC3\xBCller", "21:1/100.3", "", kT0 + kDay},
                                     {"Hans Meier", "1:1/1", "", kT0 + 3 * kDay}}));
}

TEST(AddressBook, CompletesAPrefixMostRecentlyUsedFirst) {
  TestDir dir;
  AddressBook book = AddressBook::InDirectory(dir.Path());
  ASSERT_TRUE(book.Remember("Hans Meier", A("2:240/5"), kT0).Ok());
  ASSERT_TRUE(book.Remember("Hanna Schulz", A("2:240/6"), kT0 + 2 * kDay).Ok());
  ASSERT_TRUE(book.Remember("\xC3\x9C"
                            "lrich Gans",
                            A("2:240/7"), kT0 + kDay)
                  .Ok());  // Ülrich
  ASSERT_TRUE(book.Remember("Hans Meier", A("1:1/1"), kT0 + kDay).Ok());

  // Hanna was used two days after kT0, Hans at 1:1/1 one day after, Hans at 2:240/5 at kT0 itself.
  // The order follows these times and not the file, where 2:240/5 comes first.
  EXPECT_EQ(
      Names(book.Complete("han")),
      (std::vector<std::string>{"Hanna Schulz 2:240/6", "Hans Meier 1:1/1", "Hans Meier 2:240/5"}));
  // The blank at the end counts, so Hanna Schulz drops out.
  EXPECT_EQ(Names(book.Complete("HANS ")),
            (std::vector<std::string>{"Hans Meier 1:1/1", "Hans Meier 2:240/5"}));
  EXPECT_EQ(Names(book.Complete("\xC3\xBC")),  // ü finds Ü
            std::vector<std::string>{"\xC3\x9C"
                                     "lrich Gans 2:240/7"});
  EXPECT_TRUE(book.Complete("Meier").empty());  // a prefix, not a part
  // The empty prefix matches all four entries, as each has a valid address.
  EXPECT_EQ(book.Complete("").size(), 4u);
}

TEST(AddressBook, AShortNameStandsForNameAndAddress) {
  TestDir dir;
  AddressBook book = AddressBook::InDirectory(dir.Path());
  // One entry has no short name on purpose: the lookup of "" below must not find it.
  ASSERT_TRUE(book.WriteAll({{"Hans Meier", "2:240/5", "hm", kT0},
                             {"Sysop fsxNet", "21:1/100", "FSX", kT0},
                             {"Ohne Kurzname", "2:240/9", "", kT0}})
                  .Ok());
  std::optional<AddressBookEntry> hm = book.ExpandShortName(" HM ");
  // ASSERT ends the test here when nothing was found, before the lines below dereference an empty
  // optional.
  ASSERT_TRUE(hm);
  EXPECT_EQ(hm->Name, "Hans Meier");
  EXPECT_EQ(hm->Address, "2:240/5");
  ASSERT_TRUE(book.ExpandShortName("fsx"));
  EXPECT_EQ(book.ExpandShortName("fsx")->Address, "21:1/100");
  // A short name has to match whole; unlike in Complete, its beginning is not enough. The full
  // name is no substitute for it either.
  EXPECT_FALSE(book.ExpandShortName("h"));
  EXPECT_FALSE(book.ExpandShortName(""));
  EXPECT_FALSE(book.ExpandShortName("Hans Meier"));
  // Remembering keeps the short name.
  ASSERT_TRUE(book.Remember("Hans Meier", A("2:240/5"), kT0 + kDay).Ok());
  // The whole entry is compared: the time has moved on by a day, while "hm" from WriteAll is still
  // there.
  EXPECT_EQ(book.Entries()[0], (AddressBookEntry{"Hans Meier", "2:240/5", "hm", kT0 + kDay}));
}

TEST(AddressBook, TheSettingsPageEditsAndDeletes) {
  TestDir dir;
  AddressBook book = AddressBook::InDirectory(dir.Path());
  ASSERT_TRUE(book.Remember("Hans Meier", A("2:240/5"), kT0).Ok());
  ASSERT_TRUE(book.Remember("Paul Punkt", A("2:240/5.1"), kT0).Ok());
  ASSERT_TRUE(book.Remember("Otto Normal", A("2:240/6"), kT0).Ok());

  // Index 1 is Paul Punkt, the second one remembered. Deleting index 0 afterwards moves him to 0
  // and Otto Normal to 1.
  ASSERT_TRUE(book.Edit(1, {"Paul Punkt", "2:240/5.2", "pp", kT0}).Ok());
  ASSERT_TRUE(book.Delete(0).Ok());
  EXPECT_TRUE(book.Delete(5).Ok());  // out of range: nothing
  EXPECT_EQ(book.Entries(), (std::vector<AddressBookEntry>{{"Paul Punkt", "2:240/5.2", "pp", kT0},
                                                           {"Otto Normal", "2:240/6", "", kT0}}));
  // Three entries became two, so the section that held the third must be gone and not merely lie
  // past the count.
  EXPECT_EQ(ReadText(book.Path()).find("[Eintrag3]"), std::string::npos);

  // Refused changes leave the file as it was.
  const std::string before = ReadText(book.Path());
  // One entry that must be refused, with the exact message expected for it.
  struct Refusal {
    AddressBookEntry entry;
    const char* message;
  };
  // "2:240" lacks the node, the empty address leaves the end of the message empty, and "PP"
  // collides with the "pp" of entry 0 because letter case does not count.
  const Refusal refusals[] = {
      {{"", "2:240/7", "", 0}, "Name fehlt (Adresse 2:240/7)."},
      {{"Neu", "2:240", "", 0}, "Falsche Netzadresse bei Neu: 2:240"},
      {{"Neu", "", "", 0}, "Falsche Netzadresse bei Neu: "},
      {{"Neu", "2:240/7", "PP", 0}, "Kurzname doppelt vergeben: PP"},
  };
  for (const Refusal& r : refusals) {
    // Each row replaces entry 1. As no refused change is stored, every row starts from the same
    // two entries.
    AddressBookResult result = book.Edit(1, r.entry);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Message(), r.message);
  }
  EXPECT_EQ(ReadText(book.Path()), before);
}

TEST(AddressBook, HandEditedAndFailingFilesLoseNothing) {
  TestDir dir;
  AddressBook book = AddressBook::InDirectory(dir.Path());
  // A bad address, a missing time, sections past the count, a comment.
  WriteWholeFile(book.Path(), std::string("; meine Adressen\n[Adressbuch]\nAnzahl=3\n"
                                          "[Eintrag2]\nName=Kaputt\nAdresse=irgendwo\n"
                                          "[Eintrag1]\nName=Hans Meier\nAdresse=2:240/5\n"
                                          "Zuletzt=gestern\n"
                                          "[Eintrag9]\nName=Alt\nAdresse=1:1/1\n"));
  // Eintrag2 stands first in the file, yet the list follows the numbers. Eintrag9 lies past
  // Anzahl=3 and is not listed; that no Eintrag3 exists does no harm.
  EXPECT_EQ(Names(book.Entries()),
            (std::vector<std::string>{"Hans Meier 2:240/5", "Kaputt irgendwo"}));
  // "gestern" is not in the time form and so reads as 0, unknown.
  EXPECT_EQ(book.Entries()[0].LastUsed, 0);
  // The bad entry is listed, never offered.
  EXPECT_EQ(Names(book.Complete("")), std::vector<std::string>{"Hans Meier 2:240/5"});
  ASSERT_TRUE(book.Remember("Neu", A("2:240/8"), kT0).Ok());
  // The rewrite keeps the entry with the unreadable address and puts the new one behind it.
  EXPECT_EQ(Names(book.Entries()),
            (std::vector<std::string>{"Hans Meier 2:240/5", "Kaputt irgendwo", "Neu 2:240/8"}));
  // rfind with position 0 can match only at the start, so this tests that the file still begins
  // with its comment line.
  EXPECT_EQ(ReadText(book.Path()).rfind("; meine Adressen\n", 0), 0u);

  // A failed write says so and changes nothing.
  const std::string before = ReadText(book.Path());
  FaultInjectingFileSystem faults;
  // From here to the end of the test the file operations run through the failing file system, so
  // the comparison text is read before this.
  ScopedFileSystem installed(&faults);
  faults.FailAt(1, 39, FsOp::Write);
  AddressBookResult result = book.Remember("Noch einer", A("2:240/9"), kT0);
  EXPECT_FALSE(result.Ok());
  // The text of the write error arrives unchanged through AddressBookResult::From.
  EXPECT_EQ(result.Message(), "Kann nicht nach " + book.Path() + " schreiben");
  // The old contents are still there in full, neither cut short nor half rewritten.
  EXPECT_EQ(ReadText(book.Path()), before);
}

}  // namespace
