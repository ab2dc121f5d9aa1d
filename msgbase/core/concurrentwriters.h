// Test support: several processes saving into one base at the same time, as
// tossers and a second copy of the program do, and one more process opening
// and walking the base meanwhile. Every process works on objects of its own,
// one per save or walk, as the program makes them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "msgbase/core/msgbase.h"

struct ConcurrentPlan {
  int Writers = 8;
  int Saves = 60;  // per writer
  // A new object with its path assigned, not yet opened.
  std::function<std::unique_ptr<TMsgBase>()> Make;
};

struct ConcurrentResult {
  int FailedOpens = 0;  // of the writers
  int FailedSaves = 0;
  // Of the walking process: opens that failed, texts that are not their
  // header's, walks that found fewer messages than the walk before.
  int ReaderErrors = 0;
  int ReaderWalks = 0;
  bool ProcessesEnded = true;  // every process ran to its end
};

// Runs the writers and the walking process and waits for all of them.
ConcurrentResult RunConcurrentWriters(const ConcurrentPlan& plan);

// The subject of writer w's n-th message, and the text that belongs to a
// subject (messages saved beside the writers' take it too, so every text
// can be checked).
std::string ConcurrentSubject(int writer, int n);
std::string ConcurrentText(const std::string& subject);

// One walk over a base (ReadHeader and the whole text of each message).
struct WalkCheck {
  std::map<std::string, int> Subjects;  // how often each subject was met
  int Messages = 0;
  int Mismatches = 0;  // texts that do not belong to their header's subject
};
WalkCheck CheckWalk(TMsgBase& base);

// The test's expectations after a run: every process ended, every open and
// save succeeded, the walking process saw nothing wrong, and a walk over the
// opened base meets every writer's message once, with its own text, beside
// `others` messages saved before.
void ExpectEverySaveStoredOnce(const ConcurrentPlan& plan, const ConcurrentResult& result,
                               TMsgBase& opened, int others);
