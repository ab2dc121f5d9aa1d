// Runs every reading and writing slot over whatever lies in a *.MSG
// directory, for the damage test, the fuzz target and the replay of its
// findings: nothing may crash, hang or read outside a buffer, whatever the
// files hold, and a message saved must read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/exercise.h"
#include "msgbase/core/fuzzkit.h"

// The seed picks the message of the read-back check; parts the parts of the
// exercise.
ExerciseResult ExerciseFidoArea(const std::string& directory, uint32_t seed = 0,
                                uint32_t parts = kAllParts);

// A message file of the area: its number and bytes.
struct FidoFile {
  int Number;
  std::vector<uint8_t> Bytes;
};

// The fuzz input form: byte 0 gives the number of message files k - 1 (k
// from 1 to 8); then for each a byte of the gap before its number (the
// number is the one before plus 1 + gap % 4) and its u16 length; then the
// files' bytes; the rest is the LastRead file.
void WriteFidoInput(const uint8_t* data, size_t size, const std::string& directory);
std::vector<uint8_t> FidoInputOf(const std::vector<FidoFile>& messages,
                                 const std::vector<uint8_t>& lastRead);

// One input of the fuzz target, on a fresh in-memory file system, with the
// parts of the exercise its seed picks (or those given).
FuzzVerdict FidoFuzzOne(const uint8_t* data, size_t size, uint32_t parts = 0);
