// The catalogue of the two configuration files: every section and key of
// the main INI file "VARNEL.INI" and of the area file "AREAS.VNL", with its
// type and default. The windows read and write the files only through these
// accessors and never spell a section or key themselves.
//
// Every accessor is one access to the file (see inifile.h): nothing is
// cached. Getters never fail (a missing file, section or key, or a number
// that is not one, gives the default). Setters return an IniResult; a
// failed one changed nothing and carries the text of the error dialog.
// Accessors that read or write a group of keys (geometry, font, an area,
// the own addresses) do it in one access, and a group write is all or
// nothing. Texts are UTF-8.
//
// Keys whose default is "the current value" of a window take that value as
// the argument `current`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/areaid.h"
#include "config/inifile.h"

inline constexpr const char* kMainIniName = "VARNEL.INI";
inline constexpr const char* kAreaFileName = "AREAS.VNL";

// programDir + name, with one "/" between them (programDir may end in "/").
std::string ProgramFilePath(const std::string& programDir, const std::string& name);

// Colour values of the platform encoding that the catalogue names
// (0x00BBGGRR, small negative numbers for system colours).
namespace IniColor {
inline constexpr int32_t Black = 0;
inline constexpr int32_t White = 16777215;
inline constexpr int32_t Red = 255;
inline constexpr int32_t Green = 32768;
inline constexpr int32_t Blue = 16711680;
inline constexpr int32_t Gray = 8421504;
inline constexpr int32_t Silver = 12632256;
inline constexpr int32_t WindowBackground = -6;
}  // namespace IniColor

// Left, Top, Width, Height of a window.
struct WindowGeometry {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  int32_t H = 0;
  bool operator==(const WindowGeometry&) const = default;
};
// Design geometry of the three windows (their values before any change).
inline constexpr WindowGeometry kMainDesignGeometry{31, 122, 811, 485};
inline constexpr WindowGeometry kAreaListDesignGeometry{446, 0, 361, 452};
inline constexpr WindowGeometry kMessageListDesignGeometry{111, 278, 536, 452};

// The three font keys of a window: Schriftfarbe, Schriftart, Schriftgroesse.
struct FontLook {
  int32_t Color = 0;   // colour value
  std::string Face;    // font face
  int32_t Size = 0;    // points
  bool operator==(const FontLook&) const = default;
};

// One own net address of [Netze].
struct OwnAddress {
  std::string Adresse;
  std::string Domain;
  bool operator==(const OwnAddress&) const = default;
};

// The names of every section and key, for the rare caller that needs them
// (the accessors below use these and nothing else).
namespace IniKeys {
// VARNEL.INI
inline constexpr const char* Allgemein = "Allgemein";
inline constexpr const char* FHelp = "FHelp";
inline constexpr const char* User = "User";
inline constexpr const char* Name = "Name";
inline constexpr const char* Netze = "Netze";
inline constexpr const char* Anzahl = "Anzahl";
inline constexpr const char* Adresse = "Adresse";  // + i, and the area key
inline constexpr const char* Domain = "Domain";    // + i
inline constexpr const char* Editor = "Editor";
inline constexpr const char* Areas = "Areas";      // also the section of AREAS.VNL
inline constexpr const char* Nachrichten = "Nachrichten";
inline constexpr const char* Schriftfarbe = "Schriftfarbe";
inline constexpr const char* Schriftart = "Schriftart";
inline constexpr const char* Schriftgroesse = "Schriftgroesse";
inline constexpr const char* Hintergrund = "Hintergrund";
inline constexpr const char* Tearline = "Tearline";
inline constexpr const char* Quoting = "Quoting";
inline constexpr const char* Origin = "Origin";    // [Editor] colour, and the area key
inline constexpr const char* Sonstige = "Sonstige";
inline constexpr const char* Vordergrund = "Vordergrund";
inline constexpr const char* Zusaetze = "Zusaetze";
inline constexpr const char* Ansicht = "Ansicht";
inline constexpr const char* LetztesBeenden = "Letztes_Beenden";
inline constexpr const char* AreaVisible = "AreaVisible";
inline constexpr const char* AktiveArea = "Aktive_Area";
inline constexpr const char* NachrichtVisible = "NachrichtVisible";
inline constexpr const char* Optionen = "Optionen";
inline constexpr const char* Nodeliste = "Nodeliste";
inline constexpr const char* PersoenlichePost = "Persoenliche_Post";
inline constexpr const char* Zeichensatz = "Zeichensatz";  // [Optionen], and the area key
// Geometry key prefixes: prefix + "X", "Y", "W", "H".
inline constexpr const char* MainPrefix = "Main";
inline constexpr const char* AreaPrefix = "Area";
inline constexpr const char* NachrichtPrefix = "Nachricht";
// AREAS.VNL
inline constexpr const char* AnzahlAreas = "Anzahl_Areas";
inline constexpr const char* AreaSectionPrefix = "Area";  // + n
inline constexpr const char* PathFile = "Path/File";
inline constexpr const char* AreaNr = "AreaNr";
inline constexpr const char* BaseType = "BaseType";
inline constexpr const char* Kind = "Kind";
inline constexpr const char* Full = "Full";
inline constexpr const char* ChrsIgnorieren = "CHRS_ignorieren";
}  // namespace IniKeys

