// How every operation of the reader gets the message base of the active
// area: the factory by the type letter of the area identifier, the path
// assigned, the base opened. The caller works on it and ends with
// CloseBase; releasing the object is Destroy.
#pragma once

#include <QString>
#include <memory>

#include "msgbase/core/msgbase.h"

class QWidget;
class TProgram;

// Which text an unknown type letter gets: building the message list says
// "Message Base unbekannt: ", every other operation "Falsche Message Base: ".
enum class AreaBaseUse { Listing, Other };

// The open base of the active area; null after the error dialog (an
// unknown letter, or "Fehler beim Öffnen der Area." with OK and Help when
// OpenBase fails; the object is then released without CloseBase).
std::unique_ptr<TMsgBase> OpenAreaBase(TProgram& program, AreaBaseUse use, QWidget* owner);
// The same for another area than the active one, by its identifier (a
// netmail reply that goes into the netmail area).
std::unique_ptr<TMsgBase> OpenAreaBaseOf(TProgram& program, const std::string& areaId,
                                         AreaBaseUse use, QWidget* owner);

// The type letter of an area identifier as the error text shows it: its
// first character upper-cased; empty for an empty identifier.
QString AreaTypeLetter(const std::string& areaId);

// False when the area file holds no area under the active number (a new
// profile without areas): there is nothing to list or show, and nothing to
// report either.
bool HasActiveArea(TProgram& program);
