// TMsgBase: the one interface through which the reader and editor work on
// every message-base format. The virtual operations are declared in their
// fixed slot order 0..89; formats add their own after these.
//
// Results named code are 16-bit error codes, 0 = success; getters, setters
// and seeks never fail, they give empty texts, zeros and no current message.
// Texts are bytes in Windows-1252. Nothing here throws or talks to the user.
//
// The order of calls every format relies on and every caller keeps:
// 1. Construct (factory), AssignPath, OpenBase; after a non-zero result
//    only destruction follows.
// 2. Reading: SeekFrom, SeekNext, SeekPrevious or SeekLast; then, while
//    Found, ReadHeader before any getter or RewriteHeader, and RewindText
//    after it before the first text slot. DeleteMessage needs only the cursor.
// 3. Writing: PutMailType (before the address setters, which may write
//    addressing control lines), StartNewMessage, the setters and appends in
//    any order, SaveMessage.
// 4. LockBase and UnlockBase bracket a series of operations.
// 5. CloseBase, then destruction (which may also follow a failed OpenBase).
// No message is current after OpenBase until a seek lands on one. A walk
// SeekFrom(0) .. SeekNext (or SeekLast .. SeekPrevious) visits every existing
// message once, in number order; deleted messages are not visited and not
// counted (Ezycom still visits and counts them). Getters and the text slots
// refer to the message of the last ReadHeader until the next seek.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "msgbase/core/charset.h"
#include "msgbase/core/checkreport.h"
#include "msgbase/core/delivery.h"
#include "msgbase/core/types.h"

// Mail types for PutMailType.
enum : uint8_t { MailTypeLocal = 0, MailTypeEcho = 1, MailTypeNet = 2 };

class TMsgBase {
 public:
  TMsgBase() = default;
  TMsgBase(const TMsgBase&) = delete;
  TMsgBase& operator=(const TMsgBase&) = delete;

