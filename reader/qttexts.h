// Qt's own dialogs (files, colours, printing) in German: the translations
// Qt brings (Debian: qt6-translations-l10n).
#pragma once

class QTranslator;

// Loads Qt's German texts into translator; false when they are not
// installed. The caller installs the translator in the application.
bool LoadQtGermanTexts(QTranslator& translator);
