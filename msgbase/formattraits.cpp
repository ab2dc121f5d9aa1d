/*
 * Builds one row per message base format and lets tests find a row, derive an area id from it and
 * open a base there. FreshAreaId prepares the surroundings and the id, OpenArea turns an id into
 * an opened object, and CreateFreshBase chains the two. The rows live in one shared constant
 * table, so pointers to them stay valid while tests run.
 */
#include "msgbase/formattraits.h"

#include <filesystem>

#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"

namespace {

using A = StoredForm::Addresses;
using D = StoredForm::DateForm;
using E = StoredForm::EchoMark;
using T = StoredForm::TimeForm;

std::vector<FormatTraits> MakeTable() {
  std::vector<FormatTraits> table;
  StoredForm fido;
  fido.SubjectSize = 71;
  fido.ShortReplyLinks = true;
  fido.Address = A::FtsNetmail;
  table.push_back(
      {"Fido", 'F', "TFidoMsgBase", "", "", "", "", fido, TextEnd::EmptyLineLast, 0, true});
  // The brace list stops before the members that have defaults, so these are set on the row just
  // added; this has to follow its push_back directly.
  table.back().FilePerMessage = true;

  StoredForm hudson;
  hudson.ShortReplyLinks = true;
  hudson.Address = A::PointsInText;
  hudson.Ending = "\r";
  hudson.Echoed = E::NotStored;
  table.push_back({"Hudson", 'H', "THudsonMsgBase", "005", "", "", "", hudson,
                   TextEnd::EmptyLineLast, 0, true});

  StoredForm squish;
  squish.FromSize = squish.ToSize = 34;
  squish.SubjectSize = 71;
  squish.Time = T::ZeroSeconds;
  squish.Echoed = E::AsPosted;
  squish.ControlArea = true;
  table.push_back({"Squish", 'S', "TSquishMsgBase", "", "/base", "", "", squish, TextEnd::Default,
                   -1, false});
  table.back().DottedSuffix = "/de.test.squish";

  StoredForm jam;
  jam.FromSize = jam.ToSize = 65;
  jam.SubjectSize = 100;
  jam.Date = D::DayMonthYearDots;
  jam.Time = T::HourBlankPadded;
  jam.KludgesApart = true;
  jam.Ending = "\r\n";
  jam.Unstored = {MsgAttribute::IsReceipt};
  table.push_back(
      {"Jam", 'J', "TJamMsgBase", "", "/base", "", "", jam, TextEnd::AtLastByte, 0, true});
  table.back().DottedSuffix = "/de.test.jam";

  StoredForm ezycom;
  ezycom.ShortReplyLinks = true;
  ezycom.Ending = "\r";
  ezycom.EmptyTextEnded = true;
  ezycom.Echoed = E::EchoAreas;
  ezycom.Unstored = {MsgAttribute::AuditRequest};
  // Areas 1 to 100 lie in AREA1, which creating the area makes; the
  // last-read words go into LASTCOMB.BBS only where it exists.
  table.push_back({"Ezycom", 'E', "TEzycomMsgBase", "0012", "", "", "LASTCOMB.BBS", ezycom,
                   TextEnd::Default, 0, true});
  return table;
}

}  // namespace

const std::vector<FormatTraits>& AllFormats() {
  // Built on the first call and not changed afterwards; FormatByLetter hands out pointers into
  // this vector.
  static const std::vector<FormatTraits> table = MakeTable();
  return table;
}

const FormatTraits* FormatByLetter(char letter) {
  for (const FormatTraits& f : AllFormats()) {
    if (f.Letter == letter) return &f;
  }
  return nullptr;
}

void PrintTo(const FormatTraits& format, std::ostream* os) { *os << format.Name; }

std::string FreshAreaId(const FormatTraits& format, const std::string& dir) {
  // Unused fields are "" and not null, so testing the first character is enough.
  if (*format.AreaDir) std::filesystem::create_directory(dir + "/" + format.AreaDir);
  if (*format.LastReadFile) WriteWholeFile(dir + "/" + format.LastReadFile, std::string());
  // For dir "/tmp/x" the Hudson row gives "H005/tmp/x" and the Jam row "J/tmp/x/base".
  return std::string(1, format.Letter) + format.Prefix + dir + format.Suffix;
}

std::unique_ptr<TMsgBase> OpenArea(const std::string& areaId) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId.empty() ? '?' : areaId[0]);
  if (!base) return nullptr;
  base->AssignPath(AreaIdLocation(areaId));
  // The path has to be assigned before this. Creation is tried just where no base exists, so an
  // existing one is opened with its messages; on failure the unique_ptr frees the object.
  if (!base->BaseExists() && base->CreateBase(0, 0) != 0) return nullptr;
  if (base->OpenBase() != 0) return nullptr;
  return base;
}

std::unique_ptr<TMsgBase> CreateFreshBase(const FormatTraits& format, const std::string& dir) {
  return OpenArea(FreshAreaId(format, dir));
}
