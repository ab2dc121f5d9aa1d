/*
 * Keeps a list of netmail partners in an INI file and finds them again by name prefix or short
 * name. Lookups load the file and turn its sections into a vector; changes build a new vector and
 * write all of it back as sections numbered from 1. A position in Entries() is therefore what Edit
 * and Delete take as index. Names and short names are compared folded, while the stored text keeps
 * its spelling. WriteAll and Edit check the whole list first; Remember and Delete do not, so a bad
 * entry already in the file does not block them.
 */
#include "config/addressbook.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "config/catalogue.h"
#include "config/inivalue.h"
#include "msgbase/core/address.h"
#include "msgbase/core/datetime.h"

namespace {

constexpr const char* kBook = "Adressbuch";
constexpr const char* kCount = "Anzahl";
constexpr const char* kEntry = "Eintrag";  // + n
constexpr const char* kName = "Name";
constexpr const char* kAddress = "Adresse";
constexpr const char* kShortName = "Kurzname";
constexpr const char* kLastUsed = "Zuletzt";

std::string Trimmed(const std::string& text) {
  // Text made of blanks only has no first character to keep; without the early return substr would
  // throw for npos.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Letter case aside for ASCII and the Latin-1 letters (umlauts), on UTF-8:
// the two-byte forms of U+00C0..U+00DE (without U+00D7) become those of
// U+00E0..U+00FE.
std::string Folded(const std::string& utf8) {
  std::string folded = utf8;
  for (size_t i = 0; i < folded.size(); ++i) {
    // Read as unsigned: where plain char is signed, the byte 0xC3 would be negative and never
    // equal 0xC3.
    auto& c = reinterpret_cast<unsigned char&>(folded[i]);
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<unsigned char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < folded.size()) {
      auto& next = reinterpret_cast<unsigned char&>(folded[i + 1]);
      // Ü is C3 9C and becomes C3 BC (0x9C + 0x20 = 0xBC). 0x97 is the multiplication sign; ß
      // (0x9F) lies past the range and stays. The length in bytes never changes, which Complete
      // needs for its prefix test.
      if (next >= 0x80 && next <= 0x9E && next != 0x97)
        next = static_cast<unsigned char>(next + 0x20);
      ++i;
    }
  }
  return folded;
}

// "YYYY-MM-DD HH:MM:SS".
std::string TimeText(UnixTime when) {
  const DateTimeFields f = UnixToDateTime(when);
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", f.Year, f.Month, f.Day, f.Hour,
                f.Minute, f.Second);
  return text;
}

// Gives 0, the value for an unknown time, for text not in the form TimeText writes.
UnixTime ParseTimeText(const std::string& text) {
  DateTimeFields f;
  unsigned y, mo, d, h, mi, s;
  char end;
  // The final %c catches trailing text: "2026-12-18 10:15:00" converts exactly six values, the
  // same with an "x" behind it seven, and without the seconds only five.
  if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &end) != 6 ||
      mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) {
    return 0;
  }
  f = {static_cast<uint16_t>(y), static_cast<uint16_t>(mo), static_cast<uint16_t>(d),
       static_cast<uint16_t>(h), static_cast<uint16_t>(mi), static_cast<uint16_t>(s)};
  return DateTimeToUnix(f);
}

std::string Whole(const IniDocument& doc, const std::string& section, const char* key) {
  return doc.Value(section, key).value_or(std::string());
}

std::vector<AddressBookEntry> ReadEntries(const IniDocument& doc) {
  // The sections Eintrag1 .. Eintrag<Anzahl> that exist, by number: a
  // hand-typed huge count costs nothing.
  const int32_t count = doc.ReadInteger(kBook, kCount, 0);
  // Ordered by number, not by place in the file: with Eintrag2 standing before Eintrag1, Eintrag1
  // still comes first.
  std::map<int32_t, std::string> sections;
  for (const std::string& name : doc.Sections()) {
    std::optional<int32_t> n = NumberAfterPrefix(name, kEntry);
    if (n && *n >= 1 && *n <= count) sections.emplace(*n, name);
  }
  std::vector<AddressBookEntry> entries;
  for (const auto& [n, section] : sections) {
    AddressBookEntry e;
    e.Name = Whole(doc, section, kName);
    e.Address = Whole(doc, section, kAddress);
    e.ShortName = Whole(doc, section, kShortName);
    e.LastUsed = ParseTimeText(Whole(doc, section, kLastUsed));
    // An entry with neither name nor address is dropped, and gaps close: Eintrag1 and Eintrag3
    // become positions 0 and 1. An address that does not parse is kept, so that the next write
    // does not lose it.
    if (!e.Name.empty() || !e.Address.empty()) entries.push_back(std::move(e));
  }
  return entries;
}

void WriteEntries(IniDocument& doc, const std::vector<AddressBookEntry>& entries) {
  // Every numbered section goes, those past the count too; otherwise a shorter list would leave
  // old entries behind, and an old Kurzname or Zuletzt would join the entry now written under that
  // number.
  for (const std::string& name : doc.Sections()) {
    if (NumberAfterPrefix(name, kEntry)) doc.EraseSection(name);
  }
  doc.WriteInteger(kBook, kCount, static_cast<int32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string section = kEntry + FormatIniInteger(static_cast<int32_t>(i + 1));
    doc.WriteString(section, kName, entries[i].Name);
    doc.WriteString(section, kAddress, entries[i].Address);
    // No short name and no known time write no key; ReadEntries turns the missing keys back into
    // "" and 0.
    if (!entries[i].ShortName.empty()) doc.WriteString(section, kShortName, entries[i].ShortName);
    if (entries[i].LastUsed != 0)
      doc.WriteString(section, kLastUsed, TimeText(entries[i].LastUsed));
  }
}

