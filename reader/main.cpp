// Varnel: starts the windows of the FidoNet mail reader.
#include <QApplication>
#include <QTranslator>
#include <iostream>
#include <string>
#include <vector>

#include "platform/corehooks.h"
#include "platform/qtuiservices.h"
#include "platform/text1252.h"
#include "reader/commandline.h"
#include "reader/drafts.h"
#include "reader/endonsignal.h"
#include "reader/icons.h"
#include "reader/qttexts.h"
#include "reader/startup.h"

namespace {

// Ended by the session while the user was writing: nobody can be asked, so
// the text is kept as a draft the next start names.
void KeepCompositionOnSignal(TProgram& program) {
  std::string error;
  const std::string path =
      KeepUnsavedComposition(program, QDateTime::currentDateTime(), &error);
  if (!path.empty()) std::cerr << "varnel: Die ungespeicherte Nachricht steht in " << path << "\n";
  if (!error.empty()) std::cerr << "varnel: " << error << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version need no window (nor a display).
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
  if (line.Help || line.Version) {
    std::cout << (line.Help ? HelpText() : VersionText());
    return 0;
  }
  if (!line.Error.empty()) {
    std::cerr << "varnel: " << line.Error << "\n" << kHelpHint << "\n";
    return 1;
  }
  // Qt takes its own options from the rest; anything left is unknown.
  std::vector<std::string> forQt = line.ForQt;
  std::vector<char*> qtArgv;
  for (std::string& argument : forQt) qtArgv.push_back(argument.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(forQt.size());
  QApplication app(qtArgc, qtArgv.data());
  const std::string unknown =
      UnknownArgumentsError(std::vector<std::string>(qtArgv.data(), qtArgv.data() + qtArgc));
  if (!unknown.empty()) {
    std::cerr << "varnel: " << unknown << "\n" << kHelpHint << "\n";
    return 1;
  }
  app.setQuitOnLastWindowClosed(false);
  app.setWindowIcon(ProgramIcon());
  // The desktop entry the windows belong to (varnel.desktop).
  QGuiApplication::setDesktopFileName("varnel");
  // German texts in Qt's own dialogs (file, colour, print).
  QTranslator qtTexts;
  if (LoadQtGermanTexts(qtTexts)) app.installTranslator(&qtTexts);

  QtUiServices ui;
  InstallCoreHooks(&ui);
  EndOnSignal endOnSignal;
  const int result =
      RunProgram(ui, {line.ProfileDir, ToUtf8(QCoreApplication::applicationDirPath())},
                 [&](TProgram& program) {
                   const int loop = endOnSignal.Requested() ? 0 : app.exec();
                   if (endOnSignal.Requested()) KeepCompositionOnSignal(program);
                   return loop;
                 });
  RemoveCoreHooks();
  return result;
}
