// Turns the type letter of an area identifier into a message-base object.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "msgbase/core/msgbase.h"

// "E" Ezycom, "F" *.MSG, "H" Hudson, "J" JAM, "S" Squish (either case).
// Any other letter creates nothing. Construction
// touches no file.
std::unique_ptr<TMsgBase> CreateMsgBase(char typeLetter);

// The longest subject (in bytes) a new message of the format keeps whole;
// longer ones are cut by PutSubject. 0 for an unknown letter.
size_t SubjectCapacity(char typeLetter);
// The same for the sender's and the recipient's name (PutFromName,
// PutToName).
size_t NameCapacity(char typeLetter);

// Whether the format keeps the attribute in a message (JAM has no place for
// IsReceipt, Ezycom none for AuditRequest). False for an unknown letter.
bool StoresAttribute(char typeLetter, MsgAttribute attribute);

// The location part of an AreaId: from its second character on, whole (a
// cut path would name another base), as AssignPath takes it.
std::string AreaIdLocation(const std::string& areaId);

// Tells a base the own address of its area as the area file stores it
// ("2:240/5"): *.MSG takes its zone for the headers, which hold none (the
// zone of a netmail's INTL line still wins); the other formats need nothing
// of it. An address without a zone changes nothing.
void PutAreaAddress(TMsgBase& base, const std::string& ownAddress);
