// The on-disk layout of a JAM message base: field offsets of the base header,
// the message header, subfields, index and last-read records, the subfield
// ids and attribute bits, and the name CRC the index is keyed by.
// All integers are little-endian; read and write them with bytes.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "msgbase/core/types.h"

namespace jam {

// File extensions. New files get these spellings; existing ones are found in
// any letter case.
inline constexpr const char* kHeaderExt = ".jhr";
inline constexpr const char* kTextExt = ".jdt";
inline constexpr const char* kIndexExt = ".jdx";
inline constexpr const char* kLastReadExt = ".jlr";

// Base header at offset 0 of the header file, which begins with the
// signature "JAM" and a zero byte, as does every message header.
inline constexpr uint32_t kSignature = 0x004D414A;
inline constexpr size_t kBaseHeaderSize = 1024;
inline constexpr size_t kBhSignature = 0;
inline constexpr size_t kBhDateCreated = 4;
inline constexpr size_t kBhModCounter = 8;
inline constexpr size_t kBhActiveMsgs = 12;
inline constexpr size_t kBhPasswordCrc = 16;
inline constexpr size_t kBhBaseMsgNum = 20;

// Message header, followed by SubfieldLength bytes of subfields.
inline constexpr size_t kMsgHeaderSize = 76;
inline constexpr size_t kMhSignature = 0;
inline constexpr size_t kMhRevision = 4;
inline constexpr size_t kMhSubfieldLength = 8;
inline constexpr size_t kMhTimesRead = 12;
inline constexpr size_t kMhMsgIdCrc = 16;
inline constexpr size_t kMhReplyIdCrc = 20;
inline constexpr size_t kMhReplyTo = 24;
inline constexpr size_t kMhFirstReply = 28;
inline constexpr size_t kMhNextReply = 32;
inline constexpr size_t kMhDateWritten = 36;
inline constexpr size_t kMhDateReceived = 40;
inline constexpr size_t kMhDateProcessed = 44;
inline constexpr size_t kMhMsgNum = 48;
inline constexpr size_t kMhAttributes = 52;
inline constexpr size_t kMhAttributes2 = 56;
inline constexpr size_t kMhTextOffset = 60;
inline constexpr size_t kMhTextLength = 64;
inline constexpr size_t kMhPasswordCrc = 68;
inline constexpr size_t kMhCost = 72;

// Subfield: id, high id, data length, then the data.
inline constexpr size_t kSubfieldHeaderSize = 8;
inline constexpr size_t kSfId = 0;
inline constexpr size_t kSfHighId = 2;
inline constexpr size_t kSfDataLength = 4;

// Index record: recipient CRC and header offset.
inline constexpr size_t kIndexRecordSize = 8;
inline constexpr size_t kIxToCrc = 0;
inline constexpr size_t kIxHeaderOffset = 4;

// Last-read record.
inline constexpr size_t kLastReadRecordSize = 16;
inline constexpr size_t kLrUserCrc = 0;
inline constexpr size_t kLrUserId = 4;
inline constexpr size_t kLrLastReadMsg = 8;
inline constexpr size_t kLrHighReadMsg = 12;

// Longest names and subject taken from a subfield or given to the setters.
inline constexpr size_t kNameMax = 65;
inline constexpr size_t kSubjectMax = 100;

inline constexpr uint32_t kNoCrc = 0xFFFFFFFF;
inline constexpr uint32_t kNoPassword = 0xFFFFFFFF;
inline constexpr uint32_t kDeletedIndexValue = 0xFFFFFFFF;

// Subfield ids this program reads or writes.
enum SubfieldId : uint16_t {
  kSfOrigAddress = 0,
  kSfDestAddress = 1,
  kSfSenderName = 2,
  kSfReceiverName = 3,
  kSfMsgId = 4,
  kSfReplyId = 5,
  kSfSubject = 6,
  kSfPid = 7,
  kSfTrace = 8,
  kSfAttachedFile = 9,
  kSfRequestedFile = 11,
  kSfKludge = 2000,
  kSfSeenBy = 2001,
  kSfPath = 2002,
  kSfFlags = 2003,
  kSfTzutc = 2004,
};

// Attribute bits of the Attributes field.
inline constexpr uint32_t kAttrLocal = 0x00000001;
inline constexpr uint32_t kAttrPrivate = 0x00000004;
inline constexpr uint32_t kAttrReceived = 0x00000008;
inline constexpr uint32_t kAttrSent = 0x00000010;
inline constexpr uint32_t kAttrKillSent = 0x00000020;
inline constexpr uint32_t kAttrHold = 0x00000080;
inline constexpr uint32_t kAttrCrash = 0x00000100;
inline constexpr uint32_t kAttrImmediate = 0x00000200;
inline constexpr uint32_t kAttrDirect = 0x00000400;
inline constexpr uint32_t kAttrFileRequest = 0x00001000;
inline constexpr uint32_t kAttrFileAttach = 0x00002000;
inline constexpr uint32_t kAttrReceiptRequest = 0x00010000;
inline constexpr uint32_t kAttrConfirmRequest = 0x00020000;
inline constexpr uint32_t kAttrTypeLocal = 0x00800000;
inline constexpr uint32_t kAttrTypeEcho = 0x01000000;
inline constexpr uint32_t kAttrTypeNet = 0x02000000;
inline constexpr uint32_t kAttrDeleted = 0x80000000;

// CRC-32 of the lower-cased text without final inversion; the key of the
// recipient in the index and of MSGID and REPLY in the header.
uint32_t NameCrc(const std::string& text);

// An index record marks a deleted message by either of its fields.
inline bool IndexEntryDeleted(uint32_t toCrc, uint32_t headerOffset) {
  return toCrc == kDeletedIndexValue || (headerOffset & 0x80000000u) != 0;
}

}  // namespace jam
