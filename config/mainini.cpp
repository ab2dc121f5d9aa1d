// The accessors of the main INI file "VARNEL.INI".
#include <algorithm>

#include "config/catalogue.h"
#include "config/inivalue.h"

namespace k = IniKeys;

namespace {

// Builds the key of a numbered entry: "Adresse" and 12 give "Adresse12". For numbers from 1 up
// this is the form NumberAfterPrefix reads back, so padding added here would hide the entries from
// HighestAddressIndex.
std::string Numbered(const char* key, int32_t i) { return key + FormatIniInteger(i); }

// Loads the document once, so the three values come from the same state of the file. The fallback
// works key by key: a section that holds just a size takes its color and face from current.
FontLook ReadFont(const IniFile& file, const char* section, const FontLook& current) {
  IniDocument doc = file.Load();
  FontLook font;
  font.Color = doc.ReadInteger(section, k::Schriftfarbe, current.Color);
  font.Face = doc.ReadString(section, k::Schriftart, current.Face);
  font.Size = doc.ReadInteger(section, k::Schriftgroesse, current.Size);
  return font;
}

// Puts the three values into one Update, so the caller gets a single result for the whole font.
// The lambda captures section and font by reference and must not outlive this call.
IniResult WriteFont(IniFile& file, const char* section, const FontLook& font) {
  return file.Update([&](IniDocument& doc) {
    doc.WriteInteger(section, k::Schriftfarbe, font.Color);
    doc.WriteString(section, k::Schriftart, font.Face);
    doc.WriteInteger(section, k::Schriftgroesse, font.Size);
  });
}

// The windows share one section and are told apart by the prefix: a prefix P gives the keys PX,
// PY, PW and PH. Each missing value falls back to its own counterpart in current.
WindowGeometry ReadGeometry(const IniFile& file, const char* prefix,
                            const WindowGeometry& current) {
  IniDocument doc = file.Load();
  // A std::string is needed for the key names below: prefix + "X" on two character pointers would
  // not compile.
  std::string p = prefix;
  WindowGeometry g;
  g.X = doc.ReadInteger(k::LetztesBeenden, p + "X", current.X);
  g.Y = doc.ReadInteger(k::LetztesBeenden, p + "Y", current.Y);
  g.W = doc.ReadInteger(k::LetztesBeenden, p + "W", current.W);
  g.H = doc.ReadInteger(k::LetztesBeenden, p + "H", current.H);
  return g;
}

// The counterpart of ReadGeometry. The two must build the same key names, or a stored window
// position is no longer found.
IniResult WriteGeometry(IniFile& file, const char* prefix, const WindowGeometry& g) {
  std::string p = prefix;
  return file.Update([&](IniDocument& doc) {
    doc.WriteInteger(k::LetztesBeenden, p + "X", g.X);
    doc.WriteInteger(k::LetztesBeenden, p + "Y", g.Y);
    doc.WriteInteger(k::LetztesBeenden, p + "W", g.W);
    doc.WriteInteger(k::LetztesBeenden, p + "H", g.H);
  });
}

// The highest i for which [Netze] holds Adresse i or Domain i.
int32_t HighestAddressIndex(const IniDocument& doc) {
  // Stays 0 when no key is numbered, which makes OwnAddresses return an empty list.
  int32_t highest = 0;
  for (const std::string& key : doc.ReadSection(k::Netze)) {
    // Both prefixes count, because an entry may have a domain without an address: with Adresse2
    // and Domain5 the highest is 5.
    for (const char* prefix : {k::Adresse, k::Domain}) {
      // Keys that are not a prefix with a plain number, such as "Adresse01", give nullopt and
      // leave the maximum alone.
      if (std::optional<int32_t> i = NumberAfterPrefix(key, prefix)) highest = std::max(highest, *i);
    }
  }
  return highest;
}

}  // namespace

// The path is taken by value and moved into file_. The accessors below reach the configuration
// through file_ and keep no values in MainIni itself.
MainIni::MainIni(std::string path) : file_(std::move(path)) {}

MainIni MainIni::InDirectory(const std::string& programDir) {
  return MainIni(ProgramFilePath(programDir, kMainIniName));
}

// [Allgemein], [User]

bool MainIni::FHelp() const { return file_.ReadBool(k::Allgemein, k::FHelp, true); }
// A missing key reads as true, so switching the option off has to store false explicitly.
IniResult MainIni::SetFHelp(bool on) { return file_.WriteBool(k::Allgemein, k::FHelp, on); }

// An empty result can mean a missing key as well as an empty name; the two cannot be told apart
// here.
std::string MainIni::UserName() const { return file_.ReadString(k::User, k::Name, ""); }
IniResult MainIni::SetUserName(const std::string& name) {
  return file_.WriteString(k::User, k::Name, name);
}

