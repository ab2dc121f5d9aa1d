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
inline constexpr const char* HeaderExt = ".jhr";
inline constexpr const char* TextExt = ".jdt";
inline constexpr const char* IndexExt = ".jdx";
inline constexpr const char* LastReadExt = ".jlr";

// Base header at offset 0 of the header file.
inline constexpr size_t BaseHeaderSize = 1024;
inline constexpr size_t BhSignature = 0;
inline constexpr size_t BhDateCreated = 4;
inline constexpr size_t BhModCounter = 8;
inline constexpr size_t BhActiveMsgs = 12;
inline constexpr size_t BhPasswordCrc = 16;
inline constexpr size_t BhBaseMsgNum = 20;

// Message header, followed by SubfieldLength bytes of subfields.
inline constexpr size_t MsgHeaderSize = 76;
inline constexpr size_t MhSignature = 0;
inline constexpr size_t MhRevision = 4;
inline constexpr size_t MhSubfieldLength = 8;
inline constexpr size_t MhTimesRead = 12;
inline constexpr size_t MhMsgIdCrc = 16;
inline constexpr size_t MhReplyIdCrc = 20;
inline constexpr size_t MhReplyTo = 24;
inline constexpr size_t MhFirstReply = 28;
inline constexpr size_t MhNextReply = 32;
inline constexpr size_t MhDateWritten = 36;
inline constexpr size_t MhDateReceived = 40;
inline constexpr size_t MhDateProcessed = 44;
inline constexpr size_t MhMsgNum = 48;
inline constexpr size_t MhAttributes = 52;
inline constexpr size_t MhAttributes2 = 56;
inline constexpr size_t MhTextOffset = 60;
inline constexpr size_t MhTextLength = 64;
inline constexpr size_t MhPasswordCrc = 68;
inline constexpr size_t MhCost = 72;

// Subfield: id, high id, data length, then the data.
inline constexpr size_t SubfieldHeaderSize = 8;
inline constexpr size_t SfId = 0;
inline constexpr size_t SfHighId = 2;
inline constexpr size_t SfDataLength = 4;

// Index record: recipient CRC and header offset.
inline constexpr size_t IndexRecordSize = 8;
inline constexpr size_t IxToCrc = 0;
inline constexpr size_t IxHeaderOffset = 4;

// Last-read record.
inline constexpr size_t LastReadRecordSize = 16;
inline constexpr size_t LrUserCrc = 0;
inline constexpr size_t LrUserId = 4;
inline constexpr size_t LrLastReadMsg = 8;
inline constexpr size_t LrHighReadMsg = 12;

inline constexpr uint32_t NoCrc = 0xFFFFFFFF;
inline constexpr uint32_t NoPassword = 0xFFFFFFFF;
inline constexpr uint32_t DeletedIndexValue = 0xFFFFFFFF;

// Subfield ids this program reads or writes.
enum SubfieldId : uint16_t {
  SfOrigAddress = 0,
  SfDestAddress = 1,
  SfSenderName = 2,
  SfReceiverName = 3,
  SfMsgId = 4,
  SfReplyId = 5,
  SfSubject = 6,
  SfPid = 7,
  SfTrace = 8,
  SfAttachedFile = 9,
  SfRequestedFile = 11,
  SfKludge = 2000,
  SfSeenBy = 2001,
  SfPath = 2002,
  SfFlags = 2003,
};

// Attribute bits of the Attributes field.
inline constexpr uint32_t AttrLocal = 0x00000001;
inline constexpr uint32_t AttrPrivate = 0x00000004;
inline constexpr uint32_t AttrReceived = 0x00000008;
inline constexpr uint32_t AttrSent = 0x00000010;
inline constexpr uint32_t AttrKillSent = 0x00000020;
inline constexpr uint32_t AttrCrash = 0x00000100;
inline constexpr uint32_t AttrFileRequest = 0x00001000;
inline constexpr uint32_t AttrFileAttach = 0x00002000;
inline constexpr uint32_t AttrReceiptRequest = 0x00010000;
inline constexpr uint32_t AttrConfirmRequest = 0x00020000;
inline constexpr uint32_t AttrTypeLocal = 0x00800000;
inline constexpr uint32_t AttrTypeEcho = 0x01000000;
inline constexpr uint32_t AttrTypeNet = 0x02000000;
inline constexpr uint32_t AttrDeleted = 0x80000000;

// The bit that carries an attribute, 0 where the format has none
// (IsReceipt, Echoed).
uint32_t AttributeBit(MsgAttribute attribute);

// CRC-32 of the lower-cased text without final inversion; the key of the
// recipient in the index and of MSGID and REPLY in the header.
uint32_t NameCrc(const std::string& text);

// An index record marks a deleted message by either of its fields.
inline bool IndexEntryDeleted(uint32_t toCrc, uint32_t headerOffset) {
  return toCrc == DeletedIndexValue || (headerOffset & 0x80000000u) != 0;
}

}  // namespace jam
