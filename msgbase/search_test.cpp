// The search on areas of several formats and charsets: every field, the
// personal and status choices, the area choices, control lines left out,
// cancelling; and the personal choice agreeing with each format's own
// personal search.
#include "msgbase/search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/formattraits.h"

namespace {

// Throws for an unknown letter, so a mistyped one in a test ends it at once.
const FormatTraits& Format(char letter) {
  for (const FormatTraits& f : AllFormats()) {
    if (f.Letter == letter) return f;
  }
  throw std::logic_error("no such format");
}

// The test sources are UTF-8; this gives the bytes a message in the charset would hold.
std::string In(Charset charset, const std::string& utf8) { return EncodeText(charset, utf8).Bytes; }

// Four areas: *.MSG netmail in CP1252, Squish echomail in CP866 named by
// CHRS, JAM echomail in CP850 by the area's setting alone, Hudson in UTF-8.
class SearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: Add and SetLastRead take the index 0 to 3 in this order, while the areas
    // themselves are numbered 1 to 4.
    AddArea('F', SearchAreaKind::Netmail, {});
    AddArea('S', SearchAreaKind::Echomail, {});
    AddArea('J', SearchAreaKind::Echomail, {Charset::Cp850, false});
    AddArea('H', SearchAreaKind::Other, {});

    TestMessage n1;
    n1.Subject = In(Charset::Cp1252, "Treffen in Köln");
    // "Suchwort" stands in a control line and again in the text, so the search has to pass over
    // the first place and go on to the second.
    n1.Kludges = {"\x01MSGID: 2:240/5 00000001", "\x01PID: Suchwort 1.0"};
    // Neither a CHRS line here nor a setting of the area names CP1252, so this message tests the
    // default charset choice. Its sender and recipient are left to the defaults of TestMessage,
    // which the expected results count on.
    n1.Text = In(Charset::Cp1252, "Grüße aus Köln\rDas SUCHWORT am Ende\r");
    Add("n1", 0, n1);
    TestMessage n2;
    n2.From = "Erika Muster";
    n2.To = "Hans Meier";
    n2.Subject = "Re: Treffen";
    // "geheim" occurs only in this SEEN-BY line, so any hit for it would show that such lines are
    // searched.
    n2.Text = "Bis bald\rSEEN-BY: 240/5 geheim\r";
    Add("n2", 0, n2);
    // Makes n1 read and n2 unread. No pointer is set in the other areas, and their messages are
    // expected to count as unread.
    SetLastRead(0, numbers_["n1"]);

    TestMessage s1;
    s1.From = In(Charset::Cp866, "Иван");
    s1.To = "All";
    s1.Subject = In(Charset::Cp866, "Привет");
    s1.Kludges = {"\001CHRS: CP866 2"};
    s1.Text = In(Charset::Cp866, "Съешь же ещё\r");
    Add("s1", 1, s1);

    TestMessage j1;
    j1.From = In(Charset::Cp850, "Jürgen");
    j1.Subject = In(Charset::Cp850, "Grüße");
    j1.Text = "Hallo\r";
    // Shows that the personal choice keeps messages already received.
    j1.Attributes = {MsgAttribute::Received};
    Add("j1", 2, j1);

