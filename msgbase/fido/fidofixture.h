// Test support: stored messages built byte by byte from the field layout,
// and a base opened on a scratch directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/testdir.h"
#include "msgbase/fido/fidomsgbase.h"

struct StoredMessage {
  std::string From = "Hans Meier";
  std::string To = "Erika Muster";
  std::string Subject = "Test";
  std::string DateField = "07 Mar 96  09:05:00";
  uint16_t DestNode = 42, OrigNode = 5, Cost = 0, OrigNet = 240, DestNet = 105;
  uint32_t Written = 0, Arrived = 0;
  uint16_t ReplyTo = 0, Attributes = 0, ReplyNext = 0;
  std::string Text = "Hallo\r";
  bool Terminated = true;  // a zero byte after the text

  std::vector<uint8_t> Bytes() const;
};

// The stored-message file of a number in the directory, as bytes.
void WriteMessageFile(const TestDir& dir, const std::string& name, const StoredMessage& m);

// A base assigned to the directory and opened; the open result is kept.
struct OpenedBase {
  explicit OpenedBase(const std::string& dir);
  std::unique_ptr<TFidoMsgBase> Base;
  uint16_t OpenResult = 0;
  TFidoMsgBase* operator->() { return Base.get(); }
};

// The whole text as NextTextLine gives it, lines joined by "|".
std::string AllLines(TMsgBase& base, uint16_t width);
