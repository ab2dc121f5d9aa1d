// How many bytes of a name and a subject each format keeps, so a UTF-8
// text can be cut at a character boundary before the format's setters cut
// its bytes.
#pragma once

#include <cstddef>

struct FieldCapacity {
  size_t Name = 0;
  size_t Subject = 0;
};

// For the type letter of an AreaId (either case); zeros for an unknown one.
FieldCapacity HeaderFieldCapacity(char typeLetter);
