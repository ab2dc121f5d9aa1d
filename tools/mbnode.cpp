/*
 * Answers one query from the nodelist index, either an address or, with --name, a sysop name.
 * CmdNode checks the query first, then finds the list directory, opens or rebuilds the index and
 * prints one JSON object per entry found. Entries go to c.Out and messages to c.Err, so warnings
 * never mix with the JSON.
 */
#include "tools/mbnode.h"

#include <climits>
#include <ostream>

#include "config/catalogue.h"
#include "config/profile.h"
#include "msgbase/core/address.h"
#include "nodelist/nodelist.h"
#include "tools/mbjson.h"
#include "tools/varnelmb.h"

namespace {

// The list directory: --nodelist, else the profile's setting (relative to
// the profile). False after reporting that there is none.
bool NodelistDirectory(CommandContext& c, std::string* dir) {
  // The option wins and its value is used unchanged; the profile is not even looked up.
  if (c.Args.Has("--nodelist")) {
    *dir = c.Args.Get("--nodelist");
    return true;
  }
  const ProfileLocation profile = CommandProfile(c);
  MainIni ini = MainIni::InDirectory(profile.Dir);
  *dir = ini.Nodeliste();
  if (dir->empty()) {
    ReportError(c.Err, "Keine Nodeliste eingestellt ([Optionen] Nodeliste in " + ini.Path() +
                           "); das Verzeichnis mit --nodelist angeben");
    return false;
  }
  // The two parts are joined without a separator, so profile.Dir has to end in a slash. front() is
  // valid because the empty setting has returned above.
  if (dir->front() != '/') *dir = profile.Dir + *dir;
  return true;
}

// The entry holds CP437 text, so it is converted before any field is quoted as UTF-8.
std::string EntryJson(const NodeEntry& cp437) {
  const NodeEntry e = EntryInUtf8(cp437);
  std::string flags;
  for (const std::string& flag : e.FlagList()) {
    flags += (flags.empty() ? "" : ",") + JsonUtf8String(flag);
  }
  return "{\"address\":\"" + AddressToText(e.Address) + "\",\"status\":\"" +
         NodeStatusName(e.Status) + "\",\"system\":" + JsonUtf8String(e.System) +
         ",\"location\":" + JsonUtf8String(e.Location) + ",\"sysop\":" + JsonUtf8String(e.Sysop) +
         ",\"phone\":" + JsonUtf8String(e.Phone) + ",\"speed\":" + JsonUtf8String(e.Speed) +
         ",\"flags\":[" + flags + "]}";
}

}  // namespace

int CmdNode(CommandContext& c) {
  const std::string& query = c.Args.Positional.at(0);
  const bool byName = c.Args.Flags.count("--name") != 0;
  FidoAddress address;
  // With --name the query is not parsed and address stays unused. An address that parses but is
  // all zero is refused as well.
  if (!byName && (!TryParseNetAddress(query, &address) || address.IsZero())) {
    ReportError(c.Err, "Eingabeformat Netzadresse: 9:9999/9999.9 (" + query + ")");
    return kExitUsage;
  }
  std::string dir;
  if (!NodelistDirectory(c, &dir)) return kExitNoBase;

  NodelistIndex index;
  const NodelistResult opened =
      OpenNodelist(dir, NodelistIndexPath(NodelistCacheDirFromEnvironment(), dir), {}, &index);
  if (!opened.Ok()) {
    ReportError(c.Err, opened.Message(), opened.Code() != 0 ? opened.Code() : -1);
    return kExitNoBase;
  }
  // An index that could not be saved is only reported. The lookup goes on with the one in memory,
  // and the exit status does not change.
  if (opened.IndexWriteCode() != 0) {
    ReportError(c.Err, opened.IndexWriteMessage(), opened.IndexWriteCode());
  }
  // Damaged lines are mentioned only by the run that rebuilt the index, so later lookups stay
  // quiet.
  if (opened.Rebuilt() && index.DamagedLines() != 0) {
    ReportError(c.Err, std::to_string(index.DamagedLines()) +
                           " beschädigte Zeilen der Nodeliste übersprungen");
  }

  std::vector<NodeEntry> found;
  if (byName) {
    found = FindTypedSysop(index, query);
  } else if (std::optional<NodeEntry> entry = index.FindAddress(address)) {
    found.push_back(*entry);
  }
  if (found.empty()) {
    ReportError(c.Err, "Nicht in der Nodeliste: " + query);
    return kExitFailed;
  }
  for (const NodeEntry& e : found) c.Out << EntryJson(e) << "\n";
  return kExitOk;
}
