/*
 * Separates the program's own options from the arguments meant for Qt and supplies the German
 * error, help and version texts. ParseCommandLine runs first and passes unknown arguments on
 * without an error, since Qt may know them. What Qt then leaves over goes to
 * UnknownArgumentsError.
 */
#include "reader/commandline.h"

#ifndef VARNEL_VERSION
#error "VARNEL_VERSION comes from the project version in CMakeLists.txt"
#endif

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Qt expects the program name at index 0; an empty args leaves ForQt empty too.
  if (!args.empty()) line.ForQt.push_back(args[0]);
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded) {
      line.ForQt.push_back(a);
    } else if (a == "--") {
      // The "--" itself is dropped; after it even "--help" goes to Qt's list.
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      line.Help = true;
    } else if (a == "--version") {
      line.Version = true;
    } else if (a == "--profile" || a.rfind("--profile=", 0) == 0) {
      std::string dir;
      if (a == "--profile") {
        // The increment consumes the value so that the loop does not read it as an argument.
        // Without a next argument dir stays empty and the error below is set.
        if (i + 1 < args.size()) dir = args[++i];
      } else {
        // "--profile=" has 10 characters, so "--profile=fido dir" gives "fido dir".
        dir = a.substr(10);
      }
      if (dir.empty()) {
        line.Error = "Die Option --profile braucht ein Verzeichnis.";
      } else if (!line.ProfileDir.empty()) {
        // The first directory is kept and parsing goes on; a later error replaces an earlier one.
        line.Error = "Die Option --profile ist mehrfach angegeben.";
      } else {
        line.ProfileDir = dir;
      }
    } else {
      line.ForQt.push_back(a);
    }
  }
  return line;
}

std::string UnknownArgumentsError(const std::vector<std::string>& leftByQt) {
  // Index 0 is the program name, so a size of 1 means that nothing is left over.
  if (leftByQt.size() <= 1) return std::string();
  const std::string& first = leftByQt[1];
  if (!first.empty() && first[0] == '-') return "Unbekannte Option: " + first;
  return "Unerwartetes Argument: " + first;
}

std::string HelpText() {
  return "Aufruf: varnel [OPTION]...\n"
         "Varnel, der FidoNet-Mail-Reader und -Editor.\n"
         "\n"
         "  --profile VERZEICHNIS  das Profil (VARNEL.INI und AREAS.VNL) in VERZEICHNIS\n"
         "  -h, --help             diese Hilfe zeigen und beenden\n"
         "  --version              die Version zeigen und beenden\n"
         "\n"
         "Ohne --profile liegt das Profil in $VARNEL_HOME, wenn gesetzt, sonst im\n"
         "Verzeichnis des Programms, wenn dort VARNEL.INI oder AREAS.VNL liegt, sonst\n"
         "in $XDG_CONFIG_HOME/varnel (~/.config/varnel); es wird beim ersten Start\n"
         "angelegt. Optionen von Qt (etwa -platform oder -style) gehen an Qt.\n"
         "\n"
         "Für die Message Bases auf der Kommandozeile: varnel-mb help\n";
}

std::string VersionText() { return std::string("Varnel ") + VARNEL_VERSION + "\n"; }
