#include "tools/varnelmb.h"

#include <iostream>

#include "tools/mbcommands.h"
#include "tools/demo.h"

namespace {

// One subcommand: its name, usage line, the number of arguments after the
// area identifier, its options, and the function that runs it. A new
// subcommand is one more line here.
struct Command {
  const char* Name;
  const char* Usage;
  size_t MinArgs, MaxArgs;  // after AREAID
  std::vector<std::string> Valued, Flags;
  int (*Run)(CommandContext&);
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"create", "create AREAID [--max-msgs N] [--keep-days N]", 0, 0,
       {"--max-msgs", "--keep-days"}, {}, CmdCreate},
      {"count", "count AREAID", 0, 0, {}, {}, CmdCount},
      {"list", "list AREAID [--from N]", 0, 0, {"--from"}, {}, CmdList},
      {"show", "show AREAID NUMBER [--width W]", 1, 1, {"--width"}, {}, CmdShow},
      {"export", "export AREAID [--from N]", 0, 0, {"--from"}, {}, CmdExport},
      {"post",
       "post AREAID --from NAME --to NAME --subject TEXT --orig ADDR [--dest ADDR]\n"
       "       [--type local|echo|net] [--date MM-DD-YY] [--time HH:MM] [--reply-to N]\n"
       "       [--attr NAME,...] [--echo]   (Text von der Standardeingabe)",
       0, 0,
       {"--from", "--to", "--subject", "--orig", "--dest", "--type", "--date", "--time",
        "--reply-to", "--attr"},
       {"--echo"}, CmdPost},
      {"delete", "delete AREAID NUMBER", 1, 1, {}, {}, CmdDelete},
      {"lastread", "lastread AREAID [NUMBER]", 0, 1, {}, {}, CmdLastRead},
      {"personal", "personal AREAID NAME [NAME2]", 1, 2, {}, {}, CmdPersonal},
      {"demo", "demo VERZEICHNIS   (legt dort ein Demo-Profil mit Beispiel-Areas an)", 0, 0, {}, {},
       CmdDemo},
  };
  return commands;
}

void Usage(std::ostream& out) {
  out << "Aufruf: varnel-mb BEFEHL AREAID ...\n"
         "AREAID wie in der Area-Datei: F/pfad, H005/pfad, S/pfad/basis, J/pfad/basis, "
         "E0012/pfad\n\nBefehle:\n";
  for (const Command& c : Commands()) out << "  " << c.Usage << "\n";
  out << "\nAttribute: auditrequest crash deleted echoed fileattach filerequest isreceipt\n"
         "  killsent local private received receiptrequest sent\n"
         "Rückgabe: 0 Erfolg, 1 falscher Aufruf, 2 Area nicht geöffnet, 3 Fehler\n";
}

}  // namespace

int RunVarnelMb(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
  if (args.empty()) {
    Usage(err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Usage(out);
    return kExitOk;
  }
  for (const Command& command : Commands()) {
    if (args[0] != command.Name) continue;
    CommandContext context{ParsedArgs{}, in, out, err};
    std::string error;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (!ParseArgs(rest, command.Valued, command.Flags, &context.Args, &error)) {
      ReportError(err, error);
      err << "Aufruf: varnel-mb " << command.Usage << "\n";
      return kExitUsage;
    }
    const size_t n = context.Args.Positional.size();
    if (n < 1 + command.MinArgs || n > 1 + command.MaxArgs) {
      ReportError(err, "falsche Anzahl von Argumenten");
      err << "Aufruf: varnel-mb " << command.Usage << "\n";
      return kExitUsage;
    }
    return command.Run(context);
  }
  ReportError(err, "Unbekannter Befehl: " + args[0]);
  Usage(err);
  return kExitUsage;
}