    TestMessage h1;
    h1.From = "Otto";
    h1.To = "All";
    h1.Kludges = {"\001CHRS: UTF-8 4"};
    h1.Text = "Straße ÄÖÜ\r";
    Add("h1", 3, h1);
  }

  void AddArea(char letter, SearchAreaKind kind, CharsetChoice charsets) {
    const std::string sub = dir.File(std::string(1, letter));
    std::filesystem::create_directory(sub);
    SearchAreaRef area;
    // Taken before the area is added, so the number is the index plus one.
    area.Number = static_cast<int32_t>(areas.size()) + 1;
    area.Name = std::string("Area ") + letter;
    area.AreaId = FreshAreaId(Format(letter), sub);
    area.Kind = kind;
    area.Charsets = charsets;
    areas.push_back(area);
  }

  // The ASSERT macros need a function returning void, and on failure they leave only this one, not
  // the test that called it.
  void Add(const std::string& label, size_t area, const TestMessage& m) {
    auto base = OpenArea(areas[area].AreaId);
    ASSERT_TRUE(base);
    ASSERT_EQ(Post(*base, m), 0);
    base->ReadHeader();
    numbers_[label] = base->GetMsgNumber();
    // The area number is part of the key because message numbers may repeat from one area to
    // another.
    labels_[{areas[area].Number, base->GetMsgNumber()}] = label;
    base->CloseBase();
  }

  void SetLastRead(size_t area, int32_t number) {
    auto base = OpenArea(areas[area].AreaId);
    // Slot 0 is the one SearchBase reads.
    base->PutLastRead(0, number);
    base->CloseBase();
  }

  // The labels of the messages found, in the order found.
  std::string Found(const SearchQuery& query, SearchScope scope = SearchScope::AllAreas,
                    int32_t active = 0) {
    std::string found;
    SearchCallbacks callbacks;
    callbacks.Hit = [&](const SearchAreaRef& area, TMsgBase&, const SearchHit& hit,
                        const std::string&) {
      // A blank goes before each label but the first, so n1 and n2 give "n1 n2", the form the
      // tests compare with.
      found += (found.empty() ? "" : " ") + labels_[{area.Number, hit.Number}];
      return true;
    };
    // The areas pass through ChooseSearchAreas, so a test with a scope checks both functions
    // together.
    SearchAreas(ChooseSearchAreas(areas, scope, active), query, callbacks);
    return found;
  }

  TestDir dir;
  std::vector<SearchAreaRef> areas;
  std::map<std::string, int32_t> numbers_;
  std::map<std::pair<int32_t, int32_t>, std::string> labels_;
};

SearchQuery Term(const std::string& term, SearchField field = SearchField::All) {
  SearchQuery q;
  q.Term = term;
  q.Field = field;
  return q;
}

TEST_F(SearchFixture, FindsTheTermInEachFieldInAnyCaseAndCharset) {
  struct Case {
    const char* term;
    SearchField field;
    const char* found;
  };
  // The table takes both ways through the matcher: ASCII terms such as "hans" are looked for in
  // the stored bytes, the others in decoded text. "grüße" has to be found in CP1252 in n1 and in
  // CP850 in j1, where ü is the byte FC in one and 81 in the other. An empty string for found
  // means that no message may match.
  const Case cases[] = {
      {"köln", SearchField::All, "n1"},
      {"KÖLN", SearchField::Subject, "n1"},
      {"aus köln", SearchField::Text, "n1"},
      {"köln", SearchField::From, ""},
      {"hans", SearchField::From, "n1"},
      {"HANS", SearchField::To, "n2"},
      {"hans", SearchField::All, "n1 n2"},
      {"treffen", SearchField::Subject, "n1 n2"},
      {"иван", SearchField::From, "s1"},
      {"СЪЕШЬ ЖЕ", SearchField::Text, "s1"},
      {"привет", SearchField::Text, ""},
      {"grüße", SearchField::All, "n1 j1"},
      {"JÜRGEN", SearchField::From, "j1"},
      {"straße äöü", SearchField::Text, "h1"},
      {"erika", SearchField::To, "n1 j1"},
      // Control and SEEN-BY lines are never searched: "Suchwort" of the PID
      // line is passed over for the one in the text.
      {"suchwort", SearchField::Text, "n1"},
      {"suchwort 1.0", SearchField::All, ""},
      {"msgid", SearchField::Text, ""},
      {"geheim", SearchField::All, ""},
      {"cp866", SearchField::All, ""},
      {"", SearchField::All, "n1 n2 s1 j1 h1"},
  };
  // The term is added to the message, as all cases fail on this same line.
  for (const Case& c : cases) EXPECT_EQ(Found(Term(c.term, c.field)), c.found) << c.term;
}

