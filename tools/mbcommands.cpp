/*
 * Carries out the varnel-mb commands on a message base. A command checks its arguments first, then
 * OpenArea creates the base object and, for all but create, opens it; from there on the command
 * leaves through Close, which hands back the exit status. The base works as a cursor: a seek picks
 * the message, ReadHeader loads it and the getters read that state, so the order of these calls
 * matters. Texts are decoded to UTF-8 on the way out, and those of a new message are encoded
 * before the base is opened.
 */
#include "tools/mbcommands.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "config/areaimport.h"
#include "config/catalogue.h"
#include "msgbase/core/address.h"
#include "msgbase/core/charset.h"
#include "msgbase/core/cp1252.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/editorkludges.h"
#include "msgbase/core/messagetext.h"
#include "msgbase/core/msgidserial.h"
#include "msgbase/core/senderaddress.h"
#include "msgbase/core/text.h"
#include "msgbase/factory.h"
#include "tools/mbcharset.h"
#include "tools/mbjson.h"
#include "tools/varnelmb.h"

namespace {

// The attributes by their names in the output, sorted by name.
struct AttributeName {
  const char* Name;
  bool (TMsgBase::*Get)();
  void (TMsgBase::*Put)(bool);  // null where no setter exists
};
// SetAttributes walks the table from top to bottom, so its order is the order of the names in show
// and export. --attr looks up its setters here by the same names; "deleted" and "echoed" can be
// shown but not set.
const AttributeName kAttributes[] = {
    {"auditrequest", &TMsgBase::GetAuditReqFlag, &TMsgBase::PutAuditReqFlag},
    {"crash", &TMsgBase::GetCrashFlag, &TMsgBase::PutCrashFlag},
    {"deleted", &TMsgBase::GetDeletedFlag, nullptr},
    {"echoed", &TMsgBase::GetEchoedFlag, nullptr},
    {"fileattach", &TMsgBase::GetFileAttachFlag, &TMsgBase::PutFileAttachFlag},
    {"filerequest", &TMsgBase::GetFileRequestFlag, &TMsgBase::PutFileRequestFlag},
    {"isreceipt", &TMsgBase::GetIsReceiptFlag, &TMsgBase::PutIsReceiptFlag},
    {"killsent", &TMsgBase::GetKillSentFlag, &TMsgBase::PutKillSentFlag},
    {"local", &TMsgBase::GetLocalFlag, &TMsgBase::PutLocalFlag},
    {"private", &TMsgBase::GetPrivateFlag, &TMsgBase::PutPrivateFlag},
    {"received", &TMsgBase::GetReceivedFlag, &TMsgBase::PutReceivedFlag},
    {"receiptrequest", &TMsgBase::GetReceiptReqFlag, &TMsgBase::PutReceiptReqFlag},
    {"sent", &TMsgBase::GetSentFlag, &TMsgBase::PutSentFlag},
};

// Asks the base's current message, so its header must have been read before.
std::vector<std::string> SetAttributes(TMsgBase& base) {
  std::vector<std::string> names;
  for (const AttributeName& a : kAttributes) {
    if ((base.*a.Get)()) names.push_back(a.Name);
  }
  return names;
}

// A field for one TAB-separated line, decoded: TAB and line ends become
// blanks.
std::string Field(Charset charset, const std::string& bytes) {
  std::string s = DecodeText(charset, bytes);
  // Replacing after decoding is possible because UTF-8 uses bytes below 0x80 for ASCII characters
  // alone; no longer sequence can be damaged.
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
                  ' ');
  return s;
}

// A line decoded, ^A shown as "^A".
std::string ShowControl(Charset charset, const std::string& bytes) {
  std::string out;
  for (char c : DecodeText(charset, bytes)) {
    if (c == '\x01') {
      out += "^A";
    } else {
      out += c;
    }
  }
  return out;
}

