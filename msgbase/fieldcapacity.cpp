/*
 * Looks up, by type letter alone, the pair of limits a format's headers set for names and
 * subjects; no state is kept.
 */
#include "msgbase/fieldcapacity.h"

#include "msgbase/ezycom/ezycomlayout.h"
#include "msgbase/fido/fidomsgbase.h"
#include "msgbase/hudson/hudsonformat.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/squish/squishlayout.h"

FieldCapacity HeaderFieldCapacity(char typeLetter) {
  // Subtracting 32 turns ASCII 'a' to 'z' into capitals, so 'j' (106) becomes 'J' (74); other
  // characters pass unchanged.
  switch (typeLetter >= 'a' && typeLetter <= 'z' ? static_cast<char>(typeLetter - 32)
                                                 : typeLetter) {
    case 'E':
      return {ezycom::kNameCapacity, ezycom::kSubjectCapacity};
    case 'F':
      return {fido::kNameLength, fido::kSubjectLength};
    case 'H':
      return {hudson::hdr::kNameCap, hudson::hdr::kSubjectCap};
    case 'J':
      return {jam::kNameMax, jam::kSubjectMax};
    // The fields end with a zero byte.
    case 'S':
      return {squish::kNameTextSize - 1, squish::kSubjectSize - 1};
    default:
      return {};
  }
}
