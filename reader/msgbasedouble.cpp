/*
 * Acts as a message base for tests: slot calls are appended to the shared store's log, and
 * messages live in the store's map, keyed by number. SeekFrom and SeekNext choose the current
 * number, and the getters then read that message from the map. StartNewMessage, the Put slots and
 * AppendLine work on a separate composed message, which SaveMessage copies into the map. Because
 * the store is held by shared pointer, several bases, one after another, write one continuous log.
 * PostSample goes the other way and writes a sample through a base that the factory makes.
 */
#include "reader/msgbasedouble.h"

#include "msgbase/core/address.h"
#include "msgbase/factory.h"

// With an empty name the list begins at the first call; otherwise calls are skipped up to the
// first match. For the log OpenBase, LockBase, CloseBase, Destroy, OpenBase, Names("LockBase")
// gives LockBase, CloseBase, Destroy.
std::vector<std::string> RecordingStore::Names(const std::string& from) const {
  std::vector<std::string> names;
  bool started = from.empty();
  for (const SlotCall& call : Calls) {
    if (!started && call.Name == from) started = true;
    if (!started) continue;
    names.push_back(call.Name);
    // Ends the list with the life of one base object; calls logged by a later object stay out,
    // even when the name is empty.
    if (call.Name == "Destroy") break;
  }
  return names;
}

std::vector<std::string> RecordingStore::Args(const std::string& name) const {
  std::vector<std::string> args;
  for (const SlotCall& call : Calls) {
    if (call.Name == name) args.push_back(call.Arg);
  }
  return args;
}

RecordingMsgBase::RecordingMsgBase(std::shared_ptr<RecordingStore> store) : store_(std::move(store)) {}

// The log entry shows when the object is released relative to the other calls, and Names uses it
// as its end mark.
RecordingMsgBase::~RecordingMsgBase() { Log("Destroy"); }

void RecordingMsgBase::Log(const std::string& name, const std::string& arg) {
  store_->Calls.push_back({name, arg});
}

// The map is searched again on each call, so a message that was deleted or replaced is seen at
// once; null means that no stored message has the current number.
const SampleMessage* RecordingMsgBase::Current() const {
  auto it = store_->Messages.find(current_);
  return it == store_->Messages.end() ? nullptr : &it->second;
}