// [Netze]

int32_t MainIni::NetzeAnzahl() const { return file_.ReadInteger(k::Netze, k::Anzahl, 0); }
// Changes the count alone and leaves the numbered entries as they are. Raising it beyond the
// highest stored entry does not lengthen the list OwnAddresses returns.
IniResult MainIni::SetNetzeAnzahl(int32_t count) {
  return file_.WriteInteger(k::Netze, k::Anzahl, count);
}

// Entries are numbered from 1. The index is not compared with Anzahl, so an entry beyond the count
// can still be read here although OwnAddresses leaves it out.
std::string MainIni::NetzAdresse(int32_t i) const {
  return file_.ReadString(k::Netze, Numbered(k::Adresse, i), "");
}
IniResult MainIni::SetNetzAdresse(int32_t i, const std::string& address) {
  return file_.WriteString(k::Netze, Numbered(k::Adresse, i), address);
}

std::string MainIni::NetzDomain(int32_t i) const {
  return file_.ReadString(k::Netze, Numbered(k::Domain, i), "");
}
IniResult MainIni::SetNetzDomain(int32_t i, const std::string& domain) {
  return file_.WriteString(k::Netze, Numbered(k::Domain, i), domain);
}

// Takes the count and the entries from one loaded document, so they belong together. With Anzahl 5
// and just Adresse1 and Domain3 stored, the count is min(5, 3) = 3, and the second element has
// both texts empty. Gaps are kept, so element i - 1 always belongs to entry i.
std::vector<OwnAddress> MainIni::OwnAddresses() const {
  IniDocument doc = file_.Load();
  // Entries past the last stored key are all empty; leaving them out keeps
  // a hand-typed huge count from costing memory.
  int32_t count = std::min(doc.ReadInteger(k::Netze, k::Anzahl, 0), HighestAddressIndex(doc));
  std::vector<OwnAddress> addresses;
  // A zero or negative Anzahl survives the minimum above, and the loop then does not run, giving
  // an empty list.
  for (int32_t i = 1; i <= count; ++i) {
    addresses.push_back({doc.ReadString(k::Netze, Numbered(k::Adresse, i), ""),
                         doc.ReadString(k::Netze, Numbered(k::Domain, i), "")});
  }
  return addresses;
}

// Stores the count and the entries in one Update. Nothing here removes old keys: going from 5
// addresses to 2 leaves entries 3 to 5 alone, and the new count of 2 is what keeps OwnAddresses
// from returning them.
IniResult MainIni::WriteOwnAddresses(const std::vector<OwnAddress>& addresses) {
  return file_.Update([&](IniDocument& doc) {
    doc.WriteInteger(k::Netze, k::Anzahl, static_cast<int32_t>(addresses.size()));
    for (size_t i = 0; i < addresses.size(); ++i) {
      // The vector counts from 0 and the keys from 1: addresses[0] becomes Adresse1 and Domain1.
      int32_t n = static_cast<int32_t>(i + 1);
      doc.WriteString(k::Netze, Numbered(k::Adresse, n), addresses[i].Adresse);
      doc.WriteString(k::Netze, Numbered(k::Domain, n), addresses[i].Domain);
    }
  });
}

// Skips entries that have just a domain. The text is not parsed, so a malformed address is
// returned as it stands; ParsedOwnAddresses is the way to get checked ones.
std::string MainIni::FirstOwnAddress() const {
  for (const OwnAddress& own : OwnAddresses()) {
    if (!own.Adresse.empty()) return own.Adresse;
  }
  return std::string();
}

// [Editor]

