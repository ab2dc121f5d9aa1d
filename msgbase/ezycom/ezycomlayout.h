// The Ezycom files on disk: where an area's files lie, the 186-byte header
// record, the attribute bits, the recipient index entry and the place of an
// area's word in the combined last-read file. No file is touched here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Areas the format knows.
constexpr int EzyFirstArea = 1;
constexpr int EzyLastArea = 1024;

// Error codes of this format besides the operating system's.
constexpr uint16_t EzyErrTextStart = 400;   // a header's text lies outside the text file
constexpr uint16_t EzyErrAreaNumber = 401;  // area number outside 1..1024
constexpr uint16_t EzyErrNoMessage = 402;   // no current message to change
constexpr uint16_t EzyErrTextFull = 403;    // the text file would pass 2 GiB
constexpr uint16_t EzyErrNotOpen = 103;     // the base is not open

// The header record.
constexpr size_t EzyHeaderSize = 186;
constexpr size_t EzyOffReplyTo = 0;
constexpr size_t EzyOffReplyNext = 2;
constexpr size_t EzyOffTextStart = 4;
constexpr size_t EzyOffTextLength = 8;
constexpr size_t EzyOffDestAddr = 12;
constexpr size_t EzyOffOrigAddr = 20;
constexpr size_t EzyOffCost = 28;
constexpr size_t EzyOffMsgAttr = 30;
constexpr size_t EzyOffNetAttr = 31;
constexpr size_t EzyOffWritten = 33;
constexpr size_t EzyOffWrittenCopy = 37;
constexpr size_t EzyOffToName = 41;
constexpr size_t EzyOffFromName = 77;
constexpr size_t EzyOffSubject = 113;
constexpr size_t EzyNameCapacity = 35;
constexpr size_t EzySubjectCapacity = 72;

// Message attribute bits (byte 30).
constexpr uint8_t EzyMsgDeleted = 0x01;
constexpr uint8_t EzyMsgNetEchoed = 0x02;  // Echoed in a netmail area
constexpr uint8_t EzyMsgPrivate = 0x08;
constexpr uint8_t EzyMsgReceived = 0x10;
constexpr uint8_t EzyMsgEchoEchoed = 0x20;  // Echoed in an echomail area
constexpr uint8_t EzyMsgLocal = 0x40;
// Net attribute bits (byte 31).
constexpr uint8_t EzyNetKillSent = 0x01;
constexpr uint8_t EzyNetSent = 0x02;
constexpr uint8_t EzyNetFileAttach = 0x04;
constexpr uint8_t EzyNetCrash = 0x08;
constexpr uint8_t EzyNetFileRequest = 0x10;
constexpr uint8_t EzyNetReceiptRequest = 0x20;
constexpr uint8_t EzyNetIsReceipt = 0x80;

// The index files of the base directory.
constexpr size_t EzyFastEntrySize = 8;
constexpr uint32_t EzyExportSize = 1024;  // one byte per area
constexpr uint32_t EzyCountSize = 2048;   // one word per area

bool EzyAreaValid(int area);
// "AREA" + group + "/" under the base directory (which ends in "/").
std::string EzyAreaDirectory(const std::string& baseDir, int area);
// The area number with at least three digits: 7 gives "007", 1000 "1000".
std::string EzyAreaDigits(int area);
std::string EzyHeaderFileName(int area);  // MsgHnnn.BBS
std::string EzyTextFileName(int area);    // MsgTnnn.BBS
extern const char* const EzyFastFileName;
extern const char* const EzyExportFileName;
extern const char* const EzyCountFileName;
extern const char* const EzyLastReadFileName;

// Byte offset of an area's word in the combined last-read file: word
// area + (area - 1) div 16, the first word of each group of 17 unused.
int64_t EzyLastReadOffset(int area);

// The recipient index key: CRC-32 of the name with a..z upper-cased, from
// 0xFFFFFFFF, without final inversion.
uint32_t EzyNameCrc(const std::string& name);

// A string[capacity] field: a length byte, then capacity bytes. A length
// byte above the capacity reads as the capacity.
std::string EzyGetString(const uint8_t* field, size_t capacity);
// Stores the text cut to the capacity; the unused bytes become zero.
void EzyPutString(uint8_t* field, size_t capacity, const std::string& text);
