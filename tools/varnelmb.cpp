/*
 * Dispatches the varnel-mb command line: one table holds each subcommand's name, usage, argument
 * limits, options, handler and summary, and the parsing, the checks and the help text are all
 * driven by it. RunVarnelMb deals with requests for help first, then looks up the command, parses
 * the remaining words by that command's options, checks the number of positional arguments and
 * only then calls the handler. Wrong calls end with kExitUsage and a message on the error stream;
 * help that was asked for goes to the output stream with kExitOk. The tables are built on first
 * use and don't change afterwards, so pointers into them stay good.
 */
#include "tools/varnelmb.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "tools/mbcommands.h"
#include "tools/mbcommandtable.h"
#include "tools/mbimport.h"
#include "tools/mbnode.h"

namespace {

// Where the area file lies that gives an area's own address (*.MSG takes
// its zone for the headers, which hold none).
const CommandOption kAreaProfileOption{
    "--profile", "VERZEICHNIS",
    "das Profil, dessen Area-Datei die eigene Adresse der Area nennt (Vorgabe: das des "
    "Programms)"};
// The charset of messages without charset lines; posting writes in it.
const CommandOption kReadCharsetOption{
    "--charset", "NAME",
    "Zeichensatz der Nachrichten ohne CHRS-Angabe, etwa CP437 (Vorgabe: der der Area im "
    "Profil, sonst der des Programms, sonst CP1252)"};

}  // namespace