  // 0 Destroy: releases the format state; formats that keep files open
  // between calls close them here.
  virtual ~TMsgBase();
  // Stores the location (the AreaId without its type letter); touches no file.
  virtual void AssignPath(const std::string& path) = 0;                 // 1
  // Opens the base: 0 = usable; any other code = unusable, only destruction may follow.
  virtual uint16_t OpenBase() = 0;                                      // 2
  // Closes the base's files; the object may then be opened again or destroyed.
  virtual uint16_t CloseBase() = 0;                                     // 3
  // Creates an empty base at the location; the limits are kept only by Squish; 0 = created.
  virtual uint16_t CreateBase(uint16_t maxMsgs, uint16_t keepDays) = 0;  // 4
  // True when the base's files (or its directory) exist at the location.
  virtual bool BaseExists() = 0;                                        // 5
  // Takes the base's exclusive write lock for a series of changes; true = locked.
  virtual bool LockBase();                                              // 6
  // Releases it; formats that keep counters under the lock write them back here.
  virtual bool UnlockBase();                                            // 7
  // Recipient's address of the new message; netmail may get addressing lines here.
  virtual void PutDestAddr(const FidoAddress& address) = 0;             // 8
  // Sender's address of the new message; likewise.
  virtual void PutOrigAddr(const FidoAddress& address) = 0;             // 9
  // Sender name of the new message, cut to the format's field size.
  virtual void PutFromName(const std::string& name) = 0;                // 10
  // Recipient name of the new message, cut likewise.
  virtual void PutToName(const std::string& name) = 0;                  // 11
  // Subject of the new message, cut likewise.
  virtual void PutSubject(const std::string& subject) = 0;              // 12
  // Cost field of the new message; by default nothing.
  virtual void PutCost(uint16_t cost);                                  // 13
  // Number of the message the new one answers.
  virtual void PutReplyTo(int32_t number) = 0;                          // 14
  // Number of the first answer to the new message.
  virtual void PutReplyNext(int32_t number) = 0;                        // 15
  // Date written of the new message, MM-DD-YY.
  virtual void PutDateText(const std::string& date) = 0;                // 16 MM-DD-YY
  // Time written of the new message, HH:MM.
  virtual void PutTimeText(const std::string& time) = 0;                // 17 HH:MM
  // 18..28: set or clear one attribute, the others unchanged: of the new
  // message after StartNewMessage, or of the current message after
  // ReadHeader (stored by RewriteHeader; *.MSG writes it at once).
  virtual void PutLocalFlag(bool value) = 0;                            // 18
  virtual void PutReceivedFlag(bool value) = 0;                         // 19
  virtual void PutPrivateFlag(bool value) = 0;                          // 20
  virtual void PutCrashFlag(bool value) = 0;                            // 21
  virtual void PutKillSentFlag(bool value) = 0;                         // 22
  virtual void PutSentFlag(bool value) = 0;                             // 23
  virtual void PutFileAttachFlag(bool value) = 0;                       // 24
  virtual void PutReceiptReqFlag(bool value) = 0;                       // 25
  virtual void PutAuditReqFlag(bool value) = 0;                         // 26
  virtual void PutIsReceiptFlag(bool value) = 0;                        // 27
  virtual void PutFileRequestFlag(bool value) = 0;                      // 28
  // Appends the text's bytes to the new message's text, each through AppendChar.
  virtual void AppendText(const std::string& text) = 0;                 // 29
  // Appends one byte to the new message's text.
  virtual void AppendChar(uint8_t ch) = 0;                              // 30
  // AppendText, then a CR (13).
  virtual void AppendLine(const std::string& text) = 0;                 // 31
  // Appends a control line given with its ^A (JAM also without; it keeps them apart from the text).
  virtual void AppendKludge(const std::string& text);                   // 32
  // Stores the new message, which becomes the current message; 0 = stored.
  virtual uint16_t SaveMessage() = 0;                                   // 33
  // Next byte of the current message's text; at its end 0, and TextEnded is true.
  virtual uint8_t NextTextChar() = 0;                                   // 34
  // True once the text is used up (when exactly is told beside NextTextLine).
  virtual bool TextEnded() = 0;                                         // 35
  // Next display line, wrapped after the last blank that fits in width (the blank stays).
  // TextEnded: by default true right after the line that reads the last
  // byte, a text ending in CR giving one more, empty line before; *.MSG and
  // Hudson end every text with such an empty line; JAM ends at its last byte.
  // A zero byte in the text ends it like its last byte: the default reads
  // the rest with NextTextChar until TextEnded, and no line shows it.
  virtual std::string NextTextLine(uint16_t width);                     // 36
  // Next line not starting with ^A; a control line only when it is the text's last line.
  virtual std::string NextVisibleLine(uint16_t width);                  // 37
  // Whether the line read last ended by wrapping rather than at a CR.
  virtual bool LineWasWrapped();                                        // 38
  // Sender name of the current message.
  virtual std::string GetFromName() = 0;                                // 39
  // Recipient name of the current message.
  virtual std::string GetToName() = 0;                                  // 40
  // Subject of the current message.
  virtual std::string GetSubject() = 0;                                 // 41
  // Cost field of the current message; no caller relies on it.
  virtual uint16_t GetCost();                                           // 42
  // Date written, MM-DD-YY (JAM: DD.MM.YY).
  virtual std::string GetDateText() = 0;                                // 43
  // Time written, HH:MM (Squish: HH:MM:SS; JAM pads the hour with a blank).
  virtual std::string GetTimeText() = 0;                                // 44
  // Number of the message this one answers, 0 = none.
  virtual int32_t GetReplyTo() = 0;                                     // 45
  // Number of the first answer to this message, 0 = none.
  virtual int32_t GetReplyNext() = 0;                                   // 46
  // A further reply link (JAM); by default 0.
  virtual int32_t GetNextSeeAlso();                                     // 47
  // Sets it for the new message; by default nothing.
  virtual void PutNextSeeAlso(int32_t number);                          // 48
  // Number of the current message; 0 before any seek (Squish -1). Hudson reads it from the header.
  virtual int32_t GetMsgNumber() = 0;                                   // 49
  // Sender's address of the current message.
  virtual void GetOrigAddr(FidoAddress& address) = 0;                   // 50
  // Recipient's address of the current message.
  virtual void GetDestAddr(FidoAddress& address) = 0;                   // 51
  // 52..64: one attribute of the current message. Formats without an Echoed
  // mark give true for it (Hudson: what PutEcho set in this object).
  virtual bool GetLocalFlag() = 0;                                      // 52
  virtual bool GetCrashFlag() = 0;                                      // 53
  virtual bool GetKillSentFlag() = 0;                                   // 54
  virtual bool GetSentFlag() = 0;                                       // 55
  virtual bool GetFileAttachFlag() = 0;                                 // 56
  virtual bool GetReceiptReqFlag() = 0;                                 // 57
  virtual bool GetAuditReqFlag() = 0;                                   // 58
  virtual bool GetIsReceiptFlag() = 0;                                  // 59
  virtual bool GetFileRequestFlag() = 0;                                // 60
  virtual bool GetReceivedFlag() = 0;                                   // 61
  virtual bool GetPrivateFlag() = 0;                                    // 62
  virtual bool GetDeletedFlag() = 0;                                    // 63
  virtual bool GetEchoedFlag() = 0;                                     // 64
  // A position of the current message that PutMsgPosition restores (often its number).
  virtual int32_t GetMsgPosition() = 0;                                 // 65
  // Makes the message at that position current.
  virtual void PutMsgPosition(int32_t position) = 0;                    // 66
  // Loads the current message's header; needed before every getter and RewriteHeader.
  virtual void ReadHeader() = 0;                                        // 67
  // Prepares the current text from its first byte; TextEnded and LineWasWrapped become false.
  virtual void RewindText() = 0;                                        // 68
  // Forgets any composition and starts an empty one; the cursor stays until SaveMessage.
  virtual bool StartNewMessage() = 0;                                   // 69
  // Makes the first existing message numbered at or above number current; none: no current one.
  virtual void SeekFrom(int32_t number) = 0;                            // 70
  // Makes the next existing message after the current one current; none: no current one.
  virtual void SeekNext() = 0;                                          // 71
  // Makes the next existing message below the current one current; none: no current one.
  virtual void SeekPrevious() = 0;                                      // 72
  // True while a message is current.
  virtual bool Found() = 0;                                             // 73
  // Starts the personal-mail search at the first message (see FindPersonalNext).
  virtual void FindPersonalFirst(const std::string& name1, const std::string& name2) = 0;  // 74
  // Next message addressed to either name (any letter case) and not Received; else none.
  virtual void FindPersonalNext() = 0;                                  // 75
  // True while the personal-mail search stands on a match.
  virtual bool PersonalFound() = 0;                                     // 76
  // Highest message number of the base, 0 when none (deleted or other boards' count by format).
  virtual int32_t GetHighMsgNumber() = 0;                               // 77
  // Mail type of new messages (MailType...); set before StartNewMessage and the addresses.
  virtual void PutMailType(uint8_t kind) = 0;                           // 78
  // Board of the current message in a base of several areas (Hudson, Ezycom); else 0.
  virtual uint16_t GetSubArea() = 0;                                    // 79
  // Writes the current message's changed header back where the format keeps it in memory.
  virtual void RewriteHeader() = 0;                                     // 80
  // Deletes the current message; needs only the cursor; with none current deletes nothing.
  virtual uint16_t DeleteMessage() = 0;                                 // 81
  // Marks the new message as echomail waiting for export; by default nothing.
  virtual void PutEcho(bool value);                                     // 82
  // Number of existing messages.
  virtual int32_t CountMessages() = 0;                                  // 83
  // Last-read message number of the user (the callers pass 0); 0 when none is stored.
  virtual int32_t GetLastRead(int32_t user) = 0;                        // 84
  // Stores it, for every later object on the base to read.
  virtual void PutLastRead(int32_t user, int32_t number) = 0;           // 85
  // The number to show for the current message; by default GetMsgNumber.
  virtual int32_t GetDisplayNumber();                                   // 86
  // The text cursor.
  virtual int32_t GetTextPos() = 0;                                     // 87
  // Sets the text cursor to a value from GetTextPos; reading goes on from there.
  virtual void PutTextPos(int32_t position) = 0;                        // 88
  // Makes the highest existing message current and returns its number; 0 when there is none.
  virtual int32_t SeekLast();                                           // 89
  // The name of the user whose last-read pointer slot 84/85 handle as user
  // 0, for formats that share pointers with other readers by name (JAM: the
  // record keyed by the name's CRC); by default nothing.
  virtual void PutUserName(const std::string& name);
  // The rest of the current text at once: into *text (replacing what it
  // held) exactly the bytes NextTextChar gives from the text position until
  // TextEnded, the control lines the format makes up included, without the
  // 0 that comes with the end; afterwards TextEnded is true. After
  // RewindText the whole text. 0, or the error of a read that failed (*text
  // then holds what was read). By default through NextTextChar; the formats
  // read a text with one read.
  virtual uint16_t ReadWholeText(std::string* text);

