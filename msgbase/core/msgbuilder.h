// Test support: one message as a test posts it through the slots, the same
// message as the slots give it back, and the composing and reading done the
// way the editor and the display do it.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "msgbase/core/msgbase.h"

using AttributeSet = std::set<MsgAttribute>;

// What a test posts. The defaults make a plain local message.
struct TestMessage {
  uint8_t MailType = MailTypeLocal;
  std::string From = "Hans Meier";
  std::string To = "Erika Muster";
  std::string Subject = "Test";
  FidoAddress Orig{2, 240, 5, 0};
  FidoAddress Dest{2, 240, 1, 0};
  std::string Date = "03-07-96";  // MM-DD-YY
  std::string Time = "09:05";     // HH:MM
  int32_t ReplyTo = 0;
  int32_t ReplyNext = 0;
  // Set with the flag setters; Echoed and Deleted have none.
  AttributeSet Attributes = {};
  bool Echo = false;  // PutEcho
  // Control lines with their ^A, through AppendKludge before the text.
  std::vector<std::string> Kludges = {};
  // The text, through AppendText: paragraphs end with CR.
  std::string Text = "Hallo\r";
};

// Composes m in the order the editor uses (mail type, start, addresses,
// names, dates, links, echo mark, control lines, text, flags) and saves it.
// The result of SaveMessage.
uint16_t Post(TMsgBase& base, const TestMessage& m);

// A message as the getters and the text slots give it back.
struct MessageSeen {
  std::string From, To, Subject;
  FidoAddress Orig, Dest;
  std::string Date, Time;
  int32_t ReplyTo = 0, ReplyNext = 0;
  AttributeSet Attributes;  // every attribute whose getter says true
  std::string Text;         // the bytes of NextTextChar up to TextEnded
  friend bool operator==(const MessageSeen&, const MessageSeen&) = default;
};
void PrintTo(const MessageSeen& m, std::ostream* os);

// ReadHeader, every getter, RewindText and the text byte by byte (at most
// maxText bytes, so a text that never ends shows as a long one).
MessageSeen ReadCurrentMessage(TMsgBase& base, size_t maxText = 1 << 22);

// The attributes that have a setter, with their setter and getter, and
// their bit in the attribute word of an FTS-0001 stored message (which
// Squish uses too), written out here apart from the formats' code.
struct AttributeSlots {
  MsgAttribute Attribute;
  const char* Name;
  void (TMsgBase::*Put)(bool);
  bool (TMsgBase::*Get)();
  uint16_t FtsBit;
};
extern const AttributeSlots kSettableAttributes[11];
const char* AttributeName(MsgAttribute attribute);

// Where ReadWholeText gives other bytes than NextTextChar one by one for
// the current message (its header read): from the start of the text, from
// its first and its middle byte, and after its first line; "" when it
// never does. Texts longer than maxText are compared up to there only.
std::string BulkReadDifference(TMsgBase& base, size_t maxText = 1 << 22);
// The same for every message of a walk from the first one (ReadHeader
// before each); "" when there is none, else the first with its number.
std::string BulkReadDifferences(TMsgBase& base, size_t limit = 100000);

// The lines of the current text from RewindText on, NextTextLine(width)
// until TextEnded (at most maxLines of them).
std::vector<std::string> TextLines(TMsgBase& base, uint16_t width, size_t maxLines = 100000);
// The same lines, each read again after PutTextPos of the position
// GetTextPos gave before it was first read.
std::vector<std::string> LinesFromTheirPositions(TMsgBase& base, uint16_t width,
                                                 size_t maxLines = 100000);
// The numbers the personal-mail search stands on, one after the other (at
// most limit of them).
std::vector<int32_t> PersonalNumbers(TMsgBase& base, const std::string& name1,
                                     const std::string& name2, size_t limit = 100000);
// The message numbers a walk SeekFrom(0) .. SeekNext visits (ReadHeader
// before each number), at most limit of them.
std::vector<int32_t> WalkNumbers(TMsgBase& base, size_t limit = 100000);
