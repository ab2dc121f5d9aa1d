// Test support: the one table of what the tests know of each format's
// differences from the common contract, and fresh bases made through the
// factory the way a user's area would be.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "msgbase/core/msgbase.h"
#include "msgbase/core/storedform.h"

struct FormatTraits {
  const char* Name;
  char Letter;
  // The class the factory makes for the letter.
  const char* ClassName;
  // The AreaId of a base in a directory: the letter, Prefix (board or area
  // number), the directory, Suffix (the base's name below it).
  const char* Prefix;
  const char* Suffix;
  // A directory the format expects beside its files, not made by it.
  const char* AreaDir;
  // A file the format writes last-read pointers into only when it exists.
  const char* LastReadFile;
  StoredForm Stored;
  TextEnd Lines;
  // GetMsgNumber before any seek, and after a seek that found nothing in
  // an empty base.
  int32_t NumberBeforeSeek;
  // DeleteMessage without a current message reports an error (the others
  // give 0); either way nothing is deleted.
  bool DeleteWithoutMessageFails;
  // A Suffix naming the base after a dotted echo tag, where the format's
  // files carry the base's name; "" where the area is a directory (its
  // dotted case is a dotted directory).
  const char* DottedSuffix = "";
  // Every message is a file of its own, opened and closed to read it.
  bool FilePerMessage = false;
};

const std::vector<FormatTraits>& AllFormats();
// The row of a type letter (upper case); nullptr for none.
const FormatTraits* FormatByLetter(char letter);
void PrintTo(const FormatTraits& format, std::ostream* os);

// A fresh, empty base of the format in dir, through the factory: its
// AreaId, and an object on it opened (nullptr when that fails).
std::string FreshAreaId(const FormatTraits& format, const std::string& dir);
std::unique_ptr<TMsgBase> OpenArea(const std::string& areaId);
std::unique_ptr<TMsgBase> CreateFreshBase(const FormatTraits& format, const std::string& dir);