  // Checks the files of the base at the assigned location against each
  // other and changes nothing: they are opened for reading only, and
  // OpenBase (which makes missing files in some formats) is not called.
  // Needs only AssignPath. Each format has its own; by default an error
  // saying there is none.
  virtual CheckReport CheckBase();

  // Beyond the slots, for netmail: the delivery requests that have no
  // attribute (hold, direct, immediate). Of the new message: a format with
  // bits for them (JAM) sets those; by default one ^AFLAGS control line
  // names them, appended where it is called (nothing when none is asked).
  virtual void PutDeliveryRequest(const DeliveryRequest& request);
  // Of the current message, as the format's bits hold them; by default
  // none (the FLAGS line among its control lines names them).
  virtual DeliveryRequest GetDeliveryRequest();

  // The charset of the text read from now on, for the rules NextTextLine
  // applies: 0x8D is a soft line break only in CP1252, LATIN-1 and ASCII
  // texts (elsewhere a character), and UTF-8 lines are counted and cut in
  // characters. Readers set it before RewindText from the area's setting
  // and again from the charset lines as they come (every format gives its
  // control lines first); CP1252 until then.
  void PutTextCharset(Charset charset) { TextCharset = charset; }
  // The control lines the format keeps beside the header (JAM's subfields,
  // Squish's control area), each as ^A, the line and a CR, read without
  // the text; after ReadHeader. By default none (the text holds them).
  virtual std::string GetHeaderKludges();

