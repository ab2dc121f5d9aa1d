// varnel-mb check: the consistency check of one base, its findings one a
// line, errors first marked "Fehler:", warnings "Warnung:".
#include <ostream>

#include "tools/mbcommands.h"
#include "tools/varnelmb.h"

namespace {

// Counted(1, "Warnung", "Warnungen") gives "1 Warnung"; 0 and 2 take the second form.
std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The base is checked without OpenBase, so one that would not open still reaches CheckBase.
// Warnings alone leave the status at kExitOk; one error makes it kExitFindings.
int CmdCheck(CommandContext& c) {
  int status = kExitOk;
  std::unique_ptr<TMsgBase> base = OpenArea(c, false, &status);
  if (!base) return status;
  const CheckReport report = base->CheckBase();
  // Tested before the findings, so a missing base ends in kExitNoBase without a summary line.
  if (report.Missing()) {
    ReportError(c.Err, "Keine Message Base unter " + c.Args.Positional[0]);
    return kExitNoBase;
  }
  for (const CheckFinding& f : report.Findings()) {
    c.Out << (f.Error ? "Fehler: " : "Warnung: ") << f.Text << "\n";
  }
  const int errors = report.Errors(), warnings = report.Warnings();
  if (errors == 0) {
    c.Out << "Keine Fehler gefunden"
          << (warnings > 0 ? ", " + Counted(warnings, "Warnung", "Warnungen") : std::string())
          << ".\n";
    return kExitOk;
  }
  c.Out << Counted(errors, "Fehler", "Fehler")
        << (warnings > 0 ? ", " + Counted(warnings, "Warnung", "Warnungen") : std::string())
        << ".\n";
  return kExitFindings;
}
