// The charsets of the open area as the windows use them: how its messages
// are read (the area's charset, else the program's, and whether the
// messages' charset lines count) and which charset new messages get.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "msgbase/core/charsetkludge.h"

class QComboBox;
class TProgram;

// The setting of area n, and of the active area.
CharsetChoice AreaCharsets(const TProgram& program, int32_t n);
CharsetChoice ActiveAreaCharsets(const TProgram& program);

// The combo boxes "Zeichensatz" of the settings: the FidoNet names, after
// a first item for "none" when one is given (the area's "like the
// program"); the name stored is the item's text, "" for that first item.
void AddCharsetItems(QComboBox* combo, const QString& noneItem = QString());
// Selects the item of a stored name; an unknown or empty one selects the
// "none" item, or CP1252 where there is none.
void SelectCharsetItem(QComboBox* combo, const std::string& name);
std::string ChosenCharsetName(const QComboBox* combo);