// The main INI file "VARNEL.INI".
class MainIni {
 public:
  // The file at this path (normally IniPath).
  explicit MainIni(std::string path);
  // programDir + "VARNEL.INI".
  static MainIni InDirectory(const std::string& programDir);

  const std::string& Path() const { return file_.Path(); }
  IniFile& File() { return file_; }
  const IniFile& File() const { return file_; }
  bool Exists() const { return file_.Exists(); }

  // [Allgemein] FHelp: tool tips and status texts shown; default true.
  bool FHelp() const;
  IniResult SetFHelp(bool on);

  // [User] Name: the user's name; default "".
  std::string UserName() const;
  IniResult SetUserName(const std::string& name);

  // [Netze] Anzahl, Adresse1.., Domain1..; defaults 0 and "".
  int32_t NetzeAnzahl() const;
  IniResult SetNetzeAnzahl(int32_t count);
  std::string NetzAdresse(int32_t i) const;
  IniResult SetNetzAdresse(int32_t i, const std::string& address);
  std::string NetzDomain(int32_t i) const;
  IniResult SetNetzDomain(int32_t i, const std::string& domain);
  // Entries 1..Anzahl in order, empty addresses included (callers that
  // offer addresses skip those); never looks past Anzahl. Entries after
  // the last stored Adresse i / Domain i key are left out (all empty).
  std::vector<OwnAddress> OwnAddresses() const;
  // Anzahl := size, then Adresse i and Domain i for i = 1..size, in one
  // write. Keys above the new count are left in the file.
  IniResult WriteOwnAddresses(const std::vector<OwnAddress>& addresses);
  // The first own address that is not empty ("" when none): the address of
  // areas whose configuration names none.
  std::string FirstOwnAddress() const;

  // [Editor]: the message text of the main window.
  int32_t EditorSchriftfarbe(int32_t current) const;
  IniResult SetEditorSchriftfarbe(int32_t color);
  std::string EditorSchriftart(const std::string& current) const;
  IniResult SetEditorSchriftart(const std::string& face);
  int32_t EditorSchriftgroesse(int32_t current) const;
  IniResult SetEditorSchriftgroesse(int32_t points);
  FontLook EditorFont(const FontLook& current) const;
  IniResult SetEditorFont(const FontLook& font);
  int32_t EditorHintergrund(int32_t current) const;
  IniResult SetEditorHintergrund(int32_t color);
  int32_t EditorTearline(int32_t current) const;
  IniResult SetEditorTearline(int32_t color);
  int32_t EditorQuoting(int32_t current) const;
  IniResult SetEditorQuoting(int32_t color);
  int32_t EditorOrigin(int32_t current) const;
  IniResult SetEditorOrigin(int32_t color);
  int32_t EditorSonstige(int32_t current) const;
  IniResult SetEditorSonstige(int32_t color);

  // [Areas]: the look of the area list (not the [Areas] of AREAS.VNL).
  int32_t AreasHintergrund(int32_t current) const;
  IniResult SetAreasHintergrund(int32_t color);
  int32_t AreasSchriftfarbe(int32_t current) const;
  IniResult SetAreasSchriftfarbe(int32_t color);
  std::string AreasSchriftart(const std::string& current) const;
  IniResult SetAreasSchriftart(const std::string& face);
  int32_t AreasSchriftgroesse(int32_t current) const;
  IniResult SetAreasSchriftgroesse(int32_t points);
  FontLook AreasFont(const FontLook& current) const;
  IniResult SetAreasFont(const FontLook& font);
  bool AreasVordergrund(bool current) const;
  IniResult SetAreasVordergrund(bool inFront);