// A new subcommand is one more row here.
const std::vector<Command>& Commands() {
  // The two numbers in a row are the fewest and the most positional arguments beyond the first,
  // which every command needs: the AREAID, or the address, directory or file for node, demo and
  // import-areas. So show, with 1 and 1, takes exactly two. The first option list holds options
  // with a value, the second plain flags; --name of node is a flag, which leaves NAME as its one
  // positional argument. The rows copy kReadCharsetOption and kAreaProfileOption, so a first call
  // during another file's static initialisation could come before those are made.
  static const std::vector<Command> commands = {
      {"create", "create AREAID [--max-msgs N] [--keep-days N]", 0, 0,
       {{"--max-msgs", "N", "höchstens N Nachrichten (Squish; 0 = ohne Grenze)"},
        {"--keep-days", "N", "Nachrichten N Tage aufbewahren (Squish; 0 = ohne Grenze)"}},
       {}, CmdCreate, "Legt die Message Base der Area an."},
      {"count", "count AREAID", 0, 0, {}, {}, CmdCount,
       "Gibt die Zahl der Nachrichten und die höchste Nachrichtennummer aus "
       "(count=N high=M)."},
      {"list", "list AREAID [--from N] [--charset NAME] [--profile VERZEICHNIS]", 0, 0,
       {{"--from", "N", "ab Nachricht N (Vorgabe 1)"}, kReadCharsetOption, kAreaProfileOption},
       {}, CmdList,
       "Listet die Nachrichten, eine Zeile je Nachricht: Nummer, Absender, Empfänger und "
       "Betreff, durch Tabulatoren getrennt, im Zeichensatz der Nachricht gelesen."},
      {"show", "show AREAID NUMBER [--width W] [--charset NAME] [--profile VERZEICHNIS]", 1, 1,
       {{"--width", "W", "Zeilen auf W Zeichen umbrechen (Vorgabe 90)"}, kReadCharsetOption,
        kAreaProfileOption},
       {}, CmdShow,
       "Zeigt die Nachricht NUMBER mit Kopf, Attributen und Text, im Zeichensatz der "
       "Nachricht gelesen; Steuerzeilen erscheinen mit ^A."},
      {"export", "export AREAID [--from N] [--charset NAME] [--profile VERZEICHNIS]", 0, 0,
       {{"--from", "N", "ab Nachricht N (Vorgabe 1)"}, kReadCharsetOption, kAreaProfileOption},
       {}, CmdExport,
       "Gibt die Nachrichten als JSON Lines aus, ein Objekt je Nachricht. \"orig\" ist die "
       "Absenderadresse, wie der Kopf sie angibt; \"sender\" die Absenderadresse nach der Regel "
       "der Anzeige (die MSGID, sonst der vollständige Kopf, sonst die Origin-Zeile) und "
       "\"sender_source\" ihre Herkunft: \"msgid\", \"header\" oder \"origin\". \"text\", "
       "\"from\", \"to\" und \"subject\" sind aus dem Zeichensatz der Nachricht gelesen, den "
       "\"charset\" nennt; \"written\" ist Datum und Uhrzeit nach ISO 8601, mit der Abweichung "
       "von UTC, wo eine TZUTC-Zeile sie angibt (\"date\" und \"time\" wie das Format sie "
       "speichert)."},
      {"post",
       "post AREAID --from NAME --to NAME --subject TEXT --orig ADDR [--dest ADDR]\n"
       "       [--type local|echo|net] [--date MM-DD-YY] [--time HH:MM] [--reply-to N]\n"
       "       [--attr NAME,...] [--echo] [--charset NAME] [--profile VERZEICHNIS]\n"
       "       (Text von der Standardeingabe)",
       0, 0,
       {{"--from", "NAME", "Absender (Pflicht)"},
        {"--to", "NAME", "Empfänger (Pflicht)"},
        {"--subject", "TEXT", "Betreff (Pflicht)"},
        {"--orig", "ADDR", "Absenderadresse wie 2:240/5.1 (Pflicht)"},
        {"--dest", "ADDR", "Empfängeradresse (Netmail)"},
        {"--type", "local|echo|net", "Art der Nachricht (Vorgabe local)"},
        {"--date", "MM-DD-YY", "Datum (Vorgabe heute)"},
        {"--time", "HH:MM", "Uhrzeit (Vorgabe jetzt)"},
        {"--reply-to", "N", "Antwort auf Nachricht N (mit REPLY auf deren MSGID)"},
        {"--attr", "NAME,...", "diese Attribute setzen (siehe unten; Vorgabe local)"},
        {"--charset", "NAME",
         "in diesem Zeichensatz schreiben (Vorgabe: der der Area im Profil, sonst der des "
         "Programms, sonst CP1252)"},
        {"--profile", "VERZEICHNIS",
         "das Profil, dessen Area-Datei Adresse und Zeichensatz der Area nennt und das die "
         "Nummern der MSGID-Zeilen vergibt (Vorgabe: das des Programms)"}},
       {{"--echo", "", "zum Versand vormerken (Echomail)"}}, CmdPost,
       "Schreibt eine neue Nachricht mit dem Text von der Standardeingabe (UTF-8) und gibt "
       "ihre Nummer aus. Sie bekommt MSGID, CHRS und TZUTC wie im Programm und ist local, "
       "wenn --attr nichts anderes sagt. Passt ein Zeichen nicht in den Zeichensatz, wird "
       "nichts geschrieben (Rückgabe 3)."},
      {"delete", "delete AREAID NUMBER", 1, 1, {}, {}, CmdDelete, "Löscht die Nachricht NUMBER."},
      {"lastread", "lastread AREAID [NUMBER]", 0, 1, {}, {}, CmdLastRead,
       "Gibt die zuletzt gelesene Nachricht aus oder setzt sie auf NUMBER."},
      {"check", "check AREAID", 0, 0, {}, {}, CmdCheck,
       "Prüft, ob die Dateien der Message Base zueinander passen, und gibt jeden Befund aus "
       "(Fehler und Warnungen); ändert nichts. Rückgabe 0 ohne Fehler, 4 mit Fehlern."},
      {"personal", "personal AREAID NAME [NAME2] [--charset NAME] [--profile VERZEICHNIS]", 1, 2,
       {kReadCharsetOption, kAreaProfileOption}, {}, CmdPersonal,
       "Gibt die Nummern der Nachrichten an NAME (oder NAME2) aus; die Namen im Zeichensatz "
       "der Area, ein einzelner Name auch in UTF-8."},
      {"search",
       "search AREAID... [--field from|to|subject|text|all] [--personal NAME] [--brief]\n"
       "       [--charset NAME] [--profile VERZEICHNIS] BEGRIFF",
       1, 100000,
       {{"--field", "from|to|subject|text|all",
         "im Absender, Empfänger, Betreff, Text oder überall suchen (Vorgabe all)"},
        {"--personal", "NAME", "nur Nachrichten an NAME (auch empfangene)"},
        kReadCharsetOption, kAreaProfileOption},
       {{"--brief", "", "ohne den Text"}}, CmdSearch,
       "Sucht BEGRIFF in den Areas, wie die Suche des Programms: ohne Unterschied der "
       "Groß- und Kleinschreibung, im Zeichensatz der Nachricht gelesen, nie in Steuerzeilen "
       "und SEEN-BY-Zeilen; ein leerer BEGRIFF passt auf jede Nachricht. Jeder Treffer wird "
       "wie beim Export als JSON-Objekt ausgegeben, mit \"area\" (der AREAID) vorweg."},
      {"node", "node ADRESSE | node --name NAME   [--nodelist VERZEICHNIS] [--profile VERZEICHNIS]",
       0, 0,
       {{"--nodelist", "VERZEICHNIS", "das Verzeichnis der Nodeliste (Vorgabe: aus dem Profil)"},
        {"--profile", "VERZEICHNIS", "das Profil, dessen Nodeliste gilt"}},
       {{"--name", "", "nach dem Namen des Sysops suchen statt nach der Adresse"}}, CmdNode,
       "Gibt die Einträge der Nodeliste zu einer Adresse oder einem Sysop-Namen als JSON Lines "
       "aus."},
      {"demo", "demo VERZEICHNIS   (legt dort ein Demo-Profil mit Beispiel-Areas an)", 0, 0, {}, {},
       CmdDemo,
       "Legt in VERZEICHNIS ein Demo-Profil an: VARNEL.INI, AREAS.VNL und eine Area je "
       "Format mit deutschen Beispielnachrichten. Ein vorhandenes Profil bleibt unverändert."},
      {"import-areas",
       "import-areas DATEI [--dry-run] [--profile VERZEICHNIS] [--kind fidoconfig|areasbbs|golded]",
       0, 0,
       {{"--profile", "VERZEICHNIS", "in dieses Profil statt in das des Programms"},
        {"--kind", "fidoconfig|areasbbs|golded", "die Art der Datei (Vorgabe: am Inhalt erkannt)"}},
       {{"--dry-run", "", "nur auflisten, nichts schreiben"}}, CmdImportAreas,
       "Übernimmt die Areas aus der Konfiguration von Tosser oder Reader (husky fidoconfig, "
       "AREAS.BBS, GoldEDs GOLDED.CFG) in die Area-Datei des Profils."},
  };
  // The order of the rows is the order in which the general usage lists the commands.
  return commands;
}

