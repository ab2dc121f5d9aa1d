// Varnel: starts the windows of the FidoNet mail reader.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/corehooks.h"
#include "platform/qtuiservices.h"
#include "reader/icons.h"
#include "reader/program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  app.setWindowIcon(ProgramIcon());
  // German texts in Qt's own dialogs (file, colour, print).
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German), "qtbase", "_",
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(&qtTexts);
  }

  QtUiServices ui;
  InstallCoreHooks(&ui);
  int result = 0;
  {
    TProgram program(ui, ProgramDirFor(QCoreApplication::applicationDirPath(),
                                       qEnvironmentVariable("VARNEL_HOME")));
    program.CheckLoneAreaFile();
    program.CreateWindows();
    program.ShowMainWindow();
    result = app.exec();
  }
  RemoveCoreHooks();
  return result;
}
