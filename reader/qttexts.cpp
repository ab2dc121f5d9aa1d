/*
 * Loads the qtbase_de catalogue from Qt's own translations directory into the caller's translator.
 */
#include "reader/qttexts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadQtGermanTexts(QTranslator& translator) {
  return translator.load(QLocale(QLocale::German), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
