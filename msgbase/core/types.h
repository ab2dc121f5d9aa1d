// FidoNet vocabulary shared by every message-base format and the windows.
#pragma once

#include <cstddef>
#include <cstdint>

// One node address. The all-zero address stands for "no address".
struct FidoAddress {
  uint16_t Zone = 0;
  uint16_t Net = 0;
  uint16_t Node = 0;
  uint16_t Point = 0;

  bool IsZero() const { return Zone == 0 && Net == 0 && Node == 0 && Point == 0; }
  friend bool operator==(const FidoAddress&, const FidoAddress&) = default;
};

// The thirteen per-message attributes; each format maps them to its bits.
enum class MsgAttribute : uint8_t {
  Local,
  Crash,
  KillSent,
  Sent,
  FileAttach,
  AuditRequest,
  ReceiptRequest,
  IsReceipt,
  Private,
  Deleted,
  Received,
  FileRequest,
  Echoed,
};
inline constexpr size_t kMsgAttributeCount = 13;

// The bit of an attribute in the FTS-0001 attribute word, 0 where it has none
// (Deleted, Echoed).
constexpr uint16_t Fts0001AttributeMask(MsgAttribute attribute) {
  switch (attribute) {
    case MsgAttribute::Private: return 0x0001;
    case MsgAttribute::Crash: return 0x0002;
    case MsgAttribute::Received: return 0x0004;
    case MsgAttribute::Sent: return 0x0008;
    case MsgAttribute::FileAttach: return 0x0010;
    case MsgAttribute::KillSent: return 0x0080;
    case MsgAttribute::Local: return 0x0100;
    case MsgAttribute::FileRequest: return 0x0800;
    case MsgAttribute::ReceiptRequest: return 0x1000;
    case MsgAttribute::IsReceipt: return 0x2000;
    case MsgAttribute::AuditRequest: return 0x4000;
    case MsgAttribute::Deleted:
    case MsgAttribute::Echoed: return 0;
  }
  return 0;
}

// Packed DOS date and time: high word date (year-1980, month, day),
// low word time (hour, minute, seconds/2).
using DosDateTime = uint32_t;

struct DateTimeFields {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t Day = 0;
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  friend bool operator==(const DateTimeFields&, const DateTimeFields&) = default;
};

// Seconds since 1970-01-01 00:00:00, taken as local time. Held in 64 bits:
// stored dates reach 2079 (two-digit years), beyond a signed 32-bit count,
// and JAM keeps them unsigned.
using UnixTime = int64_t;
