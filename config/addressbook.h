// The address book of netmail: whoever one writes netmail to is remembered
// with name, address and the time of the last netmail, in the profile's
// file "ADRESSEN.VNL" (INI form, rewritten atomically like the other
// configuration files). An entry may have a short name ("Kurzname") that
// stands for its name and address in the recipient field.
//
//   [Adressbuch]
//   Anzahl=2
//   [Eintrag1]
//   Name=Hans Meier
//   Adresse=2:240/5
//   Kurzname=hm
//   Zuletzt=2026-12-18 10:15:00
//
// Like the rest of the configuration nothing is cached: every call reads
// the file, every change writes it at once. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/inifile.h"
#include "msgbase/core/types.h"

inline constexpr const char* kAddressBookName = "ADRESSEN.VNL";

struct AddressBookEntry {
  std::string Name;
  std::string Address;    // zone:net/node[.point] as stored
  std::string ShortName;  // "" for none
  UnixTime LastUsed = 0;  // local time, as the core's dates; 0 when unknown
  friend bool operator==(const AddressBookEntry&, const AddressBookEntry&) = default;
};

// The result of a change: refused (with the reason) or not written (with
// the text of the write error), or done.
class [[nodiscard]] AddressBookResult {
 public:
  AddressBookResult() = default;  // done
  static AddressBookResult Refused(std::string message);
  static AddressBookResult From(const IniResult& written);

  bool Ok() const { return message_.empty(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// "" when the entries may be stored, else the German reason for the first
// one that may not: a name or an address missing, an address that does not
// parse, a short name given twice (letter case aside).
std::string CheckAddressBook(const std::vector<AddressBookEntry>& entries);

class AddressBook {
 public:
  explicit AddressBook(std::string path);
  // profileDir + "ADRESSEN.VNL".
  static AddressBook InDirectory(const std::string& profileDir);
  const std::string& Path() const { return file_.Path(); }

  // Every entry, in the order of the file (as the settings page lists them).
  std::vector<AddressBookEntry> Entries() const;

  // A netmail to name at address was written at `when`: the entry of that
  // name (letter case aside) and address gets the new time, or a new entry
  // is added. An empty name or the zero address is not remembered.
  AddressBookResult Remember(const std::string& name, const FidoAddress& address, UnixTime when);

  // The entries whose name begins with prefix (letter case aside), most
  // recently used first; entries whose address does not parse are left out.
  std::vector<AddressBookEntry> Complete(const std::string& prefix) const;
  // The entry of that short name (letter case and surrounding blanks
  // aside), or nothing.
  std::optional<AddressBookEntry> ExpandShortName(const std::string& shortName) const;

  // For the settings page: all entries at once, after CheckAddressBook.
  AddressBookResult WriteAll(const std::vector<AddressBookEntry>& entries);
  // Entry i of Entries() changed or removed (nothing for an i out of range).
  AddressBookResult Edit(size_t i, const AddressBookEntry& entry);
  AddressBookResult Delete(size_t i);

 private:
  IniFile file_;
};
