/*
 * Translates the fixed records of a Squish base between raw bytes and fields, and holds the rules
 * for attribute bits and the name hash. Frame headers and index entries are decoded and encoded
 * whole, with the same offsets both ways, while a message header stays a byte array whose fields
 * are read and set in place. The caller must supply 28 bytes for a frame header and 12 for an
 * index entry, as no length is checked.
 */
#include "msgbase/squish/squishlayout.h"

#include "msgbase/core/text.h"

namespace squish {

void FrameHeader::Decode(const uint8_t* p) {
  FrameId = GetU32(p);
  NextFrame = GetU32(p + 4);
  PrevFrame = GetU32(p + 8);
  FrameLength = GetU32(p + 12);
  MsgLength = GetU32(p + 16);
  ControlLength = GetU32(p + 20);
  FrameType = GetU16(p + 24);
  Reserved = GetU16(p + 26);
}

void FrameHeader::Encode(uint8_t* p) const {
  PutU32(p, FrameId);
  PutU32(p + 4, NextFrame);
  PutU32(p + 8, PrevFrame);
  PutU32(p + 12, FrameLength);
  PutU32(p + 16, MsgLength);
  PutU32(p + 20, ControlLength);
  PutU16(p + 24, FrameType);
  PutU16(p + 26, Reserved);
}

// The field value is itself the byte offset, and the four u16 parts follow one another from there.
FidoAddress MsgHeader::Address(MsgField field) const {
  const uint8_t* p = Bytes.data() + field;
  FidoAddress a;
  a.Zone = GetU16(p);
  a.Net = GetU16(p + 2);
  a.Node = GetU16(p + 4);
  a.Point = GetU16(p + 6);
  return a;
}

void MsgHeader::SetAddress(MsgField field, const FidoAddress& address) {
  uint8_t* p = Bytes.data() + field;
  PutU16(p, address.Zone);
  PutU16(p + 2, address.Net);
  PutU16(p + 4, address.Node);
  PutU16(p + 6, address.Point);
}

std::string MsgHeader::Text(MsgField field, size_t size) const {
  return ArrayToText(Bytes.data() + field, size);
}

void MsgHeader::SetText(MsgField field, size_t size, const std::string& text) {
  TextToArray(text, size, Bytes.data() + field);
}

void IndexEntry::Decode(const uint8_t* p) {
  FrameOffset = GetU32(p);
  Umsgid = GetU32(p + 4);
  NameHashValue = GetU32(p + 8);
}

void IndexEntry::Encode(uint8_t* p) const {
  PutU32(p, FrameOffset);
  PutU32(p + 4, Umsgid);
  PutU32(p + 8, NameHashValue);
}

uint32_t AttributeBit(MsgAttribute attribute) {
  switch (attribute) {
    case MsgAttribute::Private:
      return kAttrPrivate;
    case MsgAttribute::Crash:
      return kAttrCrash;
    case MsgAttribute::Received:
      return kAttrReceived;
    case MsgAttribute::Sent:
      return kAttrSent;
    case MsgAttribute::FileAttach:
      return kAttrFileAttach;
    case MsgAttribute::KillSent:
      return kAttrKillSent;
    case MsgAttribute::Local:
      return kAttrLocal;
    case MsgAttribute::FileRequest:
      return kAttrFileRequest;
    case MsgAttribute::ReceiptRequest:
      return kAttrReceiptRequest;
    case MsgAttribute::IsReceipt:
      return kAttrIsReceipt;
    case MsgAttribute::AuditRequest:
      return kAttrAuditRequest;
    // These two have no bit here; with 0, an OR or a test against the result has no effect.
    case MsgAttribute::Deleted:
    case MsgAttribute::Echoed:
      return 0;
  }
  return 0;
}

uint32_t NameHash(const std::string& name) {
  uint32_t h = 0;
  for (char c : name) {
    // The cast keeps characters above 127 from being added as negative numbers. "AB" gives 0x61,
    // then 0x610 + 0x62 = 0x672.
    h = (h << 4) + static_cast<uint8_t>(LowerChar(c));
    uint32_t g = h & 0xF0000000u;
    // Bits 28 to 31 are copied down to bits 4 to 7 before the next shift drops them.
    if (g != 0) h = h | (g >> 24) | g;
  }
  return h & 0x7FFFFFFFu;
}

}  // namespace squish
