// Drives an Ezycom area of unknown, perhaps damaged, content through every
// kind of slot: walks both ways, reads every header and text, searches,
// changes and deletes, saves a message, reads the last-read word. Used by
// the byte-flip test and the fuzz target; it asserts nothing itself.
#pragma once

#include <string>

// False when a walk or a text did not end within its bound (a hang);
// every bound follows from the sizes of the area's files.
bool ExerciseEzycomArea(const std::string& location);
