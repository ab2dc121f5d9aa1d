// Test support shared by the fuzz target and the byte-flip test: opens the
// base at a path and walks, reads and changes it with every loop bounded,
// so damage can only show as a crash, a sanitizer report or a false result.
#pragma once

#include <string>

namespace squishtest {

// False when a walk did not end within the steps the base can justify.
bool ExerciseBase(const std::string& basePath);

}  // namespace squishtest
