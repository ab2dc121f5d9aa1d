// Test support shared by the byte-flip test and the fuzz target: a base is
// built from arbitrary bytes, then every slot is driven over it with bounded
// loops. Only crashes, hangs and out-of-bounds access count as faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "msgbase/core/exercise.h"

// Splits the bytes into MSGINFO.BBS, MSGIDX.BBS, MSGTOIDX.BBS, MSGHDR.BBS,
// MSGTXT.BBS, LastRead.Bbs and ECHOMAIL.BBS in the directory.
void WriteBaseFromBytes(const std::string& dir, const uint8_t* data, size_t size);

// Opens board 1 and the board of the bytes' first index record and drives
// every slot over each under the base lock; Visited counts the messages of
// both boards' first walks.
ExerciseResult ExerciseBase(const std::string& dir);
