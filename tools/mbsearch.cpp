// varnel-mb search: the program's search over the areas named, each match
// as the export writes it, with the area in front.
#include <ostream>

#include "msgbase/factory.h"
#include "msgbase/search.h"
#include "tools/mbcharset.h"
#include "tools/mbcommands.h"
#include "tools/varnelmb.h"

namespace {

// Without --field the caller's value stays untouched, so the default of SearchQuery applies. False
// means the error has been reported.
bool FieldOption(CommandContext& c, SearchField* field) {
  if (!c.Args.Has("--field")) return true;
  const std::string name = c.Args.Get("--field");
  static const std::pair<const char*, SearchField> kFields[] = {{"from", SearchField::From},
                                                                {"to", SearchField::To},
                                                                {"subject", SearchField::Subject},
                                                                {"text", SearchField::Text},
                                                                {"all", SearchField::All}};
  for (const auto& [text, value] : kFields) {
    if (name == text) {
      *field = value;
      return true;
    }
  }
  ReportError(c.Err, "Unbekanntes Suchfeld: " + name + " (from, to, subject, text oder all)");
  return false;
}

}  // namespace

int CmdSearch(CommandContext& c) {
  SearchQuery query;
  if (!FieldOption(c, &query.Field)) return kExitUsage;
  // The last argument is the term and those before it are areas: "A B köln" searches A and B. The
  // loop below therefore stops one short of the end.
  query.Term = c.Args.Positional.back();
  if (c.Args.Has("--personal")) {
    query.Personal = true;
    query.Names = {c.Args.Get("--personal")};
  }
  std::vector<SearchAreaRef> areas;
  for (size_t i = 0; i + 1 < c.Args.Positional.size(); ++i) {
    SearchAreaRef area;
    area.AreaId = c.Args.Positional[i];
    // The charsets of all areas are settled before the search starts, so a failure here ends the
    // command with nothing printed.
    if (!CommandCharsets(c, area.AreaId, &area.Charsets)) return kExitUsage;
    areas.push_back(area);
  }
  const bool brief = c.Args.Flags.count("--brief") != 0;
  // Failed changes this through its reference capture. One area that does not open makes the whole
  // run end with kExitNoBase, even though the hits of the other areas are still printed.
  int status = kExitOk;
  SearchCallbacks callbacks;
  callbacks.Hit = [&](const SearchAreaRef& area, TMsgBase& base, const SearchHit&,
                      const std::string& text) {
    WriteMessageObject(c.Out, base, area.Charsets, text, area.AreaId, !brief);
    return true;
  };
  callbacks.Failed = [&](const SearchAreaRef& area, uint16_t code) {
    // Code 0 stands for an AreaId whose format is unknown, and only its first letter is named: "X"
    // for "X/nirgends". Any other code is passed on with the message.
    if (code == 0) {
      ReportError(c.Err, "Message Base unbekannt: " + area.AreaId.substr(0, 1));
    } else {
      ReportError(c.Err, "Fehler beim Öffnen der Area " + area.AreaId + ".", code);
    }
    status = kExitNoBase;
  };
  SearchAreas(areas, query, callbacks);
  return status;
}