// The header's three texts as stored.
struct HeaderTexts {
  std::string From, To, Subject;
};
// Separate statements fix the order of the getters; as arguments of one function call they could
// run in any order.
HeaderTexts ReadHeaderTexts(TMsgBase& base) {
  // One call after the other, in this order.
  HeaderTexts texts;
  texts.From = base.GetFromName();
  texts.To = base.GetToName();
  texts.Subject = base.GetSubject();
  return texts;
}

std::string Orig(TMsgBase& base) {
  FidoAddress a;
  base.GetOrigAddr(a);
  return AddressToText(a);
}

std::string Dest(TMsgBase& base) {
  FidoAddress a;
  base.GetDestAddr(a);
  return AddressToText(a);
}

// The number given for an option or argument, or a usage error.
bool NumberArg(CommandContext& c, const std::string& what, const std::string& text, int64_t min,
               int64_t max, int64_t* value) {
  if (ParseNumber(text, min, max, value)) return true;
  ReportError(c.Err, "Ungültige Zahl für " + what + ": " + text);
  return false;
}

// The message of exactly that number made current, its header loaded (the
// number is a getter like the others).
bool SeekExactly(TMsgBase& base, int32_t number) {
  // Finding something is not enough: SeekFrom also starts the loops of list and export, where the
  // number is just a lower bound. The number is therefore compared once the header is loaded. On
  // false the base may be left standing on another message.
  base.SeekFrom(number);
  if (!base.Found()) return false;
  base.ReadHeader();
  return base.GetMsgNumber() == number;
}

// The first number for list and export, 1 without --from. The limit INT32_MAX makes the cast
// lossless. When *ok is false the result must not be used.
int32_t FromOption(CommandContext& c, bool* ok) {
  int64_t from = 1;
  *ok = !c.Args.Has("--from") || NumberArg(c, "--from", c.Args.Get("--from"), 0, INT32_MAX, &from);
  return static_cast<int32_t>(from);
}

// Lets a command close the base and return in one statement; the status passes through unchanged.
int Close(TMsgBase& base, int status) {
  base.CloseBase();
  return status;
}

// The directory of the running program, "" when it cannot be told.
std::string ExecutableDir() {
  char buffer[4096];
  // readlink appends no NUL, so the string below is built from the length it returns.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  const std::string path(buffer, static_cast<size_t>(n));
  // The slash is kept: "/opt/mb/varnel-mb" gives "/opt/mb/". Without a slash, npos + 1 is 0 and
  // the result is empty.
  return path.substr(0, path.rfind('/') + 1);
}

// The own address of the profile's area that names the same base as the
// area identifier; "" when none does.
std::string OwnAddressOfArea(CommandContext& c, const std::string& areaId) {
  const int32_t n = ProfileAreaNumber(c, areaId);
  return n > 0 ? AreaFile::InDirectory(CommandProfile(c).Dir).Adresse(n) : std::string();
}

}  // namespace

// Compares the keys made by AreaLocationKey, not the identifiers as written. The first match wins,
// and its index plus 1 is returned, so the second area gives 2 and 0 is left for "none". The
// profile is located and its areas are read anew on each call.
int32_t ProfileAreaNumber(CommandContext& c, const std::string& areaId) {
  const std::string key = AreaLocationKey(areaId);
  const std::vector<AreaRecord> areas = AreaFile::InDirectory(CommandProfile(c).Dir).ReadAreas();
  for (size_t i = 0; i < areas.size(); ++i) {
    // An area without an identifier is skipped before a key is made of it.
    if (!areas[i].Full.empty() && AreaLocationKey(areas[i].Full) == key) {
      return static_cast<int32_t>(i + 1);
    }
  }
  return 0;
}

// Without --profile, Get hands on an empty string, and the environment and the program's directory
// go along as further inputs.
ProfileLocation CommandProfile(CommandContext& c) {
  return LocateProfile(ProfileInputsFromEnvironment(c.Args.Get("--profile"), ExecutableDir()));
}

// A negative code leaves the suffix out; 0 would be printed. Code 5 ends the line with " (Code
// 5)".
void ReportError(std::ostream& err, const std::string& text, int code) {
  err << "varnel-mb: " << text;
  if (code >= 0) err << " (Code " << code << ")";
  err << "\n";
}