int32_t MainIni::EditorSchriftfarbe(int32_t current) const {
  // The caller's present value serves as the fallback, so a missing key leaves the look unchanged.
  // The other display settings that take current work the same way.
  return file_.ReadInteger(k::Editor, k::Schriftfarbe, current);
}
IniResult MainIni::SetEditorSchriftfarbe(int32_t color) {
  return file_.WriteInteger(k::Editor, k::Schriftfarbe, color);
}
std::string MainIni::EditorSchriftart(const std::string& current) const {
  return file_.ReadString(k::Editor, k::Schriftart, current);
}
IniResult MainIni::SetEditorSchriftart(const std::string& face) {
  return file_.WriteString(k::Editor, k::Schriftart, face);
}
int32_t MainIni::EditorSchriftgroesse(int32_t current) const {
  return file_.ReadInteger(k::Editor, k::Schriftgroesse, current);
}
IniResult MainIni::SetEditorSchriftgroesse(int32_t points) {
  return file_.WriteInteger(k::Editor, k::Schriftgroesse, points);
}
// Reads the same three keys as the single accessors above, but from one load instead of three.
FontLook MainIni::EditorFont(const FontLook& current) const {
  return ReadFont(file_, k::Editor, current);
}
IniResult MainIni::SetEditorFont(const FontLook& font) { return WriteFont(file_, k::Editor, font); }
// The background is not part of FontLook, so SetEditorFont leaves it alone and it has to be stored
// separately.
int32_t MainIni::EditorHintergrund(int32_t current) const {
  return file_.ReadInteger(k::Editor, k::Hintergrund, current);
}
IniResult MainIni::SetEditorHintergrund(int32_t color) {
  return file_.WriteInteger(k::Editor, k::Hintergrund, color);
}
int32_t MainIni::EditorTearline(int32_t current) const {
  return file_.ReadInteger(k::Editor, k::Tearline, current);
}
IniResult MainIni::SetEditorTearline(int32_t color) {
  return file_.WriteInteger(k::Editor, k::Tearline, color);
}
int32_t MainIni::EditorQuoting(int32_t current) const {
  return file_.ReadInteger(k::Editor, k::Quoting, current);
}
IniResult MainIni::SetEditorQuoting(int32_t color) {
  return file_.WriteInteger(k::Editor, k::Quoting, color);
}
int32_t MainIni::EditorOrigin(int32_t current) const {
  return file_.ReadInteger(k::Editor, k::Origin, current);
}
IniResult MainIni::SetEditorOrigin(int32_t color) {
  return file_.WriteInteger(k::Editor, k::Origin, color);
}
int32_t MainIni::EditorSonstige(int32_t current) const {
  return file_.ReadInteger(k::Editor, k::Sonstige, current);
}
IniResult MainIni::SetEditorSonstige(int32_t color) {
  return file_.WriteInteger(k::Editor, k::Sonstige, color);
}

// [Areas]

int32_t MainIni::AreasHintergrund(int32_t current) const {
  return file_.ReadInteger(k::Areas, k::Hintergrund, current);
}
IniResult MainIni::SetAreasHintergrund(int32_t color) {
  return file_.WriteInteger(k::Areas, k::Hintergrund, color);
}
int32_t MainIni::AreasSchriftfarbe(int32_t current) const {
  return file_.ReadInteger(k::Areas, k::Schriftfarbe, current);
}
IniResult MainIni::SetAreasSchriftfarbe(int32_t color) {
  return file_.WriteInteger(k::Areas, k::Schriftfarbe, color);
}
std::string MainIni::AreasSchriftart(const std::string& current) const {
  return file_.ReadString(k::Areas, k::Schriftart, current);
}
IniResult MainIni::SetAreasSchriftart(const std::string& face) {
  return file_.WriteString(k::Areas, k::Schriftart, face);
}
int32_t MainIni::AreasSchriftgroesse(int32_t current) const {
  return file_.ReadInteger(k::Areas, k::Schriftgroesse, current);
}
IniResult MainIni::SetAreasSchriftgroesse(int32_t points) {
  return file_.WriteInteger(k::Areas, k::Schriftgroesse, points);
}
// Shares ReadFont with the editor; the section name alone keeps the two fonts apart.
FontLook MainIni::AreasFont(const FontLook& current) const {
  return ReadFont(file_, k::Areas, current);
}
IniResult MainIni::SetAreasFont(const FontLook& font) { return WriteFont(file_, k::Areas, font); }
bool MainIni::AreasVordergrund(bool current) const {
  return file_.ReadBool(k::Areas, k::Vordergrund, current);
}
IniResult MainIni::SetAreasVordergrund(bool inFront) {
  return file_.WriteBool(k::Areas, k::Vordergrund, inFront);
}

// [Nachrichten]

