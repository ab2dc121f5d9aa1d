// The serial numbers of the MSGID lines written for one profile. A serial
// never repeats: it is max(now in seconds, the last one + 1), the last one
// kept in a small file of the profile (eight hex digits) that is locked
// while it is read and written, so the program and varnel-mb, in any number
// of processes, never hand out the same one.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kMsgIdSerialFileName = "MSGID.VNL";

// The next serial for the file at path (created when missing); 0 and the
// serial, or the error code of the file (the serial is then still one this
// process has not handed out before, from the clock).
uint16_t NextMsgIdSerial(const std::string& path, uint32_t now, uint32_t* serial);