// Makes the base for the first positional argument, whose first character picks the format and
// whose remainder is the location. On null the error is already reported and *status is what the
// command must return. The caller owns the base and, if it was opened, closes it.
std::unique_ptr<TMsgBase> OpenArea(CommandContext& c, bool open, int* status) {
  const std::string& areaId = c.Args.Positional.at(0);
  std::unique_ptr<TMsgBase> base = areaId.empty() ? nullptr : CreateMsgBase(areaId[0]);
  if (!base) {
    ReportError(c.Err, "Message Base unbekannt: " + areaId.substr(0, 1));
    *status = kExitNoBase;
    return nullptr;
  }
  // The location is a path: its bytes go to the file system unchanged.
  base->AssignPath(AreaIdLocation(areaId));
  // Done before OpenBase, with an empty address when no area of the profile names this base.
  PutAreaAddress(*base, OwnAddressOfArea(c, areaId));
  if (open) {
    // 0 means success; other values are shown to the user as the code.
    if (uint16_t r = base->OpenBase()) {
      ReportError(c.Err, "Fehler beim Öffnen der Area.", r);
      *status = kExitNoBase;
      return nullptr;
    }
  }
  *status = kExitOk;
  return base;
}

int CmdCreate(CommandContext& c) {
  // Both limits end at 65535 because CreateBase takes 16-bit values; an option not given counts as
  // 0.
  int64_t maxMsgs = 0, keepDays = 0;
  if (c.Args.Has("--max-msgs") &&
      !NumberArg(c, "--max-msgs", c.Args.Get("--max-msgs"), 0, 65535, &maxMsgs)) {
    return kExitUsage;
  }
  if (c.Args.Has("--keep-days") &&
      !NumberArg(c, "--keep-days", c.Args.Get("--keep-days"), 0, 65535, &keepDays)) {
    return kExitUsage;
  }
  int status;
  // Not opened, since the base is made only by CreateBase below.
  auto base = OpenArea(c, false, &status);
  if (!base) return status;
  if (uint16_t r = base->CreateBase(static_cast<uint16_t>(maxMsgs), static_cast<uint16_t>(keepDays))) {
    ReportError(c.Err, "Fehler beim Anlegen der Area.", r);
    return kExitFailed;
  }
  return kExitOk;
}

int CmdCount(CommandContext& c) {
  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  c.Out << "count=" << base->CountMessages() << " high=" << base->GetHighMsgNumber() << "\n";
  return Close(*base, kExitOk);
}

int CmdList(CommandContext& c) {
  bool ok;
  int32_t from = FromOption(c, &ok);
  CharsetChoice charsets;
  // A bad --from is tested first, so it is not followed by a second report about the charset.
  if (!ok || !CommandCharsets(c, &charsets)) return kExitUsage;
  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  for (base->SeekFrom(from); base->Found(); base->SeekNext()) {
    base->ReadHeader();
    const HeaderTexts header = ReadHeaderTexts(*base);
    // Chosen anew for each message, because one base may hold messages in several charsets. The
    // texts above are still raw bytes and are decoded only with this result.
    const Charset charset = MessageCharset(*base, charsets);
    c.Out << base->GetMsgNumber() << "\t" << Field(charset, header.From) << "\t"
          << Field(charset, header.To) << "\t" << Field(charset, header.Subject) << "\n";
  }
  return Close(*base, kExitOk);
}