int32_t MainIni::NachrichtenHintergrund(int32_t current) const {
  return file_.ReadInteger(k::Nachrichten, k::Hintergrund, current);
}
IniResult MainIni::SetNachrichtenHintergrund(int32_t color) {
  return file_.WriteInteger(k::Nachrichten, k::Hintergrund, color);
}
int32_t MainIni::NachrichtenSchriftfarbe(int32_t current) const {
  return file_.ReadInteger(k::Nachrichten, k::Schriftfarbe, current);
}
IniResult MainIni::SetNachrichtenSchriftfarbe(int32_t color) {
  return file_.WriteInteger(k::Nachrichten, k::Schriftfarbe, color);
}
std::string MainIni::NachrichtenSchriftart(const std::string& current) const {
  return file_.ReadString(k::Nachrichten, k::Schriftart, current);
}
IniResult MainIni::SetNachrichtenSchriftart(const std::string& face) {
  return file_.WriteString(k::Nachrichten, k::Schriftart, face);
}
int32_t MainIni::NachrichtenSchriftgroesse(int32_t current) const {
  return file_.ReadInteger(k::Nachrichten, k::Schriftgroesse, current);
}
IniResult MainIni::SetNachrichtenSchriftgroesse(int32_t points) {
  return file_.WriteInteger(k::Nachrichten, k::Schriftgroesse, points);
}
FontLook MainIni::NachrichtenFont(const FontLook& current) const {
  return ReadFont(file_, k::Nachrichten, current);
}
IniResult MainIni::SetNachrichtenFont(const FontLook& font) {
  return WriteFont(file_, k::Nachrichten, font);
}
// Read as an integer and compared with 0, so a stored 2 or -1 also counts as shown. A missing key
// counts as not shown.
bool MainIni::NachrichtenZusaetze() const {
  return file_.ReadInteger(k::Nachrichten, k::Zusaetze, 0) != 0;
}
IniResult MainIni::SetNachrichtenZusaetze(bool shown) {
  return file_.WriteInteger(k::Nachrichten, k::Zusaetze, shown ? 1 : 0);
}
// Just the value 1 means threads. Another number, say 2, reads as false, unlike
// NachrichtenZusaetze, where it would be true.
bool MainIni::NachrichtenThreads() const {
  return file_.ReadInteger(k::Nachrichten, k::Ansicht, 0) == 1;
}
// Writes 0 for false, so a different number stored before is replaced and not preserved.
IniResult MainIni::SetNachrichtenThreads(bool threads) {
  return file_.WriteInteger(k::Nachrichten, k::Ansicht, threads ? 1 : 0);
}

// [Letztes_Beenden]

WindowGeometry MainIni::MainGeometry(const WindowGeometry& current) const {
  return ReadGeometry(file_, k::MainPrefix, current);
}
// Stores the four numbers without checking them; a caller that needs the window on the screen has
// to see to that itself.
IniResult MainIni::SetMainGeometry(const WindowGeometry& geometry) {
  return WriteGeometry(file_, k::MainPrefix, geometry);
}
WindowGeometry MainIni::AreaGeometry(const WindowGeometry& current) const {
  return ReadGeometry(file_, k::AreaPrefix, current);
}
IniResult MainIni::SetAreaGeometry(const WindowGeometry& geometry) {
  return WriteGeometry(file_, k::AreaPrefix, geometry);
}
WindowGeometry MainIni::NachrichtGeometry(const WindowGeometry& current) const {
  return ReadGeometry(file_, k::NachrichtPrefix, current);
}
IniResult MainIni::SetNachrichtGeometry(const WindowGeometry& geometry) {
  return WriteGeometry(file_, k::NachrichtPrefix, geometry);
}

// Visibility has its own key beside the geometry, so a hidden window keeps its stored position and
// size. Without the key the window counts as hidden.
bool MainIni::AreaVisible() const { return file_.ReadBool(k::LetztesBeenden, k::AreaVisible, false); }
IniResult MainIni::SetAreaVisible(bool visible) {
  return file_.WriteBool(k::LetztesBeenden, k::AreaVisible, visible);
}
bool MainIni::NachrichtVisible() const {
  return file_.ReadBool(k::LetztesBeenden, k::NachrichtVisible, false);
}
IniResult MainIni::SetNachrichtVisible(bool visible) {
  return file_.WriteBool(k::LetztesBeenden, k::NachrichtVisible, visible);
}
// 0 stands for a missing key as well as for a stored 0, so callers cannot distinguish them.
int32_t MainIni::AktiveArea() const { return file_.ReadInteger(k::LetztesBeenden, k::AktiveArea, 0); }
IniResult MainIni::SetAktiveArea(int32_t n) {
  return file_.WriteInteger(k::LetztesBeenden, k::AktiveArea, n);
}

// [Optionen]

std::string MainIni::Nodeliste() const {
  // Goes through Value and not ReadString, unlike the other texts here. Value gives an optional,
  // and value_or turns a missing key into the empty text.
  return file_.Load().Value(k::Optionen, k::Nodeliste).value_or(std::string());
}
IniResult MainIni::SetNodeliste(const std::string& dir) {
  return file_.WriteString(k::Optionen, k::Nodeliste, dir);
}
// On unless the file says otherwise, as with FHelp.
bool MainIni::PersoenlichePost() const {
  return file_.ReadBool(k::Optionen, k::PersoenlichePost, true);
}
IniResult MainIni::SetPersoenlichePost(bool on) {
  return file_.WriteBool(k::Optionen, k::PersoenlichePost, on);
}