TEST_F(SearchFixture, PersonalStatusAndAreaChoices) {
  SearchQuery personal;
  personal.Personal = true;
  personal.Names = {"ERIKA MUSTER"};
  // Received mail counts too.
  EXPECT_EQ(Found(personal), "n1 j1");
  // n1 is at the pointer and so read, which leaves j1 alone.
  personal.Status = SearchStatus::Unread;
  EXPECT_EQ(Found(personal), "j1");
  personal.Status = SearchStatus::Read;
  EXPECT_EQ(Found(personal), "n1");
  // One equal name out of several is enough, and the case that matches is the second.
  personal.Names = {"Jemand", "Hans Meier"};
  personal.Status = SearchStatus::All;
  EXPECT_EQ(Found(personal), "n2");

  SearchQuery unread;
  unread.Status = SearchStatus::Unread;
  EXPECT_EQ(Found(unread), "n2 s1 j1 h1");

  EXPECT_EQ(Found(Term(""), SearchScope::Netmail), "n1 n2");
  // n1 has the word too, but lies in the netmail area.
  EXPECT_EQ(Found(Term("grüße"), SearchScope::Echomail), "j1");
  // The scope compares the area's number and not its index, so 2 is the Squish area. No area has
  // the number 9, which leaves nothing to search.
  EXPECT_EQ(Found(Term(""), SearchScope::ThisArea, 2), "s1");
  EXPECT_EQ(Found(Term(""), SearchScope::ThisArea, 9), "");
}

TEST_F(SearchFixture, HitsCarryTheirDecodedHeaderAndAreasAreAnnounced) {
  std::vector<SearchHit> hits;
  std::vector<std::string> announced;
  SearchCallbacks callbacks;
  callbacks.Area = [&](size_t i, size_t count, const SearchAreaRef& area) {
    announced.push_back(std::to_string(i) + "/" + std::to_string(count) + " " + area.Name);
  };
  callbacks.Hit = [&](const SearchAreaRef&, TMsgBase& base, const SearchHit& hit,
                      const std::string& text) {
    // During the callback the base must still stand on the message found, so that a caller can
    // read more from it.
    EXPECT_EQ(base.GetMsgNumber(), hit.Number);
    // The text is handed over whole, with the control lines that the search itself passes over.
    EXPECT_NE(text.find("CHRS"), std::string::npos);
    hits.push_back(hit);
    return true;
  };
  EXPECT_EQ(SearchAreas(areas, Term("съешь"), callbacks), 1u);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].From, "Иван");
  EXPECT_EQ(hits[0].Subject, "Привет");
  EXPECT_EQ(hits[0].To, "All");
  EXPECT_EQ(hits[0].Chrs, Charset::Cp866);
  EXPECT_EQ(hits[0].Date, "03-07-96");
  // All four areas are announced, with the index counted from 0, though only one holds a hit.
  EXPECT_EQ(announced,
            (std::vector<std::string>{"0/4 Area F", "1/4 Area S", "2/4 Area J", "3/4 Area H"}));
}

TEST_F(SearchFixture, CancelStopsTheSearchAndBadAreasAreReported) {
  std::atomic<bool> cancel = false;
  size_t areasSearched = 0;
  SearchCallbacks callbacks;
  callbacks.Area = [&](size_t, size_t, const SearchAreaRef&) { ++areasSearched; };
  callbacks.Hit = [&](const SearchAreaRef&, TMsgBase&, const SearchHit&, const std::string&) {
    // The callback returns true, so only the flag can stop the search. It is seen before the
    // second message of the first area, which leaves one hit and one area announced.
    cancel = true;
    return true;
  };
  EXPECT_EQ(SearchAreas(areas, Term(""), callbacks, &cancel), 1u);
  EXPECT_EQ(areasSearched, 1u);
  // Set before: nothing is searched.
  areasSearched = 0;
  // The flag is still set from the first search, so the loop ends before the first area is
  // announced.
  EXPECT_EQ(SearchAreas(areas, Term(""), callbacks, &cancel), 0u);
  EXPECT_EQ(areasSearched, 0u);

  std::vector<SearchAreaRef> bad = areas;
  // No format has this letter, so the area is reported as failed. The next one has a valid letter
  // but no base at its path, which gives code 2 and is passed over in silence.
  bad[0].AreaId = "X" + dir.Path();
  bad[1].AreaId = "S" + dir.File("fehlt/base");
  std::vector<std::string> failed;
  callbacks = {};
  callbacks.Failed = [&](const SearchAreaRef& area, uint16_t) { failed.push_back(area.Name); };
  // Searched without the cancel flag, which is still set. The hit in j1 shows that the search goes
  // on after both bad areas.
  EXPECT_EQ(SearchAreas(bad, Term("hallo"), callbacks), 1u);
  EXPECT_EQ(failed, std::vector<std::string>{"Area F"});
}

