// Test support shared by the fuzz target, the byte-flip test and the replay
// of fuzz findings: opens the base at a path and walks, reads and changes it
// with every loop bounded, so damage can only show as a crash, a sanitizer
// report, a walk that does not end or a saved message that reads back
// otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/exercise.h"
#include "msgbase/core/fuzzkit.h"

namespace squishtest {

// Every slot over the base at the path (without extension), or the parts
// given; the seed picks the message of the read-back check.
ExerciseResult ExerciseBase(const std::string& basePath, uint32_t seed = 0,
                            uint32_t parts = kAllParts);

// The fuzz input form: a u16 (little-endian) giving the length of the .sqi
// part at the end, the .sqd part before it. Writes both as directory/area
// and exercises that base.
ExerciseResult ExerciseInput(const uint8_t* data, size_t size, const std::string& directory,
                             uint32_t parts = kAllParts);
// The input form of a base's two files.
std::vector<uint8_t> InputOf(const std::vector<uint8_t>& sqd, const std::vector<uint8_t>& sqi);

// One input of the fuzz target, on a fresh in-memory file system, with the
// parts of the exercise its seed picks (or those given).
FuzzVerdict FuzzOne(const uint8_t* data, size_t size, uint32_t parts = 0);

}  // namespace squishtest
