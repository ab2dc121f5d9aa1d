// Test support for the byte-flip tests and the fuzz targets: every slot a
// reader and an editor use, driven over an open base of unknown, perhaps
// damaged, content with every loop bounded. It asserts nothing: a crash, a
// sanitizer report or a loop past its bound (a hang) are the faults.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "msgbase/core/msgbase.h"
#include "msgbase/core/storedform.h"

// The parts of an exercise. A fuzz input drives one of them, as one use of
// the reader does one thing with a base, so that each run stays quick;
// across the runs every slot is called.
enum ExercisePart : uint32_t {
  kPartRead = 1,        // the walk forward reading every message's text
  kPartList = 2,        // the walk forward reading headers, under the base lock
  kPartShow = 4,        // one message shown in every way its text can be read
  kPartBack = 8,        // the walk back from the last message, the personal search
  kPartChange = 16,     // last-read pointers, a position restored, a flag rewritten
  kPartSave = 32,       // a message posted through every setter and deleted again,
                        // and the first message deleted
  kPartReadBack = 64,   // the read-back check
  kPartAfter = 128,     // the walk once more after the changes
  kPartCreation = 256,  // CheckBase, BaseExists and CreateBase on a second object
  kPartThorough = 512,  // every text of the walk forward read as kPartShow reads
  kAllParts = 1023,
};
// The part a fuzz input drives, picked by its seed (the changes with the
// walk after them).
uint32_t PartsOfSeed(uint32_t seed);

struct ExercisePlan {
  uint32_t Parts = kAllParts;
  // A walk over more messages, or a text of more lines, than this is a hang.
  int64_t MaxMessages = 100000;
  int64_t MaxLines = 100000;
  // The names of the personal-mail search.
  std::string Name1 = "Sysop", Name2 = "Erika Muster";
  // The mail type of the message posted.
  uint8_t MailType = MailTypeNet;
  // Format slots to drive on every message read (after the common ones).
  std::function<void(TMsgBase&)> EachMessage;
  // The read-back check: with both given, one more message (VariedMessage of
  // the seed) is saved, and when its save returns 0 a new object from Reopen
  // (opened, or nullptr) must read it back as Form says a fresh object does.
  const StoredForm* Form = nullptr;
  std::function<std::unique_ptr<TMsgBase>()> Reopen;
  uint32_t Seed = 0;
};

struct ExerciseResult {
  // Every walk and text ended within its bound (and each text read at once
  // was the text read byte by byte).
  bool Bounded = true;
  int64_t Visited = 0;  // messages of the first forward walk
  // Empty, or how a message whose save returned 0 read back otherwise.
  std::string ReadBack;
  bool Fine() const { return Bounded && ReadBack.empty(); }
  // The verdict of a fuzz input: empty when Fine().
  std::string Failure() const;
};

// A walk from the first message on, reading every header and text; false
// when it or a text did not end within the plan's bounds.
bool WalkAndReadAll(TMsgBase& base, const ExercisePlan& plan);

// On an open base, the parts of the plan (see ExercisePart); all of them
// call every slot of the interface.
ExerciseResult ExerciseBase(TMsgBase& base, const ExercisePlan& plan);

// The slots of the location itself on a second object: the consistency
// check, BaseExists, and CreateBase, which leaves an existing base as it is.
void ExerciseCreation(TMsgBase& fresh);

// The same on a fresh object of the format at the location, when the
// input's parts ask for it.
template <typename Base>
void ExerciseCreationAt(const std::string& location, uint32_t parts) {
  if ((parts & kPartCreation) == 0) return;
  Base creator;
  creator.AssignPath(location);
  ExerciseCreation(creator);
}
