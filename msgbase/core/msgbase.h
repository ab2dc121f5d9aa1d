// TMsgBase: the one interface through which the reader and editor work on
// every message-base format. The virtual operations are declared in their
// fixed slot order 0..89; formats add their own after these.
//
// Results named code are 16-bit error codes, 0 = success; getters, setters
// and seeks never fail, they give empty texts, zeros and no current message.
// Texts are bytes in Windows-1252. Nothing here throws or talks to the user.
#pragma once

#include <cstdint>
#include <string>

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
  virtual void AssignPath(const std::string& path) = 0;                 // 1
  virtual uint16_t OpenBase() = 0;                                      // 2
  virtual uint16_t CloseBase() = 0;                                     // 3
  virtual uint16_t CreateBase(uint16_t maxMsgs, uint16_t keepDays) = 0;  // 4
  virtual bool BaseExists() = 0;                                        // 5
  virtual bool LockBase();                                              // 6
  virtual bool UnlockBase();                                            // 7
  virtual void PutDestAddr(const FidoAddress& address) = 0;             // 8
  virtual void PutOrigAddr(const FidoAddress& address) = 0;             // 9
  virtual void PutFromName(const std::string& name) = 0;                // 10
  virtual void PutToName(const std::string& name) = 0;                  // 11
  virtual void PutSubject(const std::string& subject) = 0;              // 12
  virtual void PutCost(uint16_t cost);                                  // 13
  virtual void PutReplyTo(int32_t number) = 0;                          // 14
  virtual void PutReplyNext(int32_t number) = 0;                        // 15
  virtual void PutDateText(const std::string& date) = 0;                // 16 MM-DD-YY
  virtual void PutTimeText(const std::string& time) = 0;                // 17 HH:MM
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
  virtual void AppendText(const std::string& text) = 0;                 // 29
  virtual void AppendChar(uint8_t ch) = 0;                              // 30
  virtual void AppendLine(const std::string& text) = 0;                 // 31
  virtual void AppendKludge(const std::string& text);                   // 32
  virtual uint16_t SaveMessage() = 0;                                   // 33
  virtual uint8_t NextTextChar() = 0;                                   // 34
  virtual bool TextEnded() = 0;                                         // 35
  virtual std::string NextTextLine(uint16_t width);                     // 36
  virtual std::string NextVisibleLine(uint16_t width);                  // 37
  virtual bool LineWasWrapped();                                        // 38
  virtual std::string GetFromName() = 0;                                // 39
  virtual std::string GetToName() = 0;                                  // 40
  virtual std::string GetSubject() = 0;                                 // 41
  virtual uint16_t GetCost();                                           // 42
  virtual std::string GetDateText() = 0;                                // 43
  virtual std::string GetTimeText() = 0;                                // 44
  virtual int32_t GetReplyTo() = 0;                                     // 45
  virtual int32_t GetReplyNext() = 0;                                   // 46
  virtual int32_t GetNextSeeAlso();                                     // 47
  virtual void PutNextSeeAlso(int32_t number);                          // 48
  virtual int32_t GetMsgNumber() = 0;                                   // 49
  virtual void GetOrigAddr(FidoAddress& address) = 0;                   // 50
  virtual void GetDestAddr(FidoAddress& address) = 0;                   // 51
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
  virtual int32_t GetMsgPosition() = 0;                                 // 65
  virtual void PutMsgPosition(int32_t position) = 0;                    // 66
  virtual void ReadHeader() = 0;                                        // 67
  virtual void RewindText() = 0;                                        // 68
  virtual bool StartNewMessage() = 0;                                   // 69
  virtual void SeekFrom(int32_t number) = 0;                            // 70
  virtual void SeekNext() = 0;                                          // 71
  virtual void SeekPrevious() = 0;                                      // 72
  virtual bool Found() = 0;                                             // 73
  virtual void FindPersonalFirst(const std::string& name1, const std::string& name2) = 0;  // 74
  virtual void FindPersonalNext() = 0;                                  // 75
  virtual bool PersonalFound() = 0;                                     // 76
  virtual int32_t GetHighMsgNumber() = 0;                               // 77
  virtual void PutMailType(uint8_t kind) = 0;                           // 78
  virtual uint16_t GetSubArea() = 0;                                    // 79
  virtual void RewriteHeader() = 0;                                     // 80
  virtual uint16_t DeleteMessage() = 0;                                 // 81
  virtual void PutEcho(bool value);                                     // 82
  virtual int32_t CountMessages() = 0;                                  // 83
  virtual int32_t GetLastRead(int32_t user) = 0;                        // 84
  virtual void PutLastRead(int32_t user, int32_t number) = 0;           // 85
  virtual int32_t GetDisplayNumber();                                   // 86
  virtual int32_t GetTextPos() = 0;                                     // 87
  virtual void PutTextPos(int32_t position) = 0;                        // 88
  virtual int32_t SeekLast();                                           // 89

 protected:
  // Set at the start of every NextTextLine, cleared when the line ends at a
  // carriage return; read through the slot LineWasWrapped.
  bool LineWrapped = false;
};

// The line rules of the word wrap, shared by the default NextTextLine and
// the block-reading variants of the formats: skip 0, LF and soft CR, end at
// CR, collect blanks and remember the last, drop one leading blank of a line
// that continues a wrapped one. The caller feeds bytes while !Full().
class LineCollector {
 public:
  // previousWrapped: whether the line before this one ended by wrapping.
  LineCollector(uint16_t width, bool previousWrapped);

  enum class Took { Skipped, Char, Blank, DroppedBlank, Cr };
  Took Take(uint8_t byte);

  bool Full() const { return line_.size() >= width_; }
  bool HasBlank() const { return lastBlankEnd_ != 0; }
  const std::string& Line() const { return line_; }
  // Cuts the line after its last blank, which stays at its end.
  void CutAtLastBlank() { line_.resize(lastBlankEnd_); }

 private:
  size_t width_;
  bool dropLeadingBlank_;
  std::string line_;
  size_t lastBlankEnd_ = 0;
};