  // [Nachrichten]: the look of the message list.
  int32_t NachrichtenHintergrund(int32_t current) const;
  IniResult SetNachrichtenHintergrund(int32_t color);
  int32_t NachrichtenSchriftfarbe(int32_t current) const;
  IniResult SetNachrichtenSchriftfarbe(int32_t color);
  std::string NachrichtenSchriftart(const std::string& current) const;
  IniResult SetNachrichtenSchriftart(const std::string& face);
  int32_t NachrichtenSchriftgroesse(int32_t current) const;
  IniResult SetNachrichtenSchriftgroesse(int32_t points);
  FontLook NachrichtenFont(const FontLook& current) const;
  IniResult SetNachrichtenFont(const FontLook& font);
  // Zusaetze: control and SEEN-BY lines shown; an integer, read as not 0,
  // written 1 or 0; default false.
  bool NachrichtenZusaetze() const;
  IniResult SetNachrichtenZusaetze(bool shown);
  // Ansicht: the list's view, 0 one line per message (the default), 1 the
  // threads.
  bool NachrichtenThreads() const;
  IniResult SetNachrichtenThreads(bool threads);

  // [Letztes_Beenden]: the state at the last exit. Geometry is read and
  // written as a group, written in the order X, Y, W, H.
  WindowGeometry MainGeometry(const WindowGeometry& current) const;
  IniResult SetMainGeometry(const WindowGeometry& geometry);
  WindowGeometry AreaGeometry(const WindowGeometry& current) const;
  IniResult SetAreaGeometry(const WindowGeometry& geometry);
  WindowGeometry NachrichtGeometry(const WindowGeometry& current) const;
  IniResult SetNachrichtGeometry(const WindowGeometry& geometry);
  bool AreaVisible() const;  // default false
  IniResult SetAreaVisible(bool visible);
  bool NachrichtVisible() const;  // default false
  IniResult SetNachrichtVisible(bool visible);
  // Aktive_Area: number n of the active area; 0 = none (the default).
  int32_t AktiveArea() const;
  IniResult SetAktiveArea(int32_t n);

  // [Optionen] Zeichensatz: the FidoNet name of the charset of messages
  // without charset settings, read and written ("CP850", "UTF-8"); default
  // "CP1252" (charsetchoice.h turns it into a charset).
  std::string Zeichensatz() const;
  IniResult SetZeichensatz(const std::string& name);

  // [Optionen] Nodeliste: the directory of the nodelist and the point
  // lists; default "" (none). A path: read whole, never cut.
  std::string Nodeliste() const;
  IniResult SetNodeliste(const std::string& dir);
  // [Optionen] Persoenliche_Post: at start, the unread mail to the user is
  // listed; default true.
  bool PersoenlichePost() const;
  IniResult SetPersoenlichePost(bool on);

 private:
  IniFile file_;
};

// [Area n] Kind values.
inline constexpr int32_t kAreaKindNetmail = 0;
inline constexpr int32_t kAreaKindEchomail = 1;
inline constexpr int32_t kAreaKindReadOnly = 2;  // takes no new messages (bad and dupe areas)

// What an area takes, decided by its stored Kind (the item index of the
// area dialog's kind choice): 0 netmail, 1 echomail, 2 an area that takes
// no new messages. -1 (nothing chosen) and every other value: none.
enum class AreaKind { None, Netmail, Echomail, ReadOnly };
AreaKind AreaKindOf(int32_t storedKind);

// The eight keys of one area section.
struct AreaRecord {
  std::string Name;
  std::string PathFile;  // key "Path/File"
  int32_t AreaNr = 0;
  std::string BaseType;
  std::string Origin;    // at most kOriginMaxChars characters
  std::string Adresse;
  int32_t Kind = 0;      // 0 netmail, 1 echomail, 2 read-only, -1 none chosen
  std::string Full;      // the AreaId
  bool operator==(const AreaRecord&) const = default;
};

// The charset keys of an area section: Zeichensatz, the FidoNet name of
// the area's charset ("" = the program's, the default); CHRS_ignorieren,
// the charset lines of its messages are not followed (default false).
struct AreaCharsetSetting {
  std::string Zeichensatz;
  bool ChrsIgnorieren = false;
  bool operator==(const AreaCharsetSetting&) const = default;
};

