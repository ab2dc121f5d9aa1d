// The Ezycom files on disk: where an area's files lie, the 186-byte header
// record, the attribute bits, the recipient index entry and the place of an
// area's word in the combined last-read file. No file is touched here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ezycom {

// Areas the format knows.
inline constexpr int kFirstArea = 1;
inline constexpr int kLastArea = 1024;

// The header record.
inline constexpr size_t kHeaderSize = 186;
inline constexpr size_t kOffReplyTo = 0;
inline constexpr size_t kOffReplyNext = 2;
inline constexpr size_t kOffTextStart = 4;
inline constexpr size_t kOffTextLength = 8;
inline constexpr size_t kOffDestAddr = 12;
inline constexpr size_t kOffOrigAddr = 20;
inline constexpr size_t kOffCost = 28;
inline constexpr size_t kOffMsgAttr = 30;
inline constexpr size_t kOffNetAttr = 31;
inline constexpr size_t kOffWritten = 33;
inline constexpr size_t kOffWrittenCopy = 37;
inline constexpr size_t kOffToName = 41;
inline constexpr size_t kOffFromName = 77;
inline constexpr size_t kOffSubject = 113;
inline constexpr size_t kNameCapacity = 35;
inline constexpr size_t kSubjectCapacity = 72;

// Message attribute bits (byte 30).
inline constexpr uint8_t kMsgDeleted = 0x01;
inline constexpr uint8_t kMsgNetEchoed = 0x02;  // Echoed in a netmail area
inline constexpr uint8_t kMsgPrivate = 0x08;
inline constexpr uint8_t kMsgReceived = 0x10;
inline constexpr uint8_t kMsgEchoEchoed = 0x20;  // Echoed in an echomail area
inline constexpr uint8_t kMsgLocal = 0x40;
// Net attribute bits (byte 31).
inline constexpr uint8_t kNetKillSent = 0x01;
inline constexpr uint8_t kNetSent = 0x02;
inline constexpr uint8_t kNetFileAttach = 0x04;
inline constexpr uint8_t kNetCrash = 0x08;
inline constexpr uint8_t kNetFileRequest = 0x10;
inline constexpr uint8_t kNetReceiptRequest = 0x20;
inline constexpr uint8_t kNetIsReceipt = 0x80;

// The index files of the base directory.
inline constexpr size_t kFastEntrySize = 8;
inline constexpr uint32_t kExportSize = 1024;  // one byte per area
inline constexpr uint32_t kCountSize = 2048;   // one word per area
// Traditional spellings (see TEzycomMsgBase for the case of new files).
inline constexpr const char* kFastFileName = "MsgFast.Bbs";
inline constexpr const char* kExportFileName = "MsgExprt.Bbs";
inline constexpr const char* kCountFileName = "MsgCount.Bbs";
inline constexpr const char* kLastReadFileName = "LastComb.Bbs";

bool AreaValid(int area);
// "AREA" + group + "/" under the base directory (which ends in "/").
std::string AreaDirectory(const std::string& baseDir, int area);
std::string AreaDirectoryName(int area);  // "AREA" + group
// The area number with at least three digits: 7 gives "007", 1000 "1000".
std::string AreaDigits(int area);
std::string HeaderFileName(int area);  // MsgHnnn.BBS
std::string TextFileName(int area);    // MsgTnnn.BBS

// Byte offset of an area's word in the combined last-read file: word
// area + (area - 1) div 16, the first word of each group of 17 unused.
int64_t LastReadOffset(int area);

// The recipient index key: CRC-32 of the name with a..z upper-cased, from
// 0xFFFFFFFF, without final inversion.
uint32_t NameCrc(const std::string& name);

// A string[capacity] field: a length byte, then capacity bytes. A length
// byte above the capacity reads as the capacity.
std::string GetString(const uint8_t* field, size_t capacity);
// Stores the text cut to the capacity; the unused bytes become zero.
void PutString(uint8_t* field, size_t capacity, const std::string& text);

}  // namespace ezycom
