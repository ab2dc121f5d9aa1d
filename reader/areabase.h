// How every operation of the reader gets the message base of the active
// area: the factory by the type letter of the area identifier, the path
// assigned, the base opened. The caller works on it and ends with
// CloseBase; releasing the object is Destroy.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "msgbase/core/msgbase.h"

class QWidget;
class TProgram;

// Who opens the base, which decides the text for an unknown type letter
// and whether a failure that was just reported is reported again:
// - Listing: the message list ("Message Base unbekannt: "), and
// - Other: the display ("Falsche Message Base: ") follow the open area;
//   of the failures they meet, one is shown until the area changes or an
//   open succeeds (one box, not one per window);
// - Command: what the user asked for (saving, deleting; "Falsche Message
//   Base: "): every failure is shown.
enum class AreaBaseUse { Listing, Other, Command };

// The open base of the active area; null after the failure was reported
// (or, see above, left unreported): an unknown letter; a base that does not
// exist yet, which is created with no limits when the user answers "Die
// Message Base gibt es noch nicht. Anlegen?" with Yes; a base that does
// not open ("Fehler beim Öffnen der Area." with the area, its path and the
// reason, OK and Help; the object is then released without CloseBase).
std::unique_ptr<TMsgBase> OpenAreaBase(TProgram& program, AreaBaseUse use, QWidget* owner);
// The same for any area, by its number and identifier (a netmail reply
// that goes into the netmail area).
std::unique_ptr<TMsgBase> OpenAreaBaseOf(TProgram& program, int32_t areaNumber,
                                         const std::string& areaId, AreaBaseUse use,
                                         QWidget* owner);

// The base of the active area opened without a word to the user (for the
// message list, which reads headers while the user scrolls); null when it
// does not exist or does not open.
std::unique_ptr<TMsgBase> OpenAreaBaseQuietly(TProgram& program);

// Makes the message-base object for a type letter (the factory, or a test's
// double).
using BaseFactory = std::function<std::unique_ptr<TMsgBase>(char)>;
// The base an AreaId names, made by create (the factory when empty) for
// the user userName (Windows-1252; whose last-read pointer the base reads)
// and opened without a word to the user; null when it does not exist or
// does not open. With the factory it may run on any thread.
std::unique_ptr<TMsgBase> OpenBaseQuietly(const std::string& areaId, const BaseFactory& create,
                                          const std::string& userName);
// The user name every base is given, as the bases store it (Windows-1252).
std::string BaseUserName(TProgram& program);

// The base of area n of the area file, open or not (for what the user asks
// of an area in the area list); null after the failure was shown. A base
// that does not exist is not made.
std::unique_ptr<TMsgBase> OpenListedAreaBase(TProgram& program, int32_t n, QWidget* owner);

// The type letter of an area identifier as the error text shows it: its
// first character upper-cased; empty for an empty identifier.
QString AreaTypeLetter(const std::string& areaId);

// False when the area file holds no area under the active number (a new
// profile without areas): there is nothing to list or show, and nothing to
// report either.
bool HasActiveArea(TProgram& program);

// Composing needs an open area: false, after a box that says so, when there
// is none.
bool CheckAreaForComposing(TProgram& program, QWidget* owner);