TEST(SearchFolding, LowerCasesTheLettersOfTheFidoNetCharsets) {
  // Takes in the letters whose small form is not found by the usual step: ẞ and Ÿ.
  EXPECT_EQ(Folded("ÄÖÜ Straße ẞ ÀÉÎ Ÿ"), "äöü straße ß àéî ÿ");
  EXPECT_EQ(Folded("ĄĆĘŁŃŚŹŻ ČŠŽ Ő"), "ąćęłńśźż čšž ő");
  EXPECT_EQ(Folded("ПРИВЕТ ЁЖ ЄІЇ Ґ"), "привет ёж єії ґ");
  EXPECT_EQ(Folded("ΑΒΓ Ω"), "αβγ ω");
  // No other letter becomes an ASCII one, and broken UTF-8 stays.
  EXPECT_EQ(Folded("İ K"), "İ k");
  // C3 asks for a continuation byte and "(" is none, so C3 is copied alone and "(" is read as a
  // character of its own.
  EXPECT_EQ(Folded("a\xC3(b"), "a\xC3(b");
}

class PersonalSearch : public ::testing::TestWithParam<FormatTraits> {};

TEST_P(PersonalSearch, FindsWhatTheFormatsPersonalSearchFindsAndReceivedMailToo) {
  TestDir dir;
  SearchAreaRef area;
  area.AreaId = FreshAreaId(GetParam(), dir.Path());
  auto base = OpenArea(area.AreaId);
  ASSERT_TRUE(base);
  std::vector<int32_t> numbers;
  // Two spellings of the name, another name, a received message and a part of the name, so that
  // letter case, the received mark and whole comparison are each tested.
  for (const auto& [to, received] :
       std::vector<std::pair<std::string, bool>>{{"Erika Muster", false},
                                                 {"erika muster", false},
                                                 {"Hans", false},
                                                 {"Erika Muster", true},
                                                 {"Erika", false}}) {
    TestMessage m;
    m.To = to;
    if (received) m.Attributes = {MsgAttribute::Received};
    ASSERT_EQ(Post(*base, m), 0);
    base->ReadHeader();
    numbers.push_back(base->GetMsgNumber());
  }
  // The format's own search gives the first two and leaves out the received message at index 3.
  const std::vector<int32_t> formats = PersonalNumbers(*base, "Erika Muster", "Erika Muster");
  EXPECT_EQ(formats, (std::vector<int32_t>{numbers[0], numbers[1]}));
  // Closed first, because SearchAreas opens the same area on a base object of its own.
  base->CloseBase();

  SearchQuery query;
  query.Personal = true;
  query.Names = {"Erika Muster"};
  std::vector<int32_t> found;
  SearchCallbacks callbacks;
  callbacks.Hit = [&](const SearchAreaRef&, TMsgBase&, const SearchHit& hit, const std::string&) {
    found.push_back(hit.Number);
    return true;
  };
  SearchAreas({area}, query, callbacks);
  // The term is empty, so the recipient alone decides. "Erika" is not found, as names are compared
  // whole.
  EXPECT_EQ(found, (std::vector<int32_t>{numbers[0], numbers[1], numbers[3]}));
}

// GoogleTest takes only letters, digits and underscores in these names, so the Name of a format
// must keep to them.
INSTANTIATE_TEST_SUITE_P(AllFormats, PersonalSearch, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
