/*
 * Puts the page together as UTF-8 roff source in a string, then writes it out in ASCII. The fixed
 * German sections are literals with their escapes already in place, while the texts of the
 * command, attribute and exit status tables pass through Roff on the way in. Options adds the
 * entries below a command. AsciiOnly has to come last, over the whole page: if Roff ran after it,
 * the backslash of \[u00FC] would itself be escaped and the page would show the escape instead of
 * the letter.
 */
#include "tools/mbmanpage.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "tools/mbcommandtable.h"

namespace {

// Text for roff: backslashes and hyphens escaped, a control character at
// the start of a line defused, runs of blanks and line ends made one blank.
std::string Roff(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      // A blank is only noted here and written before the next visible character. Leading blanks
      // are dropped because out is still empty, and trailing ones are never written: " a \n b "
      // becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // roff takes a line that begins with a dot or an apostrophe as a request and would swallow it.
  // The zero-width \& in front makes it text again.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// The page in ASCII: every other character (UTF-8) as a groff escape
// \[uXXXX], which every man reader shows whatever its encoding.
std::string AsciiOnly(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += text[i++];
      continue;
    }
    // The lead byte gives the length of the sequence and its own payload bits, and each following
    // byte adds six more. For "ü", C3 BC, that is 3 << 6 | 3C = FC, written as \[u00FC].
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    uint32_t code = lead & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // The longest result has six hex digits, so 11 bytes with the terminator fit easily.
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(code));
    out += escape;
    i += length;
  }
  return out;
}

void Options(std::ostream& out, const std::vector<CommandOption>& options) {
  for (const CommandOption& o : options) {
    out << ".TP\n.B " << Roff(o.Name);
    if (!o.Value.empty()) out << " \\fI" << Roff(o.Value) << "\\fR";
    // An option without a description still needs a line after its tag, or .TP would take the next
    // request's text as the body. \& is such a line and prints nothing.
    out << "\n" << (o.Text.empty() ? std::string("\\&") : Roff(o.Text)) << "\n";
  }
}

}  // namespace

void WriteManPage(std::ostream& page, const std::string& version) {
  std::ostringstream out;
  out << ".TH VARNEL\\-MB 1 \"\" \"Varnel " << Roff(version) << "\" \"Varnel\"\n"
      << ".SH NAME\n"
         "varnel\\-mb \\- Nachrichten in FidoNet\\-Message\\-Bases lesen, schreiben und "
         "löschen\n"
         ".SH ÜBERSICHT\n"
         ".B varnel\\-mb\n.I BEFEHL AREAID\n.RI [ ARGUMENTE ]\n.RI [ OPTIONEN ]\n.br\n"
         ".B varnel\\-mb help\n.RI [ BEFEHL ]\n"
         ".SH BESCHREIBUNG\n"
         ".B varnel\\-mb\n"
         "arbeitet auf einer Area des FidoNet\\-Mail\\-Readers Varnel: es listet, zeigt, "
         "exportiert, schreibt und löscht Nachrichten in den Formaten *.MSG, Hudson, Squish, "
         "JAM und Ezycom, auf denselben Dateien, die der Tosser benutzt.\n"
         ".PP\n"
         "Eine Area wird mit ihrer\n.I AREAID\n"
         "genannt, wie sie in der Area\\-Datei AREAS.VNL unter Full steht: ein Buchstabe für "
         "das Format, bei Hudson die Boardnummer mit drei Stellen, bei Ezycom die "
         "Areanummer mit vier Stellen, dann der Pfad:\n"
         ".IP\n"
         "F/home/fido/netmail, H005/home/fido/hudson, S/home/fido/sq/area, "
         "J/home/fido/jam/area, E0012/home/fido/ezy\n"
         ".PP\n"
         "Argumente, Eingabe und Ausgabe sind UTF\\-8; in der Message Base stehen die Texte "
         "in Windows\\-1252. Fehler gehen mit ihrem Code auf die Standardfehlerausgabe.\n"
         ".SH BEFEHLE\n";
  for (const Command& c : Commands()) {
    out << ".TP\n.B " << Roff(c.Usage) << "\n"
        << (*c.Summary != '\0' ? Roff(c.Summary) : std::string("\\&")) << "\n";
    // Without options there is nothing to indent, so no empty .RS/.RE pair is written. With
    // options the pair sets them one level below their command.
    if (c.Valued.empty() && c.Flags.empty()) continue;
    out << ".RS\n";
    Options(out, c.Valued);
    Options(out, c.Flags);
    out << ".RE\n";
  }
  out << ".TP\n.B help \\fR[\\fIBEFEHL\\fR]\n"
         "Zeigt die Aufrufzeilen aller Befehle oder Aufruf und Optionen eines Befehls "
         "(auch: \\fBvarnel\\-mb\\fR \\fIBEFEHL\\fR \\fB\\-\\-help\\fR).\n"
         ".SH ATTRIBUTE\n"
      << Roff(AttributeNamesText()) << "\n"
      << ".SH RÜCKGABEWERT\n";
  for (const ExitStatus& s : ExitStatuses()) {
    out << ".TP\n.B " << s.Code << "\n" << Roff(s.Meaning) << "\n";
  }
  // .nf keeps the line breaks of the examples as written. The shell's continuation backslash is
  // written \e, since a bare backslash at the line end would make roff join the lines.
  out << ".SH BEISPIELE\n"
         ".nf\n"
         "varnel\\-mb list F/home/fido/netmail\n"
         "varnel\\-mb show S/home/fido/sq/area 17\n"
         "varnel\\-mb export J/home/fido/jam/area > area.jsonl\n"
         "echo Hallo | varnel\\-mb post F/home/fido/netmail \\-\\-type net \\e\n"
         "    \\-\\-from \"Hans Meier\" \\-\\-to \"Erika Muster\" \\-\\-subject Test \\e\n"
         "    \\-\\-orig 2:240/5.1 \\-\\-dest 2:2448/300\n"
         ".fi\n"
         ".SH SIEHE AUCH\n"
         "Das Programm mit den Fenstern ist\n.BR varnel ;\n.B varnel \\-\\-help\n"
         "nennt seine Optionen.\n";
  page << AsciiOnly(out.str());
}