// Positional[1] is read without a test here, as in CmdDelete and CmdPersonal, so these commands
// may be called only with at least two positional arguments.
int CmdShow(CommandContext& c) {
  int64_t number = 0, width = 90;
  if (!NumberArg(c, "NUMBER", c.Args.Positional[1], 1, INT32_MAX, &number)) return kExitUsage;
  // The upper limit keeps the later cast to uint16_t lossless.
  if (c.Args.Has("--width") && !NumberArg(c, "--width", c.Args.Get("--width"), 1, 65535, &width)) {
    return kExitUsage;
  }
  CharsetChoice charsets;
  if (!CommandCharsets(c, &charsets)) return kExitUsage;
  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  // Without the exact match a neighbouring message could be shown under the number asked for.
  if (!SeekExactly(*base, static_cast<int32_t>(number))) {
    ReportError(c.Err, "Nachricht " + std::to_string(number) + " nicht gefunden.");
    return Close(*base, kExitFailed);
  }
  std::string attributes;
  for (const std::string& name : SetAttributes(*base)) {
    attributes += (attributes.empty() ? "" : " ") + name;
  }
  const HeaderTexts header = ReadHeaderTexts(*base);
  const std::string date = base->GetDateText(), time = base->GetTimeText();
  // The header is decoded with the charset the text's control lines name.
  const MessageLines text =
      ReadMessageLines(*base, static_cast<uint16_t>(width), charsets, size_t{1} << 24);
  c.Out << "From: " << DecodeText(text.Chrs, header.From) << "\n"
        << "To: " << DecodeText(text.Chrs, header.To) << "\n"
        << "Subject: " << DecodeText(text.Chrs, header.Subject) << "\n"
        << "Orig: " << Orig(*base) << "\n"
        << "Dest: " << Dest(*base) << "\n"
        << "Date: " << date << "\n"
        << "Time: " << time << "\n"
        << "Attributes: " << attributes << "\n"
        << "Reply-To: " << base->GetReplyTo() << "\n"
        << "Reply-Next: " << base->GetReplyNext() << "\n\n";
  for (const std::string& line : text.Lines) c.Out << ShowControl(text.Chrs, line) << "\n";
  return Close(*base, kExitOk);
}

namespace {

// The lines of export, built in a buffer kept from message to message: the
// keys in their order, message bytes decoded and escaped as spans. Lines
// go out in blocks of about kBlock bytes (one write for many messages).
class ExportLines {
 public:
  explicit ExportLines(std::ostream& out) : out_(out) {}
  // Writes what is still buffered, so the stream must outlive this object.
  ~ExportLines() { Flush(); }
  void Start() {
    // Flushing happens only between messages, so a block ends with a whole line. With 65000 bytes
    // buffered the next message is still appended in full, and the Start after it writes them all
    // if the block size has been reached.
    if (line_.size() >= kBlock) Flush();
    lineStart_ = line_.size();
    line_ += '{';
  }
  void Number(const char* key, int64_t value) {
    Key(key);
    line_ += std::to_string(value);
  }
  // Message bytes in their charset as a JSON string.
  void Text(const char* key, Charset charset, std::string_view bytes) {
    Key(key);
    // AppendDecoded adds to the buffer, so the previous field has to be cleared. The buffer is a
    // member so that its memory can serve again for the next field.
    utf8_.clear();
    AppendDecoded(charset, bytes, &utf8_);
    AppendJsonString(utf8_, &line_);
  }
  // A UTF-8 text as a JSON string.
  void Utf8(const char* key, std::string_view utf8) {
    Key(key);
    AppendJsonString(utf8, &line_);
  }
  // A text of our own that needs no escape (addresses, names of attributes).
  void Plain(const char* key, std::string_view ascii) {
    Key(key);
    line_ += '"';
    line_ += ascii;
    line_ += '"';
  }
  // The names are written without escaping, so they must hold no quote, backslash or control
  // character, as those of kAttributes do. An empty list gives [].
  void Names(const char* key, const std::vector<std::string>& names) {
    Key(key);
    line_ += '[';
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) line_ += ',';
      line_ += '"';
      line_ += names[i];
      line_ += '"';
    }
    line_ += ']';
  }
  void End() { line_ += "}\n"; }
  // Not to be called between Start and End: lineStart_ would still point into the old buffer, and
  // Key would leave out commas.
  void Flush() {
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    line_.clear();
  }

 private:
  static constexpr size_t kBlock = 65536;
  void Key(const char* key) {
    // Right after Start the line is just "{", one byte long, and the first key gets no comma. With
    // lineStart_ at 100 the first key sees size 101; later keys see more and are separated.
    if (line_.size() > lineStart_ + 1) line_ += ',';
    line_ += '"';
    line_ += key;
    line_ += "\":";
  }
  std::ostream& out_;
  std::string line_;
  size_t lineStart_ = 0;
  std::string utf8_;
};

}  // namespace

