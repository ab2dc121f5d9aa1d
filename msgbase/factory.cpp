/*
 * Maps the type letter of a message area, in either case, to one of five message base classes and
 * to the limits of that format. The queries for capacities and attributes need no base object, so
 * a caller can ask before making one. An unknown letter gives null, zero or false instead of an
 * error.
 */
#include "msgbase/factory.h"

#include "msgbase/core/address.h"
#include "msgbase/ezycom/ezycommsgbase.h"
#include "msgbase/fido/fidomsgbase.h"
#include "msgbase/hudson/hudsonmsgbase.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/squish/squishmsgbase.h"

namespace {

// Shifts only ASCII letters, whatever the locale: 'j' (106) becomes 'J' (74).
char UpperLetter(char typeLetter) {
  return (typeLetter >= 'a' && typeLetter <= 'z') ? static_cast<char>(typeLetter - 32) : typeLetter;
}

}  // namespace

// The caller owns the new object and must check for null, the answer to an unknown letter.
std::unique_ptr<TMsgBase> CreateMsgBase(char typeLetter) {
  switch (UpperLetter(typeLetter)) {
    case 'E': return std::make_unique<TEzycomMsgBase>();
    case 'F': return std::make_unique<TFidoMsgBase>();
    case 'H': return std::make_unique<THudsonMsgBase>();
    case 'J': return std::make_unique<TJamMsgBase>();
    case 'S': return std::make_unique<TSquishMsgBase>();
    default: return nullptr;
  }
}

size_t SubjectCapacity(char typeLetter) {
  switch (UpperLetter(typeLetter)) {
    case 'E':
      return ezycom::kSubjectCapacity;
    case 'F':
      return fido::kSubjectLength;
    case 'H':
      return hudson::hdr::kSubjectCap;
    case 'J':
      return jam::kSubjectMax;
    case 'S':
      return squish::kSubjectSize - 1;  // the field ends with a zero byte
    default:
      return 0;
  }
}

size_t NameCapacity(char typeLetter) {
  switch (UpperLetter(typeLetter)) {
    case 'E':
      return ezycom::kNameCapacity;
    case 'F':
      return fido::kNameLength;
    case 'H':
      return hudson::hdr::kNameCap;
    case 'J':
      return jam::kNameMax;
    case 'S':
      return squish::kNameTextSize - 1;  // the field ends with a zero byte
    default:
      return 0;
  }
}

bool StoresAttribute(char typeLetter, MsgAttribute attribute) {
  switch (UpperLetter(typeLetter)) {
    case 'E':
      return TEzycomMsgBase::StoresAttribute(attribute);
    case 'F':
      return TFidoMsgBase::StoresAttribute(attribute);
    case 'H':
      return THudsonMsgBase::StoresAttribute(attribute);
    case 'J':
      return TJamMsgBase::StoresAttribute(attribute);
    case 'S':
      return TSquishMsgBase::StoresAttribute(attribute);
    default:
      return false;
  }
}

// Drops the type letter in front. An id of one character or none has no location; the check also
// matters because substr(1) throws on an empty string.
std::string AreaIdLocation(const std::string& areaId) {
  if (areaId.size() <= 1) return std::string();
  return areaId.substr(1);
}

// Only a Fido base takes a zone from the address. Other bases, an address that cannot be parsed
// and zone 0 leave everything as it was.
void PutAreaAddress(TMsgBase& base, const std::string& ownAddress) {
  FidoAddress address;
  if (!ParseAddressLenient(ownAddress, FidoAddress{}, &address) || address.Zone == 0) return;
  if (auto* fido = dynamic_cast<TFidoMsgBase*>(&base)) fido->PutDefaultZone(address.Zone);
}