void RecordingMsgBase::AssignPath(const std::string& path) { Log("AssignPath", path); }
uint16_t RecordingMsgBase::OpenBase() {
  Log("OpenBase");
  return store_->OpenResult;
}
uint16_t RecordingMsgBase::CloseBase() {
  Log("CloseBase");
  return 0;
}
// The two limits are only logged, joined by a comma: 500 and 30 become "500,30".
uint16_t RecordingMsgBase::CreateBase(uint16_t maxMsgs, uint16_t keepDays) {
  Log("CreateBase", std::to_string(maxMsgs) + "," + std::to_string(keepDays));
  store_->Exists = true;
  return 0;
}
bool RecordingMsgBase::BaseExists() { return store_->Exists; }
bool RecordingMsgBase::LockBase() {
  Log("LockBase");
  return true;
}
bool RecordingMsgBase::UnlockBase() {
  Log("UnlockBase");
  return true;
}
void RecordingMsgBase::PutDestAddr(const FidoAddress& a) {
  Log("PutDestAddr", AddressToText(a));
  composed_.Dest = a;
}
void RecordingMsgBase::PutOrigAddr(const FidoAddress& a) {
  Log("PutOrigAddr", AddressToText(a));
  composed_.Orig = a;
}
void RecordingMsgBase::PutFromName(const std::string& v) {
  Log("PutFromName", v);
  composed_.From = v;
}
void RecordingMsgBase::PutToName(const std::string& v) {
  Log("PutToName", v);
  composed_.To = v;
}
void RecordingMsgBase::PutSubject(const std::string& v) {
  Log("PutSubject", v);
  composed_.Subject = v;
}
void RecordingMsgBase::PutDateText(const std::string& v) {
  Log("PutDateText", v);
  composed_.Date = v;
}
void RecordingMsgBase::PutTimeText(const std::string& v) {
  Log("PutTimeText", v);
  composed_.Time = v;
}
void RecordingMsgBase::PutReplyTo(int32_t number) {
  Log("PutReplyTo", std::to_string(number));
  composed_.ReplyTo = number;
}
void RecordingMsgBase::AppendLine(const std::string& text) {
  Log("AppendLine", text);
  composed_.Lines.push_back(text);
}
uint16_t RecordingMsgBase::SaveMessage() {
  Log("SaveMessage");
  // A preset error is returned before the map is touched, so nothing is stored, but the call is
  // already in the log.
  if (store_->SaveResult != 0) return store_->SaveResult;
  // The new number is one above the highest stored, or 1 in an empty store. Gaps are not filled:
  // after 3 and 7 comes 8.
  const int32_t number = store_->Messages.empty() ? 1 : store_->Messages.rbegin()->first + 1;
  store_->Messages[number] = composed_;
  return 0;
}
// No current message counts as ended text, so a loop that asks here first reads no line.
bool RecordingMsgBase::TextEnded() {
  const SampleMessage* m = Current();
  return m == nullptr || textLine_ >= m->Lines.size();
}
// Lines come back whole, as the width is only logged. Past the end the result is empty, just like
// a blank line of the text, so only TextEnded tells the two apart.
std::string RecordingMsgBase::NextTextLine(uint16_t width) {
  Log("NextTextLine", std::to_string(width));
  const SampleMessage* m = Current();
  if (m == nullptr || textLine_ >= m->Lines.size()) return std::string();
  return m->Lines[textLine_++];
}
// The getters log before they look for the message, so a call is recorded even when there is none
// to read and an empty value is returned.
std::string RecordingMsgBase::GetFromName() {
  Log("GetFromName");
  return Current() != nullptr ? Current()->From : std::string();
}
std::string RecordingMsgBase::GetToName() {
  Log("GetToName");
  return Current() != nullptr ? Current()->To : std::string();
}
std::string RecordingMsgBase::GetSubject() {
  Log("GetSubject");
  return Current() != nullptr ? Current()->Subject : std::string();
}
std::string RecordingMsgBase::GetDateText() {
  Log("GetDateText");
  return Current() != nullptr ? Current()->Date : std::string();
}
std::string RecordingMsgBase::GetTimeText() {
  Log("GetTimeText");
  return Current() != nullptr ? Current()->Time : std::string();
}
int32_t RecordingMsgBase::GetReplyTo() {
  Log("GetReplyTo");
  return Current() != nullptr ? Current()->ReplyTo : 0;
}
int32_t RecordingMsgBase::GetMsgNumber() {
  Log("GetMsgNumber");
  // After DeleteMessage current_ still holds the old number; asking Current() first makes the
  // answer 0 then.
  return Current() != nullptr ? current_ : 0;
}
void RecordingMsgBase::GetOrigAddr(FidoAddress& address) {
  Log("GetOrigAddr");
  address = Current() != nullptr ? Current()->Orig : FidoAddress{};
}
void RecordingMsgBase::GetDestAddr(FidoAddress& address) {
  Log("GetDestAddr");
  address = Current() != nullptr ? Current()->Dest : FidoAddress{};
}

namespace {

// The name of each attribute's setter slot ("" for the two without one).
constexpr const char* kPutSlotNames[kMsgAttributeCount] = {
    "PutLocalFlag",
    "PutCrashFlag",
    "PutKillSentFlag",
    "PutSentFlag",
    "PutFileAttachFlag",
    "PutAuditReqFlag",
    "PutReceiptReqFlag",
    "PutIsReceiptFlag",
    "PutPrivateFlag",
    "",
    "PutReceivedFlag",
    "PutFileRequestFlag",
    "",
};

// The attributes a sample message keeps.
bool SampleMessage::*SampleFlag(MsgAttribute attribute) {
  // Gives a pointer to the member, so that GetFlag can read and PutFlag can write through the same
  // choice. For an attribute outside these five it is null: GetFlag answers false and PutFlag only
  // logs.
  switch (attribute) {
    case MsgAttribute::Local:
      return &SampleMessage::Local;
    case MsgAttribute::Private:
      return &SampleMessage::Private;
    case MsgAttribute::Received:
      return &SampleMessage::Received;
    case MsgAttribute::Sent:
      return &SampleMessage::Sent;
    case MsgAttribute::Crash:
      return &SampleMessage::Crash;
    default:
      return nullptr;
  }
}

}  // namespace

bool RecordingMsgBase::GetFlag(MsgAttribute attribute) {
  bool SampleMessage::*flag = SampleFlag(attribute);
  return Current() != nullptr && flag != nullptr && Current()->*flag;
}