namespace {

// One message into the export's line: the current message, header read,
// with its whole text as stored; "area" first when an area identifier is
// given, "text" only when asked for.
void AppendMessageObject(ExportLines& line, TMsgBase& base, const CharsetChoice& charsets,
                         const std::string& text, const std::string& areaId, bool withText) {
  const std::vector<std::string> attrs = SetAttributes(base);
  const HeaderTexts header = ReadHeaderTexts(base);
  // The control lines come first in every format's text.
  const Charset charset = TextCharset(text, charsets);
  // Stays empty without a TZUTC line, and "written" then carries no offset.
  std::optional<int> offset;
  if (std::optional<std::string> tzutc = TextKludgeValue(text, "TZUTC")) {
    offset = ParseTzutc(*tzutc);
  }
  const std::string date = base.GetDateText(), time = base.GetTimeText();
  // orig as the header gives it; sender by the display's rule.
  FidoAddress orig;
  base.GetOrigAddr(orig);
  const SenderAddress sender = FindSenderAddressInText(orig, text);
  line.Start();
  // The order of these calls is the order of the keys. The tests recognise an export line by its
  // leading "number", so no other key may come before it when areaId is empty.
  if (!areaId.empty()) line.Utf8("area", areaId);
  line.Number("number", base.GetMsgNumber());
  line.Number("display", base.GetDisplayNumber());
  line.Text("from", charset, header.From);
  line.Text("to", charset, header.To);
  line.Text("subject", charset, header.Subject);
  line.Plain("orig", AddressToText(orig));
  line.Plain("sender", AddressToText(sender.Address));
  line.Plain("sender_source", SenderSourceName(sender.Source));
  line.Plain("dest", Dest(base));
  // Date and time are decoded as Windows-1252 whatever charset the message names.
  line.Text("date", Charset::Cp1252, date);
  line.Text("time", Charset::Cp1252, time);
  line.Utf8("written", WrittenIso8601(date, time, offset));
  line.Number("replyto", base.GetReplyTo());
  line.Number("replynext", base.GetReplyNext());
  line.Names("attrs", attrs);
  line.Plain("charset", CharsetName(charset));
  if (withText) line.Text("text", charset, text);
  line.End();
}

}  // namespace

void WriteMessageObject(std::ostream& out, TMsgBase& base, const CharsetChoice& charsets,
                        const std::string& text, const std::string& areaId, bool withText) {
  // The writer lives for this one message, and its destructor puts the line on out before the
  // function returns.
  ExportLines line(out);
  AppendMessageObject(line, base, charsets, text, areaId, withText);
}

int CmdExport(CommandContext& c) {
  bool ok;
  int32_t from = FromOption(c, &ok);
  CharsetChoice charsets;
  if (!ok || !CommandCharsets(c, &charsets)) return kExitUsage;
  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  // One writer serves the whole loop, so many messages share a write.
  ExportLines line(c.Out);
  std::string text;
  for (base->SeekFrom(from); base->Found(); base->SeekNext()) {
    base->ReadHeader();
    // Sets the text back to its start, so the control lines at its head are read too; charset,
    // offset and sender are looked up in them.
    base->RewindText();
    base->ReadWholeText(&text);
    AppendMessageObject(line, *base, charsets, text, "", true);
  }
  // Writes the remainder while the base is still open; the destructor then has nothing left.
  line.Flush();
  return Close(*base, kExitOk);
}

