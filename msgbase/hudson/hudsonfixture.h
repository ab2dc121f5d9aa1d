// Test support: Hudson bases built byte by byte from the file layouts, and
// readers of single fields for the assertions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FixtureMessage {
  uint16_t Number = 0;
  uint8_t Board = 1;
  std::string To = "Sysop";
  std::string From = "Writer";
  std::string Subject = "Subject";
  std::string Date = "03-07-96";
  std::string Time = "12:34";
  // The text, cut into blocks of 255 characters.
  std::string Text = "Hello\r";
  uint8_t MsgAttr = 0;
  uint8_t NetAttr = 0;
  uint16_t ReplyTo = 0;
  // A deleted message: index number 0xFFFF, "* Deleted *", bit 0.
  bool Deleted = false;
  // Overrides of the header's text run, for damaged bases.
  int StartBlock = -1;
  int NumBlocks = -1;
};

class HudsonFixture {
 public:
  HudsonFixture& Add(const FixtureMessage& message);
  // Writes the five files; the counters follow the messages unless set.
  void Write(const std::string& dir) const;

  // The counters written: lowest 1, highest the largest live number, the
  // live totals. Tests may change them before Write.
  uint16_t High = 0;
  bool CountersSet = false;

  std::vector<uint8_t> Info() const;
  std::vector<uint8_t> Idx, ToIdx, Hdr, Txt;

 private:
  std::vector<FixtureMessage> messages_;
};

// Fields of the files in a directory, read for assertions; the files are
// found in any letter case.
struct InfoFields {
  uint16_t Low = 0, High = 0, Total = 0;
  uint16_t Board[201] = {};
};
InfoFields ReadInfo(const std::string& dir);

struct IdxRecord {
  uint16_t Number = 0;
  uint8_t Board = 0;
};
std::vector<IdxRecord> ReadIdx(const std::string& dir);
std::vector<std::string> ReadToIdx(const std::string& dir);
std::vector<std::vector<uint8_t>> ReadHeaders(const std::string& dir);
std::vector<uint16_t> ReadWords(const std::string& path);
// The message text of a header, from the blocks it names.
std::string ReadStoredText(const std::string& dir, const std::vector<uint8_t>& header);

// A file of the base in the directory, in the spelling it has there (the
// name as given when it does not exist).
std::string BaseFile(const std::string& dir, const std::string& name);

// The location argument of a board in a directory: "005/dir".
std::string BoardPath(int board, const std::string& dir);
