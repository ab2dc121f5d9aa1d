/*
 * Groups the messages of a base into reply threads and answers which message comes next or before.
 * ReadThreadInputs collects one input per message, BuildThreads finds parents, lays each thread
 * out depth first and sorts the threads by their newest message. Parents, children and Order hold
 * indexes into the message list, while the lookups of ThreadForest take and return message
 * numbers, with 0 for none. IndexNumbers has to run before any of these lookups.
 */
#include "msgbase/threads.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "msgbase/core/controllines.h"
#include "msgbase/core/editorkludges.h"
#include "msgbase/core/text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The length of one reply prefix at the start ("re:", "Re^2:", "AW[3]:"),
// 0 when there is none.
size_t ReplyPrefixLength(std::string_view s) {
  // The shortest prefix is "re:", and the check also makes s[2] below a valid access.
  if (s.size() < 3) return 0;
  const char a = LowerChar(s[0]), b = LowerChar(s[1]);
  if (!((a == 'r' && b == 'e') || (a == 'a' && b == 'w'))) return 0;
  size_t at = 2;
  if (s[at] == '^' || s[at] == '[') {
    const char close = s[at] == '[' ? ']' : '\0';
    ++at;
    const size_t digits = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    // A mark without digits, as in "Re[]:" or "Re^:", is no prefix. "Re^2:" passes with at = 4 on
    // the colon and gives 5.
    if (at == digits) return 0;
    if (close != '\0') {
      if (at >= s.size() || s[at] != close) return 0;
      ++at;
    }
  }
  // Without the colon an ordinary word such as "Rest" is left whole.
  return at < s.size() && s[at] == ':' ? at + 1 : 0;
}

// A hash of the subject without prefixes, ASCII letters lower-cased
// (FNV-1a); equal subjects give equal hashes.
uint64_t SubjectHash(std::string_view subject) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : subject) {
    // Through unsigned char, so that a byte above 127 does not set the upper bits of the hash by
    // sign extension.
    hash ^= static_cast<unsigned char>(LowerChar(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

// Must fold letters as SubjectHash does. The sizes are compared first because std::equal reads as
// many characters of b as a has.
bool SameSubject(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerChar(x) == LowerChar(y);
         });
}

// The control lines at the start of the current message's text.
std::string LeadingControlLines(TMsgBase& base) {
  // Moves the read position of the base. Reading stops at the first line that does not begin with
  // 0x01, so the message body is not read through.
  base.RewindText();
  std::string lines;
  bool lineStart = true;
  while (!base.TextEnded()) {
    const uint8_t ch = base.NextTextChar();
    if (ch == 0) break;
    if (lineStart) {
      // Skips the LF of a CR LF line end, which would otherwise look like the start of a text
      // line.
      if (ch == '\n') continue;
      if (ch != 0x01) break;
      lineStart = false;
    }
    lines += static_cast<char>(ch);
    if (ch == '\r') lineStart = true;
  }
  return lines;
}

// Parents that close a circle: the lowest-numbered message of each circle
// becomes the first of its thread.
void BreakCycles(std::vector<int>& parent) {
  enum : uint8_t { Unseen, OnPath, Done };
  std::vector<uint8_t> state(parent.size(), Unseen);
  std::vector<int> path;
  for (size_t start = 0; start < parent.size(); ++start) {
    path.clear();
    int at = static_cast<int>(start);
    while (at >= 0 && state[static_cast<size_t>(at)] == Unseen) {
      state[static_cast<size_t>(at)] = OnPath;
      path.push_back(at);
      at = parent[static_cast<size_t>(at)];
    }
    // Nodes of earlier walks are Done, so OnPath means this walk met itself. The path before that
    // node merely leads into the circle and keeps its parents: {1, 2, 1} walks 0, 1, 2, meets 1
    // again and becomes {1, -1, 1}.
    if (at >= 0 && state[static_cast<size_t>(at)] == OnPath) {
      const auto from = std::find(path.begin(), path.end(), at);
      parent[static_cast<size_t>(*std::min_element(from, path.end()))] = -1;
    }
    for (int node : path) state[static_cast<size_t>(node)] = Done;
  }
}

// The parent of every message by the rules above, circles broken.
std::vector<int> FindParents(const std::vector<ThreadInput>& messages, const ThreadForest& forest) {
  const size_t n = messages.size();
  std::vector<int> parent(n, -1);
  // The views refer to the messages' own texts.
  std::unordered_map<std::string_view, int> byMsgId;
  byMsgId.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // emplace keeps the first entry, so of several messages with one id the earliest is taken as
    // the parent.
    if (!messages[i].MsgId.empty()) byMsgId.emplace(messages[i].MsgId, static_cast<int>(i));
  }
  // A parent once set is not replaced, so the order of the passes below is their rank: reply id,
  // reply number, next-reply number, subject. A message is never made its own parent.
  auto take = [&](size_t child, int p) {
    if (p >= 0 && p != static_cast<int>(child) && parent[child] < 0) parent[child] = p;
  };
  for (size_t i = 0; i < n; ++i) {
    if (messages[i].Reply.empty()) continue;
    const auto found = byMsgId.find(messages[i].Reply);
    if (found != byMsgId.end()) take(i, found->second);
  }
  for (size_t i = 0; i < n; ++i) {
    if (messages[i].ReplyTo > 0) take(i, forest.IndexOf(messages[i].ReplyTo));
  }
  // This link points forward, so here the message found is the child and message i the parent.
  for (size_t i = 0; i < n; ++i) {
    const int answer = messages[i].ReplyNext > 0 ? forest.IndexOf(messages[i].ReplyNext) : -1;
    if (answer >= 0) take(static_cast<size_t>(answer), static_cast<int>(i));
  }
  std::unordered_map<uint64_t, int> bySubject;
  bySubject.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view subject = ThreadSubject(messages[i].Subject);
    if (subject.empty()) continue;
    // Later messages of a subject hang directly under its first one, not under each other.
    const auto [first, added] = bySubject.emplace(SubjectHash(subject), static_cast<int>(i));
    // Two subjects of one hash that differ: the later one stays apart.
    if (!added &&
        SameSubject(ThreadSubject(messages[static_cast<size_t>(first->second)].Subject), subject)) {
      take(i, first->second);
    }
  }
  // Mixed rules can close a circle: message 0 names 1 as its parent by reply id, and 1 gets 0 by
  // the same subject. Message 0 then becomes the root.
  BreakCycles(parent);
  return parent;
}

}  // namespace

