// The threads of an area: which message answers which. A message's parent
// is the message its REPLY control line names by MSGID, else the one its
// reply link (GetReplyTo, or a parent's GetReplyNext) names, else the
// first message with the same subject once "Re:" prefixes are taken off.
// Threads are ordered by their newest (highest-numbered) message, newest
// last; within a thread answers follow their message in number order.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/core/charsetkludge.h"
#include "msgbase/core/msgbase.h"

// What the builder needs of one message.
struct ThreadInput {
  int32_t Number = 0;
  std::string MsgId;      // the MSGID line's value, "" when none
  std::string Reply;      // the REPLY line's value, "" when none
  int32_t ReplyTo = 0;    // the format's link to the message answered
  int32_t ReplyNext = 0;  // the format's link to the first answer
  std::string Subject;    // as stored
  bool Unread = false;
  // Not used by the builder; read in the same walk for the list's lines.
  std::string From, To;  // as stored
  Charset Chrs = kDefaultCharset;
};

struct ThreadNode {
  int32_t Number = 0;
  int Parent = -1;            // index into Nodes; -1 for the first message of a thread
  std::vector<int> Children;  // indexes into Nodes, in number order
  int Depth = 0;              // 0 for the first message of a thread
  int Thread = 0;             // index into Threads
  int Position = 0;           // index into Order
};

struct Thread {
  int Root = 0;         // index into Nodes
  int32_t Newest = 0;   // the highest number in the thread
  bool Unread = false;  // one of its messages is unread
  int First = 0;        // its first position in Order
  int Count = 0;        // its number of messages
};

class ThreadForest {
 public:
  std::vector<ThreadNode> Nodes;  // in the order of the input
  std::vector<Thread> Threads;    // newest last
  // Every node, thread after thread, each thread depth first.
  std::vector<int> Order;

  // The node of message n; -1 when it is not there.
  int IndexOf(int32_t n) const;
  // The next and the previous message of n's thread in Order, and the first
  // message of the thread after n's; 0 when there is none.
  int32_t NextInThread(int32_t n) const;
  int32_t PreviousInThread(int32_t n) const;
  int32_t FirstOfNextThread(int32_t n) const;

  // Fills the index by number; the builder calls it.
  void IndexNumbers();

 private:
  std::vector<std::pair<int32_t, int>> byNumber_;  // sorted by number
};

// The threads of the messages, given in number order.
ThreadForest BuildThreads(const std::vector<ThreadInput>& messages);

// The subject as threads compare it: blanks around it and any number of
// "Re:", "Re^2:", "Re[2]:" and "AW:" prefixes (any letter case) taken off.
std::string_view ThreadSubject(std::string_view subject);

// Reads what the builder needs of every message of an open base, in number
// order: the header and the control lines (beside the header where the
// format keeps them there, else at the start of the text), and the charset
// they name under the area's setting. Unread means numbered above
// lastRead. Stops early, giving what it has, when cancel is set.
std::vector<ThreadInput> ReadThreadInputs(TMsgBase& base, int32_t lastRead,
                                          const CharsetChoice& charsets = {},
                                          const std::atomic<bool>* cancel = nullptr);
