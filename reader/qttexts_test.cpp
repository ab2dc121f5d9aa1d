/*
 * Looks up two known dialog texts through the application, with the German translator installed.
 */
#include "reader/qttexts.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(QtTextsTest, QtsOwnDialogsSpeakGerman) {
  QTranslator texts;
  ASSERT_TRUE(LoadQtGermanTexts(texts))
      << "Qt's German translations are missing (Debian package qt6-translations-l10n)";
  QCoreApplication::installTranslator(&texts);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "Datei&name:");
  // Later tests in the same process get Qt's source texts again.
  QCoreApplication::removeTranslator(&texts);
}
