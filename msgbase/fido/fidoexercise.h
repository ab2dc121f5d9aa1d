// Runs every reading and writing slot over whatever lies in a *.MSG
// directory, for the damage test and the fuzz target: nothing may crash,
// hang or read outside a buffer, whatever the files hold.
#pragma once

#include <string>

void ExerciseFidoArea(const std::string& directory);