void RecordingMsgBase::PutFlag(MsgAttribute attribute, bool value) {
  // The attribute's value is the index into the name table, so the table must keep the order of
  // the enumerators.
  Log(kPutSlotNames[static_cast<size_t>(attribute)], value ? "1" : "0");
  if (bool SampleMessage::*flag = SampleFlag(attribute)) composed_.*flag = value;
}

void RecordingMsgBase::ReadHeader() { Log("ReadHeader"); }
void RecordingMsgBase::RewindText() {
  Log("RewindText");
  textLine_ = 0;
}
bool RecordingMsgBase::StartNewMessage() {
  Log("StartNewMessage");
  composed_ = SampleMessage{};
  // A fresh SampleMessage carries sample addresses; resetting both means a saved message has them
  // only if they were put. The other defaults, such as the subject "Test", stay until a slot
  // overwrites them.
  composed_.Orig = composed_.Dest = FidoAddress{};
  return true;
}
void RecordingMsgBase::SeekFrom(int32_t number) {
  Log("SeekFrom", std::to_string(number));
  // Takes the number itself or the next one above it. With 3, 5 and 9 stored, SeekFrom(4) lands on
  // 5, and SeekFrom(10) sets 0, which Found reports as false.
  auto it = store_->Messages.lower_bound(number);
  current_ = it == store_->Messages.end() ? 0 : it->first;
  textLine_ = 0;
}
void RecordingMsgBase::SeekNext() {
  Log("SeekNext");
  // Searches by number and not from an iterator, so stepping on still works after the current
  // message has been deleted.
  auto it = store_->Messages.upper_bound(current_);
  current_ = it == store_->Messages.end() ? 0 : it->first;
  textLine_ = 0;
}
bool RecordingMsgBase::Found() {
  Log("Found");
  return current_ != 0;
}
int32_t RecordingMsgBase::GetHighMsgNumber() {
  Log("GetHighMsgNumber");
  return store_->Messages.empty() ? 0 : store_->Messages.rbegin()->first;
}
void RecordingMsgBase::PutMailType(uint8_t kind) { Log("PutMailType", std::to_string(kind)); }
uint16_t RecordingMsgBase::DeleteMessage() {
  Log("DeleteMessage", std::to_string(current_));
  if (store_->DeleteResult != 0) return store_->DeleteResult;
  store_->Messages.erase(current_);
  return 0;
}
// Not logged: the list asks it to see changes by another program.
int32_t RecordingMsgBase::CountMessages() { return static_cast<int32_t>(store_->Messages.size()); }
void RecordingMsgBase::PutEcho(bool value) { Log("PutEcho", value ? "1" : "0"); }
int32_t RecordingMsgBase::GetLastRead(int32_t user) {
  Log("GetLastRead", std::to_string(user));
  // One pointer serves all users; the user number appears only in the log.
  return store_->LastRead;
}
void RecordingMsgBase::PutLastRead(int32_t user, int32_t number) {
  Log("PutLastRead", std::to_string(user) + "," + std::to_string(number));
  store_->LastRead = number;
}

int32_t PostSample(const std::string& areaId, const SampleMessage& m) {
  // The first character of the identifier chooses the format; at(0) throws on an empty identifier.
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId.at(0));
  if (!base) return 0;
  base->AssignPath(AreaIdLocation(areaId));
  // An area is created only when it does not exist yet, so repeated posts add to the same one.
  if (!base->BaseExists() && base->CreateBase(0, 0) != 0) return 0;
  if (base->OpenBase() != 0) return 0;
  base->PutMailType(m.MailType);
  base->StartNewMessage();
  base->PutFromName(m.From);
  base->PutToName(m.To);
  base->PutSubject(m.Subject);
  base->PutOrigAddr(m.Orig);
  base->PutDestAddr(m.Dest);
  base->PutDateText(m.Date);
  base->PutTimeText(m.Time);
  if (m.ReplyTo != 0) base->PutReplyTo(m.ReplyTo);
  for (const std::string& line : m.Lines) base->AppendLine(line);
  base->PutLocalFlag(m.Local);
  base->PutPrivateFlag(m.Private);
  base->PutReceivedFlag(m.Received);
  base->PutSentFlag(m.Sent);
  base->PutCrashFlag(m.Crash);
  if (base->SaveMessage() != 0) return 0;
  const int32_t number = base->GetMsgNumber();
  base->CloseBase();
  return number;
}
