/*
 * Builds a ready-made profile: the two configuration files and a message base per format, filled
 * with sample messages. CreateDemoProfile checks the directories, refuses one that already holds a
 * profile, then walks kAreas, creating and filling each base that does not exist yet and writing
 * its area record. The main settings come last, because they need the area count and the active
 * area found in that walk. The first failure found ends the run with its text and code; nothing
 * written before it is removed.
 */
#include "config/demo.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "config/areaid.h"
#include "config/catalogue.h"
#include "msgbase/core/cp1252.h"
#include "msgbase/factory.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"

namespace {

constexpr const char* kUser = "Max Mustermann";
constexpr const char* kOwnAddress = "2:240/5.1";
const FidoAddress kOwn{2, 240, 5, 1};
const FidoAddress kErika{2, 2448, 300, 7};
const FidoAddress kHans{2, 2448, 310, 0};

// A sample message; texts are UTF-8 here and Windows-1252 in the base.
struct Sample {
  const char* From;
  FidoAddress Orig;
  const char* To;
  // A zero address in the echo samples; FillBase then sets no destination.
  FidoAddress Dest;
  const char* Subject;
  const char* Date;
  const char* Time;
  // The message answered, counted from 1 in the order of the sample list; 0 when it answers none.
  int32_t ReplyTo;
  std::vector<std::string> Lines;
  bool Private = false;
  bool Received = false;
  bool Local = false;
  bool Sent = false;
};

std::string Kludge(const std::string& text) { return "\x01" + text; }

// The second message answers the first, so its ReplyTo of 1 depends on the order of this list.
std::vector<Sample> NetmailSamples() {
  return {
      {"Erika Muster", kErika, kUser, kOwn, "Netmail mit Points", "06-01-24", "18:12", 0,
       {"Hallo Max,", "",
        "diese Netmail geht von meinem Point 2:2448/300.7 an Deinen Point",
        "2:240/5.1. Die Zonen und Points stehen in den Steuerzeilen INTL,",
        "FMPT und TOPT; mit \"Zusätze einlesen\" in der Nachrichten-Liste",
        "werden sie sichtbar.", "", "Viele Grüße", "Erika"},
       true, true},
      {kUser, kOwn, "Erika Muster", kErika, "Re: Netmail mit Points", "06-02-24", "08:30", 1,
       {" EM> diese Netmail geht von meinem Point 2:2448/300.7 an Deinen Point",
        " EM> 2:240/5.1.", "", "Angekommen, danke! Die Antwort geht den gleichen Weg zurück.", "",
        "Gruß, Max", "", "--- Varnel 0.35"},
       false, false, true, true},
  };
}

// The format name goes into the text, so each echo names its own base type. The REPLY lines repeat
// the MSGID of the message that ReplyTo points at: message 2 names 5f3a1b01 from message 1,
// message 3 names 5f3a1c77 from message 2. Change both together, or the two ways of linking
// contradict each other.
std::vector<Sample> EchomailSamples(const std::string& format) {
  const std::string seenBy = "SEEN-BY: 240/5 2448/300 310";
  const std::string path = Kludge("PATH: 2448/300");
  return {
      {"Erika Muster", kErika, "Alle", FidoAddress{}, "Willkommen im Demo-Echo", "06-03-24", "19:45", 0,
       {Kludge("MSGID: 2:2448/300.7 5f3a1b01"), "Hallo zusammen,", "",
        "dies ist das " + format + "-Echo des Demo-Profils. Wählt eine Nachricht in der",
        "Nachrichten-Liste (F4) mit einem Doppelklick; Cursor links und rechts",
        "blättern, die Attributzeile unter dem Kopf öffnet die Attribute.", "",
        "Schöne Grüße aus Musterstadt", "Erika", "", "--- Varnel 0.35",
        " * Origin: Musterstadt-Box, Musterstadt (2:2448/300)", seenBy, path},
       false, true},
      {"Hans Meier", kHans, "Erika Muster", FidoAddress{}, "Re: Willkommen im Demo-Echo", "06-04-24", "07:02", 1,
       {Kludge("MSGID: 2:2448/310 5f3a1c77"), Kludge("REPLY: 2:2448/300.7 5f3a1b01"), "Hallo Erika,", "",
        " EM> dies ist das " + format + "-Echo des Demo-Profils. Wählt eine Nachricht in",
        " EM> der Nachrichten-Liste (F4) mit einem Doppelklick;", "",
        "Zitate erscheinen blau, die Tearline rot und die Origin grün.",
        "Mit der rechten Maustaste auf dem Text lassen sich die Farben ändern.", "", "Tschüß, Hans", "",
        "--- Varnel 0.35", " * Origin: Hans' Point, Köln (2:2448/310)", seenBy, path}},
      {"Erika Muster", kErika, "Hans Meier", FidoAddress{}, "Re: Willkommen im Demo-Echo", "06-04-24", "12:30", 2,
       {Kludge("MSGID: 2:2448/300.7 5f3a1d02"), Kludge("REPLY: 2:2448/310 5f3a1c77"), "Hallo Hans,", "",
        " HM> Zitate erscheinen blau, die Tearline rot und die Origin grün.", "",
        "Und eine Antwort auf eine Antwort steht in der Nachrichten-Liste mit",
        "der Nachricht, auf die sie antwortet, darunter.", "", "Erika", "", "--- Varnel 0.35",
        " * Origin: Musterstadt-Box, Musterstadt (2:2448/300)", seenBy, path}},
      {"Hans Meier", kHans, kUser, FidoAddress{}, "Treffen am Samstag", "06-05-24", "21:15", 0,
       {Kludge("MSGID: 2:2448/310 5f3a1e10"), "Hallo Max,", "",
        "diese Nachricht ist als privat gekennzeichnet (siehe Attributzeile).",
        "Treffen wir uns am Samstag um 15 Uhr am Bahnhof?", "", "Hans", "", "--- Varnel 0.35",
        " * Origin: Hans' Point, Köln (2:2448/310)", seenBy, path},
       true},
  };
}

// One area of the profile.
struct DemoArea {
  // Chooses the format in CreateMsgBase.
  char Letter;
  const char* Name;
  const char* BaseType;
  int32_t Number;         // Hudson board, Ezycom area
  const char* Location;   // below the profile directory
  const char* Directory;  // to create first
  int32_t Kind;           // 0 netmail, 1 echomail
};

// The order gives the area numbers: netmail becomes area 1 and the Hudson echo area 2, which as
// the first echo is also the active one.
const DemoArea kAreas[] = {
    {'F', "Netmail", "*.MSG", 0, "netmail", "netmail", 0},
    {'H', "Demo-Echo (Hudson)", "Hudson", 1, "hudson", "hudson", 1},
    {'S', "Demo-Echo (Squish)", "Squish", 0, "squish/demo", "squish", 1},
    {'J', "Demo-Echo (JAM)", "Jam", 0, "jam/demo", "jam", 1},
    // Ezycom keeps areas 1 to 100 in the folder AREA1.
    {'E', "Demo-Echo (Ezycom)", "Ezycom", 1, "ezycom", "ezycom/AREA1", 1},
};

// The result of a failed step.
DemoResult Failure(DemoStatus status, std::string text, int code = -1) {
  DemoResult result;
  result.Status = status;
  result.Error = std::move(text);
  result.Code = code;
  return result;
}

// An absolute, normal form of a directory; empty when there is none.
std::string AbsoluteDir(const std::string& text) {
  // Tested first, so an empty text is refused whatever filesystem::absolute would make of it.
  if (text.empty()) return std::string();
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(text, ec);
  if (ec) return std::string();
  // Works on the text alone, so the directory need not exist yet and links are not followed. A
  // trailing slash survives it, which the loop below takes off: "/home/x/" becomes "/home/x",
  // while "/" stays as it is.
  std::string normal = dir.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// Writes the samples into a new base; 0 or the code of the failed save.
uint16_t FillBase(TMsgBase& base, const std::vector<Sample>& samples, uint8_t mailType) {
  for (const Sample& s : samples) {
    base.PutMailType(mailType);
    base.StartNewMessage();
    base.PutFromName(Utf8ToCp1252(s.From));
    base.PutToName(Utf8ToCp1252(s.To));
    base.PutSubject(Utf8ToCp1252(s.Subject));
    base.PutOrigAddr(s.Orig);
    if (!s.Dest.IsZero()) base.PutDestAddr(s.Dest);
    base.PutDateText(s.Date);
    base.PutTimeText(s.Time);
    // These numbers fit only a base that was empty before, where the samples are numbered in the
    // order they are saved. That is why FillBase is called for newly created bases only.
    if (s.ReplyTo != 0) base.PutReplyTo(s.ReplyTo);
    // Samples are received mail: nothing to export.
    base.PutEcho(false);
    // Control lines take the same way as the text, in the order of the list, so SEEN-BY and PATH
    // end up behind the origin line.
    for (const std::string& line : s.Lines) base.AppendLine(Utf8ToCp1252(line));
    base.PutPrivateFlag(s.Private);
    base.PutReceivedFlag(s.Received);
    base.PutLocalFlag(s.Local);
    base.PutSentFlag(s.Sent);
    // Stops at the first failed save; the samples saved before it stay in the base.
    if (uint16_t r = base.SaveMessage()) return r;
  }
  return 0;
}

}  // namespace

DemoResult CreateDemoProfile(const std::string& profileText, const std::string& basesText) {
  // Both directories are resolved and an existing profile is looked for before the first directory
  // is made, so a refusal leaves nothing behind.
  const std::string root = AbsoluteDir(profileText);
  if (root.empty()) {
    return Failure(DemoStatus::BadDirectory, "Ungültiges Verzeichnis: " + profileText);
  }
  const std::string bases = AbsoluteDir(basesText);
  if (bases.empty()) {
    return Failure(DemoStatus::BadDirectory, "Ungültiges Verzeichnis: " + basesText);
  }
  MainIni ini = MainIni::InDirectory(root);
  AreaFile areas = AreaFile::InDirectory(root);
  // A profile of the user's own is never changed.
  if (ini.Exists() || areas.Exists()) {
    return Failure(
        DemoStatus::ProfileExists,
        "In " + root +
            " liegt schon ein Profil (VARNEL.INI oder AREAS.VNL); es bleibt unverändert.");
  }
  for (const std::string& dir : {root, bases}) {
    if (!ForceDirectory(dir)) {
      return Failure(DemoStatus::Failed, "Verzeichnis kann nicht angelegt werden: " + dir);
    }
  }

  DemoResult result;
  result.ProfileDir = root;
  int32_t count = 0;
  // Number of the first echo area, 0 until one has come by.
  int32_t active = 0;
  for (const DemoArea& a : kAreas) {
    std::unique_ptr<TMsgBase> base = CreateMsgBase(a.Letter);
    const std::string location = AddBackslash(bases) + a.Location;
    const std::string areaId = BuildAreaId(a.BaseType, a.Number, location);
    // The location is taken back out of the area id, and the same id goes into record.Full below,
    // so the base filled here and the one the profile names are the same.
    base->AssignPath(AreaIdLocation(areaId));
    const bool net = a.Kind == 0;
    // The bases of an earlier demo (another profile's) keep their mail.
    if (!base->BaseExists()) {
      // Not a.Location, because in "squish/demo" only "squish" is a directory and "demo" is the
      // name of the base.
      const std::string directory = AddBackslash(bases) + a.Directory;
      if (!ForceDirectory(directory)) {
        return Failure(DemoStatus::Failed, "Verzeichnis kann nicht angelegt werden: " + directory);
      }
      if (uint16_t r = base->CreateBase(0, 0)) {
        return Failure(DemoStatus::Failed,
                       std::string("Fehler beim Anlegen der Area ") + a.Name + ".", r);
      }
      if (uint16_t r = base->OpenBase()) {
        return Failure(DemoStatus::Failed,
                       std::string("Fehler beim Öffnen der Area ") + a.Name + ".", r);
      }
      const std::vector<Sample> samples = net ? NetmailSamples() : EchomailSamples(a.BaseType);
      if (uint16_t r = FillBase(*base, samples, net ? MailTypeNet : MailTypeEcho)) {
        // The base is open by now and must be closed before leaving; the failures above return
        // before it was opened.
        base->CloseBase();
        return Failure(
            DemoStatus::Failed,
            std::string("Fehler beim Schreiben der Beispielnachricht in ") + a.Name + ".", r);
      }
      // The echo areas open on the reply with quotes, tear and origin line.
      base->PutLastRead(0, net ? 1 : 2);
      base->CloseBase();
    }

    AreaRecord record;
    record.Name = a.Name;
    // Built on the absolute bases directory, so the record does not depend on the directory the
    // program is started in.
    record.PathFile = location;
    record.AreaNr = a.Number;
    record.BaseType = a.BaseType;
    record.Origin = "Varnel-Demo";
    record.Adresse = kOwnAddress;
    record.Kind = a.Kind;
    record.Full = areaId;
    // Raised before the record is written, since areas are numbered from 1. A base that was
    // already there gets its record as well.
    count += 1;
    if (IniResult r = areas.WriteArea(count, record); !r.Ok()) {
      return Failure(DemoStatus::Failed, r.Message(), r.Code());
    }
    if (active == 0 && !net) active = count;
    result.Areas.push_back("Area " + std::to_string(count) + ": " + a.Name + " (" + areaId + ")");
  }
  // Still 0 only when kAreas has no echo area; the first area is then the active one, or none if
  // the table is empty.
  if (active == 0) active = count > 0 ? 1 : 0;

  // The calls run in the order written while the array is being filled, before the loop looks at a
  // result. A failed one therefore does not keep the later ones from running, and the first
  // failure in the list is the one reported.
  const IniResult results[] = {
      areas.SetAnzahlAreas(count),
      ini.SetUserName(kUser),
      ini.WriteOwnAddresses({{kOwnAddress, "fidonet"}, {"21:1/100.3", "fsxnet"}}),
      ini.SetAktiveArea(active),
      // The three windows side by side, all open.
      ini.SetMainGeometry({0, 0, 811, 600}),
      ini.SetAreaGeometry({820, 0, 360, 300}),
      ini.SetAreaVisible(true),
      ini.SetNachrichtGeometry({0, 630, 811, 330}),
      ini.SetNachrichtVisible(true),
  };
  for (const IniResult& r : results) {
    if (!r.Ok()) return Failure(DemoStatus::Failed, r.Message(), r.Code());
  }
  // Set last, because a DemoResult starts out as Failed.
  result.Status = DemoStatus::Created;
  return result;
}
