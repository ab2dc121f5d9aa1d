// Builds JAM bases byte by byte for the tests, from the layout tables, and
// reads fields back out of the files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct JamFixtureMessage {
  uint32_t Attributes = 0;
  uint32_t DateWritten = 0;
  uint32_t ReplyTo = 0;
  uint32_t FirstReply = 0;
  uint32_t NextReply = 0;
  uint32_t Cost = 0;
  // Subfields in file order: id and data.
  std::vector<std::pair<uint16_t, std::string>> Subfields;
  std::string Text;
  // Marked deleted in the index (both fields 0xFFFFFFFF).
  bool DeletedInIndex = false;
  // Damage: values written instead of the true ones.
  std::optional<uint32_t> SubfieldLength;
  std::optional<uint32_t> TextOffset;
  std::optional<uint32_t> TextLength;
  std::optional<uint32_t> HeaderOffset;
  std::optional<uint32_t> ToCrc;
};

struct JamFixtureFiles {
  std::vector<uint8_t> Header;
  std::vector<uint8_t> Text;
  std::vector<uint8_t> Index;
  std::vector<uint8_t> LastRead;
};

struct JamFixture {
  uint32_t BaseMsgNum = 1;
  uint32_t ModCounter = 0;
  std::optional<uint32_t> ActiveMsgs;  // default: messages not deleted
  std::vector<JamFixtureMessage> Messages;
  // Last-read records: user key, last read, high read.
  std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> LastRead;

  JamFixtureFiles Build() const;
  // Writes base.jhr, base.jdt, base.jdx and base.jlr.
  void Write(const std::string& basePath) const;
};

// A message with the usual subfields.
JamFixtureMessage PlainMessage(const std::string& from, const std::string& to,
                               const std::string& subject, const std::string& text);

struct JamSubfieldSeen {
  uint16_t Id;
  std::string Data;
  friend bool operator==(const JamSubfieldSeen&, const JamSubfieldSeen&) = default;
};
// The subfields behind the message header at offset in a header file.
std::vector<JamSubfieldSeen> SubfieldsAt(const std::vector<uint8_t>& header, size_t offset);

class TJamMsgBase;
// A base object on the path, opened; nullptr (and a test failure) when
// OpenBase fails.
std::unique_ptr<TJamMsgBase> OpenJam(const std::string& basePath);