namespace {

bool AddressArg(CommandContext& c, const std::string& option, FidoAddress* address) {
  // An address that can be parsed but is zero is refused as well.
  if (TryParseNetAddress(c.Args.Get(option), address) && !address->IsZero()) return true;
  ReportError(c.Err, "Eingabeformat Netzadresse: 9:9999/9999.9 (" + option + " " +
                         c.Args.Get(option) + ")");
  return false;
}

bool TwoDigitsAt(const std::string& s, size_t at, int max, int min = 0) {
  // The length is tested first, so a string that is too short gives false and is not read past its
  // end.
  if (at + 2 > s.size() || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') {
    return false;
  }
  int v = (s[at] - '0') * 10 + (s[at + 1] - '0');
  return v >= min && v <= max;
}

// The month comes first: "12-20-26" is the 20th of December. Each part is checked by itself, with
// 31 as the limit for the day in every month. The length test stands first and guards the fixed
// positions.
bool ValidDate(const std::string& d) {
  return d.size() == 8 && d[2] == '-' && d[5] == '-' && TwoDigitsAt(d, 0, 12, 1) &&
         TwoDigitsAt(d, 3, 31, 1) && TwoDigitsAt(d, 6, 99);
}

// Takes HH:MM or HH:MM:SS; "23:59" passes, "24:00" does not. The length is settled before t[2] is
// read.
bool ValidTime(const std::string& t) {
  return (t.size() == 5 || (t.size() == 8 && t[5] == ':' && TwoDigitsAt(t, 6, 59))) &&
         t[2] == ':' && TwoDigitsAt(t, 0, 23) && TwoDigitsAt(t, 3, 59);
}

// The lines of the input; a CR before the LF is dropped as well.
std::vector<std::string> InputLines(std::istream& in) {
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  size_t start = 0;
  // A final LF adds no empty line, but empty lines inside are kept: "a\n\nb\n" gives "a", "" and
  // "b".
  while (start < all.size()) {
    size_t lf = all.find('\n', start);
    size_t end = lf == std::string::npos ? all.size() : lf;
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Arguments, charset and the whole input are checked before the base is opened, so a usage error
// or an unfit character leaves it alone. The message is then composed piece by piece in the base
// and written by SaveMessage; its number is the only output.
int CmdPost(CommandContext& c) {
  for (const char* required : {"--from", "--to", "--subject", "--orig"}) {
    if (!c.Args.Has(required)) {
      ReportError(c.Err, std::string("Option ") + required + " fehlt");
      return kExitUsage;
    }
  }
  FidoAddress orig, dest;
  if (!AddressArg(c, "--orig", &orig)) return kExitUsage;
  if (c.Args.Has("--dest") && !AddressArg(c, "--dest", &dest)) return kExitUsage;

  uint8_t mailType = MailTypeLocal;
  const std::string type = c.Args.Has("--type") ? c.Args.Get("--type") : "local";
  if (type == "echo") {
    mailType = MailTypeEcho;
  } else if (type == "net") {
    mailType = MailTypeNet;
  } else if (type != "local") {
    ReportError(c.Err, "Unbekannte Art der Nachricht: " + type + " (local, echo oder net)");
    return kExitUsage;
  }

  // Read once, so the default date and time belong to the same moment. They pass through the same
  // checks as given ones.
  const DateTimeFields now = NowFields();
  std::string date = DateToText(now.Year, now.Month, now.Day);
  std::string time = PadLeft(std::to_string(now.Hour), '0', 2) + ":" +
                     PadLeft(std::to_string(now.Minute), '0', 2) + ":" +
                     PadLeft(std::to_string(now.Second), '0', 2);
  if (c.Args.Has("--date")) date = c.Args.Get("--date");
  if (c.Args.Has("--time")) time = c.Args.Get("--time");
  if (!ValidDate(date)) {
    ReportError(c.Err, "Ungültiges Datum (MM-TT-JJ): " + date);
    return kExitUsage;
  }
  if (!ValidTime(time)) {
    ReportError(c.Err, "Ungültige Uhrzeit (HH:MM): " + time);
    return kExitUsage;
  }

  // 0 is accepted: it is stored as the reply number, but no message is looked up for it.
  int64_t replyTo = 0;
  if (c.Args.Has("--reply-to") &&
      !NumberArg(c, "--reply-to", c.Args.Get("--reply-to"), 0, INT32_MAX, &replyTo)) {
    return kExitUsage;
  }

  // Setters are only collected here and called once the new message has been begun, so an unknown
  // name is refused before the base is opened.
  std::vector<void (TMsgBase::*)(bool)> setters;
  if (c.Args.Has("--attr")) {
    std::stringstream names(c.Args.Get("--attr"));
    // "crash,private" gives two names. An empty piece, as in "crash,,private", matches no
    // attribute and is refused, while an entirely empty value gives no name at all.
    for (std::string name; std::getline(names, name, ',');) {
      auto it = std::find_if(std::begin(kAttributes), std::end(kAttributes),
                             [&](const AttributeName& a) { return name == a.Name; });
      if (it == std::end(kAttributes) || it->Put == nullptr) {
        ReportError(c.Err, "Unbekanntes oder nicht setzbares Attribut: " + name);
        return kExitUsage;
      }
      setters.push_back(it->Put);
    }
  }

  // Nothing is written when a character does not fit the charset.
  CharsetChoice charsets;
  if (!CommandCharsets(c, &charsets)) return kExitUsage;
  const Charset charset = charsets.Default;
  // Places 0 to 2 are sender, recipient and subject, and the body starts at 3. EncodeAll keeps the
  // positions, and the code below relies on them.
  std::vector<std::string> texts = {c.Args.Get("--from"), c.Args.Get("--to"),
                                    c.Args.Get("--subject")};
  for (std::string& line : InputLines(c.In)) texts.push_back(std::move(line));
  std::vector<std::string> bytes;
  if (!EncodeAll(c, charset, texts, &bytes)) return kExitFailed;
  // A UTF-8 character may take several bytes, so a plain cut at the field's length could split
  // one. The first two texts have the capacity of a name, the third that of a subject; body lines
  // are not cut.
  if (charset == Charset::Utf8) {
    const char letter = c.Args.Positional.at(0)[0];
    for (size_t i = 0; i < 3; ++i) {
      bytes[i] = CutUtf8(bytes[i], i < 2 ? NameCapacity(letter) : SubjectCapacity(letter));
    }
  }

  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  // The MSGID of the message answered, for the REPLY line.
  std::optional<std::string> answered;
  // Has to come before StartNewMessage, because it moves the base to the answered message. If that
  // message is not found or has no MSGID, the REPLY line is left out, while the number is still
  // stored by PutReplyTo.
  if (replyTo > 0 && SeekExactly(*base, static_cast<int32_t>(replyTo))) {
    answered = TextKludgeValue(ReadWholeText(*base), "MSGID");
  }
  // The order the editor composes in.
  base->PutMailType(mailType);
  base->StartNewMessage();
  base->PutFromName(bytes[0]);
  base->PutToName(bytes[1]);
  base->PutSubject(bytes[2]);
  base->PutOrigAddr(orig);
  if (c.Args.Has("--dest")) base->PutDestAddr(dest);
  base->PutDateText(date);
  base->PutTimeText(time);
  // Decided by the presence of the option, so an explicit 0 is put as well.
  if (c.Args.Has("--reply-to")) base->PutReplyTo(static_cast<int32_t>(replyTo));
  base->PutEcho(c.Args.Flags.count("--echo") != 0);
  // One clock reading serves both the serial and the TZUTC offset; --date and --time do not change
  // it.
  const std::time_t written = std::time(nullptr);
  // A text that brings its own MSGID line keeps it alone.
  const bool ownMsgId = std::any_of(bytes.begin() + 3, bytes.end(), [](const std::string& line) {
    // Byte 1 in front makes a control line, so "MSGID: x" typed as ordinary text does not count.
    // The search starts at 3 to leave out the header texts.
    return !line.empty() && line.front() == '\x01' && KludgeValue(line, "MSGID").has_value();
  });
  if (!ownMsgId) {
    uint32_t serial = 0;
    // Without a profile directory the serial comes from the clock alone.
    NextMsgIdSerial(CommandProfile(c).Dir + kMsgIdSerialFileName, static_cast<uint32_t>(written),
                    &serial);
    base->AppendKludge(MsgIdKludge(orig, serial));
  }
  if (answered) base->AppendKludge(ReplyKludge(*answered));
  // Must name the charset EncodeAll used, or readers would decode the message wrongly. The control
  // lines added here go in before the body, since the text is expected to begin with them.
  base->AppendKludge(ChrsKludge(charset));
  base->AppendKludge(TzutcKludge(LocalUtcOffsetMinutes(written)));
  for (size_t i = 3; i < bytes.size(); ++i) base->AppendLine(bytes[i]);
  // Written here, so local (tossers send only local mail), unless --attr
  // says what it is.
  if (setters.empty()) base->PutLocalFlag(true);
  // unique_ptr offers no ->* operator, hence the dereference before the member pointer is applied.
  for (auto setter : setters) ((*base).*setter)(true);
  if (uint16_t r = base->SaveMessage()) {
    ReportError(c.Err, "Fehler beim Schreiben der Nachricht.", r);
    return Close(*base, kExitFailed);
  }
  // Asked only after SaveMessage has succeeded, so the number printed is that of the stored
  // message.
  c.Out << base->GetMsgNumber() << "\n";
  return Close(*base, kExitOk);
}

int CmdDelete(CommandContext& c) {
  int64_t number = 0;
  if (!NumberArg(c, "NUMBER", c.Args.Positional[1], 1, INT32_MAX, &number)) return kExitUsage;
  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  // DeleteMessage works on the current message, so the number must match exactly; otherwise a
  // neighbour could be deleted.
  if (!SeekExactly(*base, static_cast<int32_t>(number))) {
    ReportError(c.Err, "Nachricht " + std::to_string(number) + " nicht gefunden.");
    return Close(*base, kExitFailed);
  }
  if (uint16_t r = base->DeleteMessage()) {
    ReportError(c.Err, "Fehler beim Löschen der Nachricht.", r);
    return Close(*base, kExitFailed);
  }
  return Close(*base, kExitOk);
}

int CmdLastRead(CommandContext& c) {
  int64_t number = 0;
  // A second argument turns the command from reading the value into setting it; 0 is allowed
  // there.
  const bool put = c.Args.Positional.size() > 1;
  if (put && !NumberArg(c, "NUMBER", c.Args.Positional[1], 0, INT32_MAX, &number)) {
    return kExitUsage;
  }
  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  if (put) {
    // Uses the same first argument as GetLastRead below, so a later call without a number prints
    // what was put here.
    base->PutLastRead(0, static_cast<int32_t>(number));
  } else {
    c.Out << base->GetLastRead(0) << "\n";
  }
  return Close(*base, kExitOk);
}

int CmdPersonal(CommandContext& c) {
  CharsetChoice charsets;
  if (!CommandCharsets(c, &charsets)) return kExitUsage;
  // The names as the area's messages store them. With one name the second
  // is that name in UTF-8, which messages with a CHRS of their own use (an
  // empty second name would match every message without a recipient).
  const std::string name1 = EncodeText(charsets.Default, c.Args.Positional[1]).Bytes;
  const std::string name2 = c.Args.Positional.size() > 2
                                ? EncodeText(charsets.Default, c.Args.Positional[2]).Bytes
                                : c.Args.Positional[1];
  int status;
  auto base = OpenArea(c, true, &status);
  if (!base) return status;
  // No match prints nothing and still ends in kExitOk.
  for (base->FindPersonalFirst(name1, name2); base->PersonalFound(); base->FindPersonalNext()) {
    // The number is a getter like the others and needs the header loaded first.
    base->ReadHeader();
    c.Out << base->GetMsgNumber() << "\n";
  }
  return Close(*base, kExitOk);
}
