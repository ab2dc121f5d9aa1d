// Test support shared by the byte-flip test, the fuzz target and the replay
// of its findings: every slot driven over a JAM base of unknown content,
// every loop bounded, and a message saved read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/exercise.h"
#include "msgbase/core/fuzzkit.h"

// Opens the base at the path (a base that does not open counts as done)
// and exercises it; not Bounded when a walk or a text did not end within
// what the index and text files can hold. The seed picks the message of the
// read-back check; parts the parts of the exercise.
ExerciseResult ExerciseJamBase(const std::string& basePath, uint32_t seed = 0,
                               uint32_t parts = kAllParts);

// The fuzz input form: u32 base number, u16 lengths of the message-header
// area, the text file and the index file, then those bytes; the rest is the
// last-read file. The base header is made around the base number.
void WriteJamInput(const uint8_t* data, size_t size, const std::string& basePath);
// The input form of a base's four files (parts beyond 65535 bytes cut).
std::vector<uint8_t> JamInputOf(const std::vector<uint8_t>& jhr, const std::vector<uint8_t>& jdt,
                                const std::vector<uint8_t>& jdx, const std::vector<uint8_t>& jlr);

// One input of the fuzz target, on a fresh in-memory file system, with the
// parts of the exercise its seed picks (or those given).
FuzzVerdict JamFuzzOne(const uint8_t* data, size_t size, uint32_t parts = 0);
