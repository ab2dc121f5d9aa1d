// Drives an Ezycom area of unknown, perhaps damaged, content through every
// slot: walks both ways, reads every header and text, searches, changes and
// deletes, saves messages (one of them read back), reads and writes the
// last-read word. Used by the byte-flip test, the fuzz target and the
// replay of its findings; it asserts nothing itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/exercise.h"
#include "msgbase/core/fuzzkit.h"

// Not Bounded when a walk or a text did not end within its bound (a hang);
// every bound follows from the sizes of the area's files. The seed picks
// the message of the read-back check; parts the parts of the exercise.
ExerciseResult ExerciseEzycomArea(const std::string& location, uint32_t seed = 0,
                                  uint32_t parts = kAllParts);

// The fuzz input form, for area 7 of the base directory: two bytes giving
// the header file's length (taken modulo what is left), the header file,
// then the text file; the index files and the last-read file are fixed small
// files, so the input concentrates on the area's own records.
void WriteEzycomInput(const uint8_t* data, size_t size, const std::string& baseDir);
std::vector<uint8_t> EzycomInputOf(const std::vector<uint8_t>& headers,
                                   const std::vector<uint8_t>& texts);

// One input of the fuzz target, on a fresh in-memory file system, with the
// parts of the exercise its seed picks (or those given).
FuzzVerdict EzycomFuzzOne(const uint8_t* data, size_t size, uint32_t parts = 0);
