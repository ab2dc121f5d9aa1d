// The Hudson files on disk: names, record sizes and field offsets, and the
// little-endian accessors for the counters and the header. One set of five
// files in one directory holds the messages of boards 1..200.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hudson {

// File names in their traditional spelling. Existing files are found in any
// letter case; a new base is made in lower case (as the Linux programs of
// this format open it), and a file added to an existing base follows the
// case of its MSGINFO.BBS (see THudsonMsgBase::FilePath).
inline constexpr const char* kInfoName = "MSGINFO.BBS";
inline constexpr const char* kIdxName = "MSGIDX.BBS";
inline constexpr const char* kToIdxName = "MSGTOIDX.BBS";
inline constexpr const char* kHdrName = "MSGHDR.BBS";
inline constexpr const char* kTxtName = "MSGTXT.BBS";
inline constexpr const char* kLastReadName = "LastRead.Bbs";
inline constexpr const char* kEchoMailName = "ECHOMAIL.BBS";
inline constexpr const char* kNetMailName = "NETMAIL.BBS";

// Record sizes.
inline constexpr uint32_t kInfoSize = 406;
inline constexpr uint32_t kIdxSize = 3;
inline constexpr uint32_t kToIdxSize = 36;
inline constexpr uint32_t kHdrSize = 187;
inline constexpr uint32_t kTxtSize = 256;
inline constexpr uint32_t kLastReadSize = 400;
inline constexpr uint32_t kExportSize = 2;

// The lock: the two bytes after the counters record. Some programs lock
// the first of them, others the second; holding both excludes either kind.
inline constexpr uint32_t kLockOffset = 406;
inline constexpr uint32_t kLockLength = 2;

inline constexpr int kBoards = 200;
inline constexpr uint16_t kDeletedNumber = 0xFFFF;
// Blocks one message may take when written, 255 characters each.
inline constexpr uint32_t kMaxWriteBlocks = 64;
inline constexpr uint32_t kBlockChars = 255;
// MSGTXT.BBS holding more blocks than this takes no further message.
inline constexpr int64_t kMaxTextBlocks = 65280;
// MSGIDX.BBS records read at a time while seeking, MSGTOIDX.BBS records
// read at a time by the personal search.
inline constexpr uint32_t kIndexChunk = 250;
inline constexpr uint32_t kToIdxChunk = 100;

// MSGINFO.BBS fields.
namespace info {
inline constexpr size_t kLowMsg = 0;
inline constexpr size_t kHighMsg = 2;
inline constexpr size_t kTotal = 4;
// Board b (1..200) at 4 + 2 * b.
inline constexpr size_t BoardCount(int board) { return 4 + 2 * static_cast<size_t>(board); }
}  // namespace info

// MSGHDR.BBS fields.
namespace hdr {
inline constexpr size_t kNumber = 0;
inline constexpr size_t kReplyTo = 2;
inline constexpr size_t kReplyNext = 4;
inline constexpr size_t kTimesRead = 6;
inline constexpr size_t kStartBlock = 8;
inline constexpr size_t kNumBlocks = 10;
inline constexpr size_t kDestNet = 12;
inline constexpr size_t kDestNode = 14;
inline constexpr size_t kOrigNet = 16;
inline constexpr size_t kOrigNode = 18;
inline constexpr size_t kDestZone = 20;
inline constexpr size_t kOrigZone = 21;
inline constexpr size_t kCost = 22;
inline constexpr size_t kMsgAttr = 24;
inline constexpr size_t kNetAttr = 25;
inline constexpr size_t kBoard = 26;
inline constexpr size_t kTime = 27;     // string[5]
inline constexpr size_t kDate = 33;     // string[8]
inline constexpr size_t kTo = 42;       // string[35]
inline constexpr size_t kFrom = 78;     // string[35]
inline constexpr size_t kSubject = 114; // string[72]
inline constexpr size_t kTimeCap = 5;
inline constexpr size_t kDateCap = 8;
inline constexpr size_t kNameCap = 35;
inline constexpr size_t kSubjectCap = 72;
}  // namespace hdr

// Message attribute bits (header byte 24).
inline constexpr uint8_t kMsgDeleted = 0x01;
inline constexpr uint8_t kMsgNetPending = 0x02;
inline constexpr uint8_t kMsgNetmail = 0x04;
inline constexpr uint8_t kMsgPrivate = 0x08;
inline constexpr uint8_t kMsgReceived = 0x10;
inline constexpr uint8_t kMsgEchoPending = 0x20;
inline constexpr uint8_t kMsgLocal = 0x40;
// Net attribute bits (header byte 25).
inline constexpr uint8_t kNetKillSent = 0x01;
inline constexpr uint8_t kNetSent = 0x02;
inline constexpr uint8_t kNetFileAttach = 0x04;
inline constexpr uint8_t kNetCrash = 0x08;
inline constexpr uint8_t kNetReceiptReq = 0x10;
inline constexpr uint8_t kNetAuditReq = 0x20;
inline constexpr uint8_t kNetIsReceipt = 0x40;
inline constexpr uint8_t kNetFileRequest = 0x80;

// The names MSGTOIDX.BBS holds in place of a recipient.
inline constexpr const char* kReceivedName = "* Received *";
inline constexpr const char* kDeletedName = "* Deleted *";
inline constexpr const char* kBlankName = "* Blank *";

using Header = std::array<uint8_t, kHdrSize>;
using Counters = std::array<uint8_t, kInfoSize>;

// A string[capacity] field: a length byte, then the characters. A length
// byte above the capacity counts as the capacity.
std::string GetPascalString(const uint8_t* field, size_t capacity);
// Stores the first capacity characters; the unused rest becomes zero.
void PutPascalString(uint8_t* field, size_t capacity, const std::string& text);

// The counters of a new base: lowest number 1, everything else 0.
Counters EmptyCounters();
// Board count of counters, 0 for a board outside 1..200.
uint16_t BoardCount(const Counters& counters, int board);
void SetBoardCount(Counters& counters, int board, uint16_t value);

inline bool ValidBoard(int board) { return board >= 1 && board <= kBoards; }

}  // namespace hudson