// The exit codes with their meanings, in the order the usage prints them. A new code a command can
// return needs a row here to appear in that text.
const std::vector<ExitStatus>& ExitStatuses() {
  static const std::vector<ExitStatus> statuses = {
      {kExitOk, "Erfolg"},
      {kExitUsage, "falscher Aufruf"},
      {kExitNoBase, "Area nicht geöffnet"},
      {kExitFailed, "Fehler"},
      {kExitFindings, "Prüfung mit Fehlern"},
  };
  return statuses;
}

// The attribute names as help text, shared by the general usage and the help of a command with an
// --attr option. It is plain text, so a change in the accepted names has to be repeated here by
// hand.
const char* AttributeNamesText() {
  // The break and the two blanks after it are part of the text: they indent the second line below
  // "Attribute:".
  return "auditrequest crash deleted echoed fileattach filerequest isreceipt\n"
         "  killsent local private received receiptrequest sent";
}

namespace {

// Writes the general help to the given stream: the output when it was asked for, the error stream
// after a wrong call. Commands and exit codes come from their tables, so a new row shows up
// without a change here.
void Usage(std::ostream& out) {
  out << "Aufruf: varnel-mb BEFEHL AREAID ...\n"
         "AREAID wie in der Area-Datei: F/pfad, H005/pfad, S/pfad/basis, J/pfad/basis, "
         "E0012/pfad\n\nBefehle:\n";
  for (const Command& c : Commands()) out << "  " << c.Usage << "\n";
  out << "\nAttribute: " << AttributeNamesText() << "\nRückgabe:";
  // The heading ends at its colon, so the first entry needs a blank before it; from the second on
  // the separator is a comma and a blank.
  const char* separator = " ";
  for (const ExitStatus& s : ExitStatuses()) {
    out << separator << s.Code << " " << s.Meaning;
    separator = ", ";
  }
  out << "\nHilfe zu einem Befehl: varnel-mb help BEFEHL\n";
}

// Finds a command by its exact name, case included; null when there is none, which callers must
// check. The pointer leads into the static table, so nobody frees it.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : Commands()) {
    if (name == c.Name) return &c;
  }
  return nullptr;
}

// A text broken into lines of at most width characters, at blanks.
std::string Wrapped(const std::string& text, size_t width) {
  // Lines are filled greedily: "eins zwei drei" at width 9 gives "eins zwei", since 4 + 1 + 4 just
  // fits, and then "drei", since 9 + 1 + 4 does not. Sizes are bytes, so an umlaut in UTF-8 counts
  // as two and its line may break earlier.
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    // The last word has no blank after it and runs to the end of the text; start then passes the
    // size and the loop ends.
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the blank that would join the word to the line. The test for an empty line keeps a
    // word longer than the width from producing an empty line first; such a word stays whole on a
    // line of its own.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  // The last line is still pending when the loop ends. Each line returned ends with a line break,
  // and an empty text gives an empty result.
  return line.empty() ? out : out + line + "\n";
}

