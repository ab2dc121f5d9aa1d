/*
 * Links the charset combo boxes of the settings with the area and program settings. The item data
 * carries the stored name, so AddCharsetItems has to fill a combo before SelectCharsetItem can
 * find an entry in it, and ChosenCharsetName returns that data.
 */
#include "reader/charsets.h"

#include <QComboBox>

#include "config/charsetchoice.h"
#include "reader/program.h"

CharsetChoice AreaCharsets(const TProgram& program, int32_t n) {
  return AreaCharsetChoice(program.Ini(), program.Areas(), n);
}

CharsetChoice ActiveAreaCharsets(const TProgram& program) {
  return AreaCharsets(program, program.ActiveAreaNumber());
}

void AddCharsetItems(QComboBox* combo, const QString& noneItem) {
  if (!noneItem.isEmpty()) combo->addItem(noneItem, QString());
  for (Charset charset : AllCharsets()) {
    // Reads up to a terminating zero, so CharsetName has to supply zero-terminated text.
    const QString name = QString::fromUtf8(CharsetName(charset).data());
    combo->addItem(name, name);
  }
}

void SelectCharsetItem(QComboBox* combo, const std::string& name) {
  auto item = [combo](Charset charset) {
    return combo->findData(QString::fromUtf8(CharsetName(charset).data()));
  };
  // Goes through the charset, so the search uses the name the items were filled with.
  const std::optional<Charset> known = CharsetByName(name);
  int index = known ? item(*known) : -1;
  // Else "none" where the combo offers it, else what the program reads then.
  if (index < 0) index = combo->findData(QString());
  if (index < 0) index = item(kDefaultCharset);
  combo->setCurrentIndex(index);
}

std::string ChosenCharsetName(const QComboBox* combo) {
  return combo->currentData().toString().toStdString();
}