// The area file "AREAS.VNL": [Areas] Anzahl_Areas and the sections Area1 ..
// Area<Anzahl_Areas>. Numbers n are used as given (no range check): a
// section that does not exist reads as defaults.
class AreaFile {
 public:
  static constexpr size_t kOriginMaxChars = 80;

  // The file at this path (normally AreaFilePath).
  explicit AreaFile(std::string path);
  // programDir + "AREAS.VNL".
  static AreaFile InDirectory(const std::string& programDir);

  const std::string& Path() const { return file_.Path(); }
  IniFile& File() { return file_; }
  const IniFile& File() const { return file_; }
  bool Exists() const { return file_.Exists(); }

  // "Area" + n in decimal ("Area1", "Area12").
  static std::string SectionName(int32_t n);

  // [Areas] Anzahl_Areas; default 0.
  int32_t AnzahlAreas() const;
  IniResult SetAnzahlAreas(int32_t count);

  // The keys of section Area n; defaults "" and 0.
  std::string Name(int32_t n) const;
  IniResult SetName(int32_t n, const std::string& name);
  std::string PathFile(int32_t n) const;
  IniResult SetPathFile(int32_t n, const std::string& path);
  int32_t AreaNr(int32_t n) const;
  IniResult SetAreaNr(int32_t n, int32_t number);
  std::string BaseType(int32_t n) const;
  IniResult SetBaseType(int32_t n, const std::string& type);
  // Cut to kOriginMaxChars characters, when read and when written.
  std::string Origin(int32_t n) const;
  IniResult SetOrigin(int32_t n, const std::string& origin);
  std::string Adresse(int32_t n) const;
  IniResult SetAdresse(int32_t n, const std::string& address);
  int32_t Kind(int32_t n) const;
  IniResult SetKind(int32_t n, int32_t kind);
  std::string Full(int32_t n) const;
  IniResult SetFull(int32_t n, const std::string& areaId);

  // Zeichensatz and CHRS_ignorieren of section Area n, read in one access
  // and written in one (a key at its default is removed, and an unchanged
  // setting writes nothing).
  AreaCharsetSetting CharsetSetting(int32_t n) const;
  // Those of areas 1 .. count, the file read once.
  std::vector<AreaCharsetSetting> CharsetSettings(int32_t count) const;
  IniResult WriteCharsetSetting(int32_t n, const AreaCharsetSetting& setting);

  // The section describes an area: its BaseType is not empty.
  bool IsArea(int32_t n) const;
  // All eight keys in one read.
  AreaRecord ReadArea(int32_t n) const;
  // All eight keys in one write, in the order Name, Path/File, AreaNr,
  // BaseType, Origin, Adresse, Kind, Full. Full is written as given (build
  // it with BuildAreaId).
  IniResult WriteArea(int32_t n, const AreaRecord& area);
  // Areas 1..Anzahl_Areas in one read (defaults for a missing one); areas
  // after the last existing section Area n are left out (all empty).
  std::vector<AreaRecord> ReadAreas() const;
  // Appends the areas as Area<Anzahl_Areas + 1>, ... and raises
  // Anzahl_Areas, in one write; a section left over at one of those numbers
  // is erased first. The areas the file has stay unchanged. *firstNumber
  // (when given) is the number of the first appended area. An empty list
  // writes nothing.
  IniResult AppendAreas(const std::vector<AreaRecord>& areas, int32_t* firstNumber = nullptr);
  // The names of areas 1..Anzahl_Areas in one read ("" for a missing one).
  // Areas after the last existing section Area n are left out (all empty).
  std::vector<std::string> AreaNames() const;
  // The key names section Area n has.
  std::vector<std::string> AreaKeys(int32_t n) const;
  // Erases section Area n with all its keys; Anzahl_Areas stays.
  IniResult EraseArea(int32_t n);
  // Deletes area k in one write: erases section Area k, moves every later
  // area k+1 .. Anzahl_Areas one number down with all its keys (whatever
  // keys it has), and writes Anzahl_Areas := Anzahl_Areas - 1. The file
  // never keeps a gap. Nothing changes when k is not in 1..Anzahl_Areas.
  IniResult DeleteArea(int32_t k);

 private:
  IniFile file_;
};