// Strips prefixes repeatedly, so " Re: AW[3]: Betreff " gives "Betreff". A bare "Re:" gives an
// empty view, which FindParents does not join to others. The result points into the caller's text.
std::string_view ThreadSubject(std::string_view subject) {
  for (;;) {
    while (!subject.empty() && IsBlank(subject.front())) subject.remove_prefix(1);
    const size_t prefix = ReplyPrefixLength(subject);
    if (prefix == 0) break;
    subject.remove_prefix(prefix);
  }
  while (!subject.empty() && IsBlank(subject.back())) subject.remove_suffix(1);
  return subject;
}

// Has to be run again when Nodes changes. The sort is stable, so for a repeated number IndexOf
// gives the first node.
void ThreadForest::IndexNumbers() {
  byNumber_.clear();
  byNumber_.reserve(Nodes.size());
  for (size_t i = 0; i < Nodes.size(); ++i) byNumber_.emplace_back(Nodes[i].Number, i);
  std::stable_sort(byNumber_.begin(), byNumber_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

int ThreadForest::IndexOf(int32_t n) const {
  const auto at = std::lower_bound(byNumber_.begin(), byNumber_.end(), n,
                                   [](const auto& entry, int32_t v) { return entry.first < v; });
  return at != byNumber_.end() && at->first == n ? at->second : -1;
}

int32_t ThreadForest::NextInThread(int32_t n) const {
  const int i = IndexOf(n);
  if (i < 0) return 0;
  const ThreadNode& node = Nodes[static_cast<size_t>(i)];
  const Thread& thread = Threads[static_cast<size_t>(node.Thread)];
  const int next = node.Position + 1;
  // A thread fills the places First to First + Count - 1 of Order; beyond that lies another
  // thread.
  if (next >= thread.First + thread.Count) return 0;
  return Nodes[static_cast<size_t>(Order[static_cast<size_t>(next)])].Number;
}

int32_t ThreadForest::PreviousInThread(int32_t n) const {
  const int i = IndexOf(n);
  if (i < 0) return 0;
  const ThreadNode& node = Nodes[static_cast<size_t>(i)];
  if (node.Position <= Threads[static_cast<size_t>(node.Thread)].First) return 0;
  return Nodes[static_cast<size_t>(Order[static_cast<size_t>(node.Position - 1)])].Number;
}

int32_t ThreadForest::FirstOfNextThread(int32_t n) const {
  const int i = IndexOf(n);
  if (i < 0) return 0;
  const size_t next = static_cast<size_t>(Nodes[static_cast<size_t>(i)].Thread) + 1;
  if (next >= Threads.size()) return 0;
  return Nodes[static_cast<size_t>(Threads[next].Root)].Number;
}

ThreadForest BuildThreads(const std::vector<ThreadInput>& messages) {
  ThreadForest forest;
  forest.Nodes.resize(messages.size());
  for (size_t i = 0; i < messages.size(); ++i) forest.Nodes[i].Number = messages[i].Number;
  // Before FindParents, which looks up reply numbers through IndexOf.
  forest.IndexNumbers();
  const std::vector<int> parent = FindParents(messages, forest);
  for (size_t i = 0; i < messages.size(); ++i) {
    forest.Nodes[i].Parent = parent[i];
    if (parent[i] >= 0)
      forest.Nodes[static_cast<size_t>(parent[i])].Children.push_back(static_cast<int>(i));
  }

  // Each thread depth first into one walk, then the threads in the order
  // of their newest.
  std::vector<int> walk;
  walk.reserve(messages.size());
  std::vector<int> stack;
  for (size_t root = 0; root < messages.size(); ++root) {
    // Relies on the circles being broken: a circle has no root, and its messages would be missing
    // from Order.
    if (parent[root] >= 0) continue;
    Thread thread;
    thread.Root = static_cast<int>(root);
    thread.First = static_cast<int>(walk.size());
    stack.assign(1, static_cast<int>(root));
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ThreadNode& node = forest.Nodes[static_cast<size_t>(at)];
      // A parent leaves the stack before its children are pushed, so its depth is already set.
      node.Depth = node.Parent < 0 ? 0 : forest.Nodes[static_cast<size_t>(node.Parent)].Depth + 1;
      walk.push_back(at);
      thread.Newest = std::max(thread.Newest, node.Number);
      thread.Unread = thread.Unread || messages[static_cast<size_t>(at)].Unread;
      // Pushed in reverse, so the earliest child is taken off first.
      stack.insert(stack.end(), node.Children.rbegin(), node.Children.rend());
    }
    thread.Count = static_cast<int>(walk.size()) - thread.First;
    forest.Threads.push_back(thread);
  }
  std::vector<size_t> byNewest(forest.Threads.size());
  for (size_t i = 0; i < byNewest.size(); ++i) byNewest[i] = i;
  std::stable_sort(byNewest.begin(), byNewest.end(), [&](size_t a, size_t b) {
    return forest.Threads[a].Newest < forest.Threads[b].Newest;
  });
  std::vector<Thread> threads;
  threads.reserve(byNewest.size());
  forest.Order.reserve(messages.size());
  for (size_t t : byNewest) {
    Thread thread = forest.Threads[t];
    const auto from = walk.begin() + thread.First;
    // First counted places in walk until here and from now on counts places in Order. If the
    // thread at 0 has newest 9 and the one behind it 4, the second moves to the front.
    thread.First = static_cast<int>(forest.Order.size());
    for (auto at = from; at != from + thread.Count; ++at) {
      ThreadNode& node = forest.Nodes[static_cast<size_t>(*at)];
      node.Thread = static_cast<int>(threads.size());
      node.Position = static_cast<int>(forest.Order.size());
      forest.Order.push_back(*at);
    }
    threads.push_back(thread);
  }
  forest.Threads = std::move(threads);
  return forest;
}

std::vector<ThreadInput> ReadThreadInputs(TMsgBase& base, int32_t lastRead,
                                          const CharsetChoice& charsets,
                                          const std::atomic<bool>* cancel) {
  std::vector<ThreadInput> inputs;
  for (base.SeekFrom(1); base.Found(); base.SeekNext()) {
    // A cancelled read returns the messages gathered so far.
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) break;
    base.ReadHeader();
    ThreadInput input;
    input.Number = base.GetMsgNumber();
    // Keeps the numbers positive and strictly rising, so the lowest index in a circle is also the
    // lowest number.
    if (input.Number <= 0 || (!inputs.empty() && input.Number <= inputs.back().Number)) continue;
    // One call after the other, in this order.
    input.From = base.GetFromName();
    input.To = base.GetToName();
    input.Subject = base.GetSubject();
    input.ReplyTo = base.GetReplyTo();
    input.ReplyNext = base.GetReplyNext();
    input.Unread = input.Number > lastRead;
    std::string kludges = base.GetHeaderKludges();
    // The text is read only when the header gives no kludges.
    if (kludges.empty()) kludges = LeadingControlLines(base);
    input.Chrs = charsets.IgnoreKludges ? charsets.Default : TextCharset(kludges, charsets);
    ForEachControlLine(kludges, [&](std::string_view line) {
      // The first non-empty value counts; later lines of the same name do not replace it.
      if (input.MsgId.empty()) {
        if (auto value = KludgeValue(line, "MSGID")) input.MsgId = std::move(*value);
      }
      if (input.Reply.empty()) {
        if (auto value = KludgeValue(line, "REPLY")) input.Reply = std::move(*value);
      }
      return false;
    });
    inputs.push_back(std::move(input));
  }
  return inputs;
}