// The help of one command: usage, what it does, its options.
void CommandHelp(const Command& c, std::ostream& out) {
  out << "Aufruf: varnel-mb " << c.Usage << "\n";
  if (*c.Summary != '\0') out << "\n" << Wrapped(c.Summary, 78);
  // A copy, because the flags are appended to it and the table must stay as it is; options with a
  // value are therefore listed first.
  std::vector<CommandOption> options = c.Valued;
  options.insert(options.end(), c.Flags.begin(), c.Flags.end());
  if (options.empty()) return;
  // The widest "NAME VALUE" sets the column of the descriptions. For create, "--max-msgs N" has 12
  // characters and "--keep-days N" 13, so width is 13.
  size_t width = 0;
  for (const CommandOption& o : options) {
    width = std::max(width, o.Name.size() + (o.Value.empty() ? 0 : o.Value.size() + 1));
  }
  out << "\nOptionen:\n";
  for (const CommandOption& o : options) {
    std::string head = o.Name + (o.Value.empty() ? "" : " " + o.Value);
    out << "  " << head;
    // Pads to the common column plus two blanks: for create 3 after "--max-msgs N" and 2 after
    // "--keep-days N". width must be measured over the same heads as printed here, or the unsigned
    // subtraction could wrap around.
    if (!o.Text.empty()) out << std::string(width - head.size() + 2, ' ') << o.Text;
    out << "\n";
  }
  // Decided by the option and not by the command's name, so another command given --attr gets the
  // list of names too.
  const bool attributes = std::any_of(options.begin(), options.end(),
                                      [](const CommandOption& o) { return o.Name == "--attr"; });
  if (attributes) out << "\nAttribute: " << AttributeNamesText() << "\n";
}

// Reduces option rows to their names, which is all ParseArgs is given of them; the texts serve the
// help alone.
std::vector<std::string> Names(const std::vector<CommandOption>& options) {
  std::vector<std::string> names;
  for (const CommandOption& o : options) names.push_back(o.Name);
  return names;
}

// Looks for a help option among the words after the command. The search stops at "--", so in
// "search AREAID -- --help" the last word is not taken as a request for help.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

// Runs one call, args being the words without the program's name, and returns the exit status. It
// uses just the streams passed in, so a caller can feed it text and collect what it writes.
int RunVarnelMb(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
  if (args.empty()) {
    Usage(err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args.size() == 1) {
      Usage(out);
      return kExitOk;
    }
    // Help takes one command name at most. With more words command stays null as well, and the
    // size then decides which of the two messages is given.
    const Command* command = args.size() == 2 ? FindCommand(args[1]) : nullptr;
    if (command == nullptr) {
      ReportError(err, args.size() == 2 ? "Unbekannter Befehl: " + args[1]
                                        : std::string("falsche Anzahl von Argumenten"));
      Usage(err);
      return kExitUsage;
    }
    CommandHelp(*command, out);
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    ReportError(err, "Unbekannter Befehl: " + args[0]);
    Usage(err);
    return kExitUsage;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // Asked before parsing, so "show --help" gives the help although AREAID and NUMBER are absent.
  if (AsksForHelp(rest)) {
    CommandHelp(*command, out);
    return kExitOk;
  }
  // The context starts with empty arguments, which ParseArgs fills in place; the handler gets this
  // same object along with the streams.
  CommandContext context{ParsedArgs{}, in, out, err};
  std::string error;
  if (!ParseArgs(rest, Names(command->Valued), Names(command->Flags), &context.Args, &error)) {
    ReportError(err, error);
    // The command is known from here on, so its own usage line is enough instead of the whole
    // list.
    err << "Aufruf: varnel-mb " << command->Usage << "\n";
    return kExitUsage;
  }
  const size_t n = context.Args.Positional.size();
  // The 1 is the first argument, which the table's limits leave out. lastread has 0 and 1, so it
  // accepts one or two arguments; search has at least 1, so it needs an area and a term. Handlers
  // can rely on these limits when they read Positional.
  if (n < 1 + command->MinArgs || n > 1 + command->MaxArgs) {
    ReportError(err, "falsche Anzahl von Argumenten");
    err << "Aufruf: varnel-mb " << command->Usage << "\n";
    return kExitUsage;
  }
  return command->Run(context);
}
