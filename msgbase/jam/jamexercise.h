// Test support shared by the byte-flip test and the fuzz target: every slot
// driven over a JAM base of unknown content, every loop bounded.
#pragma once

#include <string>

// Opens the base at the path (a base that does not open counts as done)
// and exercises it; false when a walk or a text did not end within what
// the index and text files can hold.
bool ExerciseJamBase(const std::string& basePath);