 protected:
  // Where a format holds the current text in memory: the rest of it from the
  // text position, the bytes ReadWholeText gives, without a copy (valid
  // until the next text slot). The default line reader and bulk read then
  // take lines and text from it instead of a call per byte; false (the
  // default) sends both through NextTextChar. A format that offers it ends
  // its text on the read after the last byte, as the default line reader's
  // rules assume.
  virtual bool TextInMemory(std::string_view* rest);
  // Moves the text position over n bytes of that rest; ended: its end has
  // been read, TextEnded is true from now on.
  virtual void SkipText(size_t n, bool ended);

  // What PutTextCharset set; the formats give it to their LineCollector.
  Charset TextCharset = kDefaultCharset;
  // Set at the start of every NextTextLine, cleared when the line ends at a
  // carriage return; read through the slot LineWasWrapped.
  bool LineWrapped = false;

 private:
  std::string NextTextLineByChar(uint16_t width);
};

// The line rules of the word wrap, shared by the default NextTextLine and
// the block-reading variants of the formats: skip LF and soft CR, end at
// CR, collect blanks and remember the last, drop one leading blank of a line
// that continues a wrapped one. A zero byte ends the text (some writers
// count a final zero in the text length, others leave bytes after it): the
// caller ends the line there and reads nothing after it. The caller feeds
// bytes while !Full().
class LineCollector {
 public:
  // previousWrapped: whether the line before this one ended by wrapping.
  LineCollector(uint16_t width, bool previousWrapped);

  enum class Took { Skipped, Char, Blank, DroppedBlank, Cr, End };
  Took Take(uint8_t byte);

  bool Full() const { return (countChars_ ? chars_ : line_.size()) >= width_ && pending_ == 0; }
  bool HasBlank() const { return lastBlankEnd_ != 0; }
  const std::string& Line() const { return line_; }
  // Cuts the line after its last blank, which stays at its end.
  void CutAtLastBlank() { line_.resize(lastBlankEnd_); }

  // The same with the rules of the text's charset: 0x8D a character where
  // it breaks no line, UTF-8 counted in characters and full only at the end
  // of one, so no line is cut inside a character.
  LineCollector(uint16_t width, bool previousWrapped, Charset charset);

 private:
  Took TakeByte(uint8_t byte);
  void Count(uint8_t byte);

  bool softCrBreaks_ = true;
  bool countChars_ = false;
  size_t chars_ = 0;
  int pending_ = 0;  // continuation bytes still to come of the last character
  size_t width_;
  bool dropLeadingBlank_;
  std::string line_;
  size_t lastBlankEnd_ = 0;
};

// One line of the default word wrap taken from the front of a text held in
// memory (the bytes NextTextChar would give): the line, its end and the
// point where the next one starts are those of the default NextTextLine
// reading the same bytes one by one, with the rules of the text's charset.
struct WrappedLine {
  std::string Line;
  size_t Next = 0;  // where the next line starts in the text
  bool EndedByCr = false;
  bool TextEnded = false;  // the end of the text was read
};
WrappedLine WrapLine(std::string_view text, uint16_t width, bool previousWrapped, Charset charset);
