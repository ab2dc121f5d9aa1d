// The on-disk records of a Squish base: the base header at the start of the
// .sqd file, the frame header in front of every message or free frame, the
// message header after it, and the 12-byte entries of the .sqi file. All
// integers are little-endian; records are read into byte buffers and taken
// apart with the field helpers, never by casting structs over them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "msgbase/core/bytes.h"
#include "msgbase/core/types.h"

namespace squish {

// Base header: 256 bytes in every base we create; a longer one (up to the
// size of the buffer) is read and written with its own length. A header
// shorter than its fields cannot be kept up to date and is refused.
inline constexpr uint16_t kStandardBaseHeaderLength = 256;
inline constexpr uint16_t kMaxBaseHeaderLength = 356;
inline constexpr uint16_t kMinBaseHeaderLength = 132;

// Byte offsets of the base header fields.
enum BaseField : size_t {
  kHeaderLength = 0,       // u16
  kNumMsg = 4,             // u32
  kHighMsg = 8,            // u32
  kSkipMsg = 12,           // u32
  kHighWater = 16,         // u32
  kNextUid = 20,           // u32
  kBaseName = 24,          // 80 bytes, zero-terminated
  kBeginFrame = 104,       // u32
  kLastFrame = 108,        // u32
  kFreeFrame = 112,        // u32
  kLastFreeFrame = 116,    // u32
  kEndFrame = 120,         // u32
  kMaxMsg = 124,           // u32
  kKeepDays = 128,         // u16
  kFrameHeaderSize = 130,  // u16
};
inline constexpr size_t kBaseNameSize = 80;

// The in-memory base header: the bytes as read, so reserved and unknown
// fields go back to the file unchanged.
struct BaseHeader {
  std::array<uint8_t, kMaxBaseHeaderLength> Bytes{};

  uint32_t U32(BaseField field) const { return GetU32(Bytes.data() + field); }
  void SetU32(BaseField field, uint32_t value) { PutU32(Bytes.data() + field, value); }
  uint16_t U16(BaseField field) const { return GetU16(Bytes.data() + field); }
  void SetU16(BaseField field, uint16_t value) { PutU16(Bytes.data() + field, value); }
};

// Frame header: the first 28 bytes at every frame offset (a base may
// declare a larger frame header; the rest is skipped).
inline constexpr uint16_t kFrameHeaderFields = 28;
inline constexpr uint32_t kFrameId = 0xAFAE4453;
inline constexpr uint16_t kFrameMessage = 0;
inline constexpr uint16_t kFrameFree = 1;

struct FrameHeader {
  uint32_t FrameId = 0;
  uint32_t NextFrame = 0;
  uint32_t PrevFrame = 0;
  uint32_t FrameLength = 0;    // bytes owned after the frame header
  uint32_t MsgLength = 0;      // bytes in use: message header, control area, text
  uint32_t ControlLength = 0;  // control area between message header and text
  uint16_t FrameType = 0;
  uint16_t Reserved = 0;

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  friend bool operator==(const FrameHeader&, const FrameHeader&) = default;
};

// Message header: 238 bytes after the frame header.
inline constexpr uint32_t kMsgHeaderSize = 238;

enum MsgField : size_t {
  kAttributes = 0,     // u32
  kFromName = 4,       // 36 bytes
  kToName = 40,        // 36 bytes
  kSubject = 76,       // 72 bytes
  kOrigAddr = 148,     // 4 x u16
  kDestAddr = 156,     // 4 x u16
  kDateWritten = 164,  // u32: DOS date low, DOS time high
  kDateArrived = 168,  // u32, same form
  kUtcOffset = 172,    // u16
  kReplyTo = 174,      // u32
  kReplies = 178,      // 9 x u32; the first is the next reply
  kUmsgid = 214,       // u32
  kFtsDate = 218,      // 20 bytes
};
inline constexpr size_t kSubjectSize = 72;
inline constexpr size_t kFtsDateSize = 20;
// Names are read as at most 35 characters and written as at most 34 and a
// zero byte; the subject as at most 72 and 71.
inline constexpr size_t kNameTextSize = 35;

struct MsgHeader {
  std::array<uint8_t, kMsgHeaderSize> Bytes{};

  uint32_t U32(MsgField field) const { return GetU32(Bytes.data() + field); }
  void SetU32(MsgField field, uint32_t value) { PutU32(Bytes.data() + field, value); }
  FidoAddress Address(MsgField field) const;
  void SetAddress(MsgField field, const FidoAddress& address);
  std::string Text(MsgField field, size_t size) const;
  void SetText(MsgField field, size_t size, const std::string& text);
};

// Index entry: 12 bytes per message in the .sqi file, oldest first.
inline constexpr uint32_t kIndexEntrySize = 12;

struct IndexEntry {
  uint32_t FrameOffset = 0;
  uint32_t Umsgid = 0;
  uint32_t NameHashValue = 0;

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// Attribute bits of the message header.
inline constexpr uint32_t kAttrPrivate = 0x00000001;
inline constexpr uint32_t kAttrCrash = 0x00000002;
inline constexpr uint32_t kAttrReceived = 0x00000004;
inline constexpr uint32_t kAttrSent = 0x00000008;
inline constexpr uint32_t kAttrFileAttach = 0x00000010;
inline constexpr uint32_t kAttrKillSent = 0x00000080;
inline constexpr uint32_t kAttrLocal = 0x00000100;
inline constexpr uint32_t kAttrFileRequest = 0x00000800;
inline constexpr uint32_t kAttrReceiptRequest = 0x00001000;
inline constexpr uint32_t kAttrIsReceipt = 0x00002000;
inline constexpr uint32_t kAttrAuditRequest = 0x00004000;
// Set once the message has been exported; Echoed is its negation.
inline constexpr uint32_t kAttrScanned = 0x00010000;

// The bit carrying an attribute; 0 for Deleted and Echoed, which have none
// of their own.
uint32_t AttributeBit(MsgAttribute attribute);

// The hash of a recipient name kept in the index for the personal search.
// Only "A".."Z" are folded to lower case.
uint32_t NameHash(const std::string& name);

// Message dates hold the DOS date in the low half and the time in the high
// half, the reverse of DosDateTime; the same swap converts both ways.
inline uint32_t SwapHalves(uint32_t value) { return (value << 16) | (value >> 16); }

}  // namespace squish
