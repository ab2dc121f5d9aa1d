// Test support: the findings of the consistency check that a writer killed
// in the middle of a save leaves behind and the format cannot avoid, for the
// crash test and the tool that kills writers for longer runs.
#pragma once

#include <string>

// True when finding (an error text of CheckBase) is one a save of the format
// (type letter) killed at the wrong moment may leave.
bool CrashLeftover(char letter, const std::string& finding);

// The same for a delete killed at the wrong moment.
bool DeleteLeftover(char letter, const std::string& finding);
