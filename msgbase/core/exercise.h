// Test support for the byte-flip tests and the fuzz targets: every slot a
// reader and an editor use, driven over an open base of unknown, perhaps
// damaged, content with every loop bounded. It asserts nothing: a crash, a
// sanitizer report or a loop past its bound (a hang) are the faults.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "msgbase/core/msgbase.h"

struct ExercisePlan {
  // A walk over more messages, or a text of more lines, than this is a hang.
  int64_t MaxMessages = 100000;
  int64_t MaxLines = 100000;
  // The names of the personal-mail search.
  std::string Name1 = "Sysop", Name2 = "Erika Muster";
  // The mail type of the message posted.
  uint8_t MailType = MailTypeNet;
  // Format slots to drive on every message read (after the common ones).
  std::function<void(TMsgBase&)> EachMessage;
};

struct ExerciseResult {
  // Every walk and text ended within its bound (and each text read at once
  // was the text read byte by byte).
  bool Bounded = true;
  int64_t Visited = 0;  // messages of the first forward walk
};

// A walk from the first message on, reading every header and text; false
// when it or a text did not end within the plan's bounds.
bool WalkAndReadAll(TMsgBase& base, const ExercisePlan& plan);

// On an open base: walks forward reading every header and text (by lines at
// three widths, by visible lines and byte by byte), walks back from the last
// message, runs the personal search, reads and writes last-read pointers,
// changes the first message's Received flag, posts a message and reads and
// deletes it, deletes the first message without reading it, and walks once
// more.
ExerciseResult ExerciseBase(TMsgBase& base, const ExercisePlan& plan);
