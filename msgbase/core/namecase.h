// Letter case of the file names a base is made of. On Linux another program
// may open only one spelling (all upper or all lower case), so files added
// to an existing base follow the case of a file it already has, and a new
// base takes the case the other programs of its format open.
#pragma once

#include <string>

enum class NameCase { Lower, Upper, Mixed };

// Lower or Upper when every letter of the name is in that case; Mixed when
// both occur or there is no letter.
NameCase CaseOf(const std::string& name);
// The name in that case; Mixed leaves it as given.
std::string InCase(const std::string& name, NameCase nameCase);
// The case of the name under which a file or directory exists on disk
// (found in any letter case); false, and nothing set, when nothing exists
// under the path.
bool ExistingNameCase(const std::string& path, NameCase* nameCase);
