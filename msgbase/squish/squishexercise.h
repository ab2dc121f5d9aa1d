// Test support shared by the fuzz target and the byte-flip test: opens the
// base at a path and walks, reads and changes it with every loop bounded,
// so damage can only show as a crash, a sanitizer report or a false result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace squishtest {

// False when a walk did not end within the steps the base can justify.
bool ExerciseBase(const std::string& basePath);

// The fuzz input form: a u16 (little-endian) giving the length of the .sqi
// part at the end, the .sqd part before it. Writes both as directory/area
// and exercises that base.
bool ExerciseInput(const uint8_t* data, size_t size, const std::string& directory);

}  // namespace squishtest
