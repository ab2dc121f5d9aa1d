// Test support shared by the byte-flip test, the fuzz target and the replay
// of its findings: a base is built from arbitrary bytes, then every slot is
// driven over it with bounded loops, and a message saved must read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "msgbase/core/exercise.h"
#include "msgbase/core/fuzzkit.h"

// The input form, in record units so that every input makes a base that
// opens with messages: byte 0 gives the message records n - 1 (n from 1 to
// 256), byte 1 the text blocks; then MSGINFO.BBS (406 bytes), n records of
// MSGIDX.BBS, MSGTOIDX.BBS and MSGHDR.BBS, the text blocks (what the input
// lacks is zero), and the rest is LastRead.Bbs. Counters above n are taken
// modulo n + 1, and the first and last index records of live messages get a
// board within 1..200, as a base that opens has them.
void WriteBaseFromBytes(const std::string& dir, const uint8_t* data, size_t size);
// The input form of a base's files (keyed by their traditional names);
// records and blocks beyond the form's 256 and 255 are left out.
std::vector<uint8_t> InputOfBase(const std::map<std::string, std::vector<uint8_t>>& files);

// Opens board 1 and the board of the bytes' first index record and drives
// every slot over each under the base lock; Visited counts the messages of
// both boards' first walks. The seed picks the message of the read-back
// check; parts the parts of the exercise.
ExerciseResult ExerciseBase(const std::string& dir, uint32_t seed = 0, uint32_t parts = kAllParts);

// One input of the fuzz target, on a fresh in-memory file system, with the
// parts of the exercise its seed picks (or those given).
FuzzVerdict HudsonFuzzOne(const uint8_t* data, size_t size, uint32_t parts = 0);