// The zero address counts as invalid although it may parse. Use *address only after true.
bool ParsedAddress(const std::string& text, FidoAddress* address) {
  return TryParseNetAddress(Trimmed(text), address) && !address->IsZero();
}

}  // namespace

// The message must not be empty: Ok() tests nothing else, so an empty one would read as done.
AddressBookResult AddressBookResult::Refused(std::string message) {
  AddressBookResult result;
  result.message_ = std::move(message);
  return result;
}

AddressBookResult AddressBookResult::From(const IniResult& written) {
  return written.Ok() ? AddressBookResult() : Refused(written.Message());
}

std::string CheckAddressBook(const std::vector<AddressBookEntry>& entries) {
  std::map<std::string, std::string> shortNames;
  for (const AddressBookEntry& e : entries) {
    if (Trimmed(e.Name).empty()) return "Name fehlt (Adresse " + e.Address + ").";
    FidoAddress address;
    if (!ParsedAddress(e.Address, &address)) {
      return "Falsche Netzadresse bei " + e.Name + ": " + e.Address;
    }
    // The same key as in ExpandShortName, so " HM" and "hm" collide here just as they would on
    // lookup. Entries without a short name are passed over, or the second of them would count as a
    // duplicate.
    const std::string key = Folded(Trimmed(e.ShortName));
    if (key.empty()) continue;
    if (!shortNames.emplace(key, e.Name).second) {
      return "Kurzname doppelt vergeben: " + Trimmed(e.ShortName);
    }
  }
  return std::string();
}

AddressBook::AddressBook(std::string path) : file_(std::move(path)) {}

AddressBook AddressBook::InDirectory(const std::string& profileDir) {
  return AddressBook(ProgramFilePath(profileDir, kAddressBookName));
}

std::vector<AddressBookEntry> AddressBook::Entries() const { return ReadEntries(file_.Load()); }

AddressBookResult AddressBook::Remember(const std::string& name, const FidoAddress& address,
                                        UnixTime when) {
  const std::string trimmed = Trimmed(name);
  // Nothing to remember is no error: the caller gets Ok and the file is not touched.
  if (trimmed.empty() || address.IsZero()) return AddressBookResult();
  return AddressBookResult::From(file_.Update([&](IniDocument& doc) {
    // Read from the document being updated, so the list written back is based on the same state of
    // the file.
    std::vector<AddressBookEntry> entries = ReadEntries(doc);
    auto same = [&](const AddressBookEntry& e) {
      FidoAddress stored;
      // The address is compared parsed, not as text. A stored address that does not parse never
      // matches, so such an entry is left alone and a new one added.
      return Folded(Trimmed(e.Name)) == Folded(trimmed) && ParsedAddress(e.Address, &stored) &&
             stored == address;
    };
    auto it = std::find_if(entries.begin(), entries.end(), same);
    if (it != entries.end()) {
      // Only the time changes, even to an earlier one; the stored spelling and the short name
      // stay.
      it->LastUsed = when;
    } else {
      entries.push_back({trimmed, AddressToText(address), "", when});
    }
    WriteEntries(doc, entries);
  }));
}

std::vector<AddressBookEntry> AddressBook::Complete(const std::string& prefix) const {
  // Not trimmed: a blank typed after "Hans" belongs to the prefix and rules out "Hansen".
  const std::string key = Folded(prefix);
  std::vector<AddressBookEntry> found;
  for (AddressBookEntry& e : Entries()) {
    FidoAddress address;
    // A name shorter than the prefix compares unequal; an empty prefix matches every name.
    if (Folded(e.Name).compare(0, key.size(), key) == 0 && ParsedAddress(e.Address, &address)) {
      found.push_back(std::move(e));
    }
  }
  // Stable, so entries with the same time keep the order of the file; those with unknown time (0)
  // sink to the end.
  std::stable_sort(
      found.begin(), found.end(),
      [](const AddressBookEntry& a, const AddressBookEntry& b) { return a.LastUsed > b.LastUsed; });
  return found;
}

std::optional<AddressBookEntry> AddressBook::ExpandShortName(const std::string& shortName) const {
  const std::string key = Folded(Trimmed(shortName));
  // Entries without a short name fold to "" as well; an empty key would find the first of them.
  if (key.empty()) return std::nullopt;
  for (AddressBookEntry& e : Entries()) {
    FidoAddress address;
    // A hand-edited file may hold a short name twice; the first entry with a valid address wins.
    if (Folded(Trimmed(e.ShortName)) == key && ParsedAddress(e.Address, &address)) return e;
  }
  return std::nullopt;
}

AddressBookResult AddressBook::WriteAll(const std::vector<AddressBookEntry>& entries) {
  // Checked before the update begins, so a refused list never reaches the file.
  if (std::string problem = CheckAddressBook(entries); !problem.empty()) {
    return AddressBookResult::Refused(problem);
  }
  return AddressBookResult::From(
      file_.Update([&](IniDocument& doc) { WriteEntries(doc, entries); }));
}

// WriteAll checks the whole list, so an invalid entry elsewhere refuses this change too.
AddressBookResult AddressBook::Edit(size_t i, const AddressBookEntry& entry) {
  std::vector<AddressBookEntry> entries = Entries();
  if (i >= entries.size()) return AddressBookResult();
  entries[i] = entry;
  return WriteAll(entries);
}

AddressBookResult AddressBook::Delete(size_t i) {
  std::vector<AddressBookEntry> entries = Entries();
  if (i >= entries.size()) return AddressBookResult();
  // Later entries move up one position and get the next lower section number when written.
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  return AddressBookResult::From(
      file_.Update([&](IniDocument& doc) { WriteEntries(doc, entries); }));
}
