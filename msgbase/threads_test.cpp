// The thread builder on a table of cases, its steps through a thread, and
// what it reads of a base in every format.
#include "msgbase/threads.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/formattraits.h"

namespace {

// A message of a case: number, MSGID, REPLY, links, subject.
ThreadInput M(int32_t number, std::string msgId, std::string reply, int32_t replyTo = 0,
              std::string subject = "", int32_t replyNext = 0) {
  // The optional arguments come as replyTo, subject, replyNext, so a case that sets only the
  // first-answer link must still pass a subject.
  ThreadInput m;
  m.Number = number;
  m.MsgId = std::move(msgId);
  m.Reply = std::move(reply);
  m.ReplyTo = replyTo;
  m.ReplyNext = replyNext;
  // An empty subject becomes one of its own, such as "Thema 4" for message 4, so that messages
  // without a subject in the table are not joined by the subject rule. A case about blank subjects
  // has to pass " " instead.
  m.Subject = subject.empty() ? "Thema " + std::to_string(number) : std::move(subject);
  return m;
}

// The forest as text: threads in their order, blank-separated, each
// message followed by its answers in parentheses.
std::string Render(const ThreadForest& forest, int node) {
  // node is an index into Nodes, not a message number. The recursion follows Children down and
  // ends only because the builder cuts circles; a circle left in Children would never return.
  const ThreadNode& n = forest.Nodes[static_cast<size_t>(node)];
  std::string s = std::to_string(n.Number);
  if (n.Children.empty()) return s;
  s += "(";
  for (size_t i = 0; i < n.Children.size(); ++i) {
    // The blank goes before the second and later answers only: message 1 with answers 2 and 4,
    // where 2 is answered by 3, gives "1(2(3) 4)".
    s += (i ? " " : "") + Render(forest, n.Children[i]);
  }
  return s + ")";
}
// Starts from the root of each thread in the order of Threads, so one string checks both the
// parents and the order of the threads.
std::string Render(const ThreadForest& forest) {
  std::string s;
  for (const Thread& t : forest.Threads) s += (s.empty() ? "" : " ") + Render(forest, t.Root);
  return s;
}

TEST(Threads, AreBuiltFromKludgesElseLinksElseSubjects) {
  struct Case {
    const char* what;
    std::vector<ThreadInput> messages;
    const char* threads;
  };
  // In the second case message 3 names "a" by REPLY but links to 2. It goes under 1, whose thread
  // then has 3 as its newest message and moves behind thread 2: "2 1(3)". In the circle of three,
  // 2 answers 4, 4 answers 3 and 3 answers 2; the link of the lowest number is dropped, which
  // leaves 2 as the root.
  const Case cases[] = {
      {"a MSGID/REPLY chain with two answers to the first",
       {M(1, "2:240/5 1", ""), M(2, "2:240/5 2", "2:240/5 1"), M(3, "2:240/5 3", "2:240/5 2"),
        M(4, "2:240/5 4", "2:240/5 1")},
       "1(2(3) 4)"},
      {"the kludge wins over a link that says otherwise",
       {M(1, "a", ""), M(2, "b", ""), M(3, "c", "a", 2)},
       "2 1(3)"},
      {"a broken chain: the answered message is gone, its subject joins it",
       {M(1, "a", "", 0, "Ferien"), M(2, "b", "gone", 0, "Re: Ferien"), M(3, "c", "gone2")},
       "1(2) 3"},
      {"a broken link to a message that is gone", {M(5, "", "", 3), M(6, "", "", 5)}, "5(6)"},
      {"reply links only, answered and first answer",
       {M(1, "", "", 0), M(2, "", "", 1), M(3, "", "", 2), M(4, "", "", 0, "", 5), M(5, "", "")},
       "1(2(3)) 4(5)"},
      {"subjects only, prefixes of any kind and case",
       {M(1, "", "", 0, "Treffen"), M(2, "", "", 0, "Re: Treffen"),
        M(3, "", "", 0, "RE^2: treffen"), M(4, "", "", 0, " AW: Re[3]: Treffen "),
        M(5, "", "", 0, "Anderes")},
       "1(2 3 4) 5"},
      {"empty subjects make no thread", {M(1, "", "", 0, " "), M(2, "", "", 0, "Re:")}, "1 2"},
      {"a circle of two: the lower number begins the thread",
       {M(1, "a", "b"), M(2, "b", "a")},
       "1(2)"},
      {"a circle of three below a message outside it",
       {M(1, "x", ""), M(2, "a", "c"), M(3, "b", "a"), M(4, "c", "b"), M(5, "y", "b")},
       "1 2(3(4 5))"},
      {"a message answering itself", {M(1, "a", "a", 1)}, "1"},
      {"threads ordered by their newest message, newest last",
       {M(1, "a", ""), M(2, "b", ""), M(3, "c", "b"), M(7, "d", "a"), M(8, "e", "")},
       "2(3) 1(7) 8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Render(BuildThreads(c.messages)), c.threads) << c.what;
  }
}

TEST(Threads, StepThroughAThreadAndToTheNext) {
  std::vector<ThreadInput> messages = {M(1, "a", ""),  M(2, "b", "a"), M(3, "c", ""),
                                       M(4, "d", "b"), M(5, "e", "a"), M(6, "f", "c")};
  // Index 4 is message 5, a last answer in the first thread: one unread message anywhere marks its
  // whole thread.
  messages[4].Unread = true;
  const ThreadForest forest = BuildThreads(messages);
  // The steps and the indexes into Threads below hold for this shape only, so the test stops here
  // when it differs. Order is then 1 2 4 5 3 6.
  ASSERT_EQ(Render(forest), "1(2(4) 5) 3(6)");
  struct Step {
    int32_t from, next, previous, nextThread;
  };
  // Steps stay inside a thread: 5 has no next message although 3 follows it in Order. From 4 the
  // next is 5, an answer to 1, since the walk is depth first. Message 99 is not in the forest and
  // gives 0 three times.
  const Step steps[] = {{1, 2, 0, 3}, {2, 4, 1, 3}, {4, 5, 2, 3}, {5, 0, 4, 3},
                        {3, 6, 0, 0}, {6, 0, 3, 0}, {99, 0, 0, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(forest.NextInThread(s.from), s.next) << s.from;
    EXPECT_EQ(forest.PreviousInThread(s.from), s.previous) << s.from;
    EXPECT_EQ(forest.FirstOfNextThread(s.from), s.nextThread) << s.from;
  }
  EXPECT_TRUE(forest.Threads[0].Unread);
  EXPECT_FALSE(forest.Threads[1].Unread);
  // IndexOf gives -1 for an unknown number, which must not reach the cast; 4 is known here. Its
  // depth is 2 by way of 1 and 2.
  EXPECT_EQ(forest.Nodes[static_cast<size_t>(forest.IndexOf(4))].Depth, 2);
}

TEST(Threads, SubjectsWithoutTheirReplyPrefixes) {
  // A prefix counts only when it is complete and at the start: "Re^: x" lacks the digits, "Re[2 x"
  // the closing bracket, and "Reise" the colon, so they stay whole.
  const std::pair<const char*, const char*> cases[] = {
      {"Re: Hallo", "Hallo"},
      {"re:Hallo ", "Hallo"},
      {"Re^12: Re: Hallo", "Hallo"},
      {"Aw[2]: x", "x"},
      {"Reise", "Reise"},
      {"Re^: x", "Re^: x"},
      {"Re[2 x", "Re[2 x"},
      {"  ", ""},
      {"Are: x", "Are: x"},
  };
  for (const auto& [subject, expected] : cases) EXPECT_EQ(ThreadSubject(subject), expected);
}

class ThreadReading : public ::testing::TestWithParam<FormatTraits> {};

// Builds one chain in which each answer finds its parent in a different way: the second message by
// REPLY, the third by its link, the fourth by its subject.
TEST_P(ThreadReading, ReadsKludgesLinksAndSubjectsOfEveryFormat) {
  TestDir dir;
  auto base = CreateFreshBase(GetParam(), dir.Path());
  ASSERT_TRUE(base);
  std::vector<int32_t> numbers;
  // ASSERT_EQ can only stand in a function returning void, which this lambda does.
  auto post = [&](TestMessage m) {
    ASSERT_EQ(Post(*base, m), 0);
    // The number is read back from the base rather than assumed, so the checks below don't depend
    // on how a format numbers its messages.
    base->ReadHeader();
    numbers.push_back(base->GetMsgNumber());
  };
  TestMessage first;
  first.Subject = "Treffen";
  first.Kludges = {"\x01MSGID: 2:240/5 0000abcd"};
  post(first);
  TestMessage answer;
  answer.Subject = "Re: Treffen";
  answer.Kludges = {"\x01MSGID: 2:240/7 00000001", "\x01REPLY: 2:240/5 0000abcd"};
  post(answer);
  TestMessage linked;
  linked.Subject = "Anderes";
  // The link needs the real number of the second message, so that one must be posted first.
  linked.ReplyTo = numbers[1];
  post(linked);
  TestMessage same;
  same.Subject = "RE: Anderes";
  post(same);

  // The second message is passed as the last one read, which puts the border between inputs[1] and
  // inputs[2].
  const std::vector<ThreadInput> inputs = ReadThreadInputs(*base, numbers[1]);
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[0].MsgId, "2:240/5 0000abcd");
  EXPECT_EQ(inputs[1].Reply, "2:240/5 0000abcd");
  EXPECT_EQ(inputs[2].ReplyTo, numbers[1]);
  EXPECT_EQ(inputs[3].Subject, "RE: Anderes");
  EXPECT_FALSE(inputs[1].Unread);
  EXPECT_TRUE(inputs[2].Unread);
  const std::string n1 = std::to_string(numbers[0]), n2 = std::to_string(numbers[1]),
                    n3 = std::to_string(numbers[2]), n4 = std::to_string(numbers[3]);
  // The third message has a subject of its own and joins by its link alone; the fourth then finds
  // "Anderes" there. With the numbers 1 to 4 the text is "1(2(3(4)))".
  EXPECT_EQ(Render(BuildThreads(inputs)), n1 + "(" + n2 + "(" + n3 + "(" + n4 + ")))");
  base->CloseBase();
}

// The format's name becomes part of the test's name, so it must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(AllFormats, ThreadReading, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
