/*
 * Finds messages by a folded term and hands them to callbacks while it walks the areas.
 * SearchAreas makes one MessageMatcher for the query, opens the areas in turn through
 * OpenSearchArea and lets SearchBase step through the messages of an open base. Matches tries the
 * status, the recipient and then the fields, so that reading the text and finding the charset wait
 * until a test needs them. An ASCII term is looked for in the stored bytes, while another term
 * needs the text decoded to UTF-8 and folded. The matcher reuses scratch buffers between calls, so
 * threads must not share one.
 */
#include "msgbase/search.h"

#include <algorithm>
#include <optional>

#include "msgbase/core/messagetext.h"
#include "msgbase/core/text.h"
#include "msgbase/factory.h"

namespace {

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Folding starts at the old end of out, so what is already there stays as it is.
void AppendFoldedAscii(std::string_view bytes, std::string* out) {
  const size_t at = out->size();
  out->append(bytes);
  for (size_t i = at; i < out->size(); ++i) (*out)[i] = LowerChar((*out)[i]);
}

// The lower-case letter of a code point (one to one, as the letters of
// the FidoNet charsets need it); others as they are.
char32_t LowerCodePoint(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c >= 0x100 && c <= 0x17F) {
    // İ would fold into an ASCII letter: it stays.
    if (c == 0x130) return c;
    // The small form of this letter lies back in Latin-1 and not beside it.
    if (c == 0x178) return 0xFF;
    // In this block a small letter follows its capital directly, but the parity of the capitals
    // changes on the way: 0x104 goes to 0x105, while 0x141 goes to 0x142. 0x138, 0x149 and 0x17F
    // (the long s) lie outside both ranges and stay.
    const bool evenUpper = c <= 0x137 || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenUpper && c % 2 == 0) return c + 1;
    if (oddUpper && c % 2 == 1) return c + 1;
    return c;
  }
  // 0x3A2 is a gap in the Greek capitals. The accented capitals below have distances of their own:
  // 0x388 + 37 is 0x3AD, and 0x38E + 63 is 0x3CD.
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) &&
      c % 2 == 0) {
    return c + 1;
  }
  // From 0x4C1 on the capitals are odd, because 0x4C0 stands alone before them and has its small
  // letter at the end of the run, 0x4CF.
  if (c >= 0x4C1 && c <= 0x4CE && c % 2 == 1) return c + 1;
  if (c == 0x4C0) return 0x4CF;
  // The capital takes three bytes in UTF-8 and the small letter two, so folded text can be shorter
  // than its source.
  if (c == 0x1E9E) return 0xDF;
  return c;
}

// The length of the UTF-8 sequence at s[at] and its code point; 0 when it
// is no valid sequence.
size_t DecodeAt(std::string_view s, size_t at, char32_t* cp) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(at);
  size_t length;
  char32_t value;
  // C0 and C1 could start only overlong forms, and leads above F4 would pass 0x10FFFF. They end in
  // the last branch, as does a continuation byte without a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of s is refused before its missing bytes are read.
  if (at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((b(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 96 starts with 3, and 3 << 6 | 0x16 gives 0xD6, the
    // letter Ö.
    value = (value << 6) | (b(at + i) & 0x3F);
  }
  *cp = value;
  return length;
}

// Whether a line of a text is a control line or a SEEN-BY line, which the
// search never looks into.
bool IsControlLine(std::string_view line) {
  return (!line.empty() && line.front() == '\x01') || line.substr(0, 7) == "SEEN-BY";
}

// The lines of a text a reader sees, each ending in CR; up to a zero
// byte, which ends every text.
void AppendVisibleLines(std::string_view text, std::string* out) {
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\r', at);
    if (end == std::string_view::npos) end = text.size();
    // Line feeds left over from CR LF are taken off first, or they would hide the \x01 or SEEN-BY
    // at the start of the line.
    std::string_view line = text.substr(at, end - at);
    while (!line.empty() && line.front() == '\n') line.remove_prefix(1);
    if (!IsControlLine(line)) {
      out->append(line);
      // The CR keeps neighbouring lines apart, so that the end of one and the start of the next do
      // not join into a match, even where a control line between them was dropped.
      out->push_back('\r');
    }
    at = end + 1;
  }
}

// The message's text and charset, each read once when first needed.
class LazyMessage {
 public:
  // Holds references only: base and choice must outlive the object, and the base must stay on the
  // same message while it is in use.
  LazyMessage(TMsgBase& base, const CharsetChoice& choice) : base_(base), choice_(choice) {}
  const std::string& Text() {
    if (!textRead_) {
      text_ = ReadWholeText(base_);
      textRead_ = true;
    }
    return text_;
  }
  Charset Chrs() {
    if (!chrs_) {
      if (choice_.IgnoreKludges) {
        chrs_ = choice_.Default;
      } else {
        // When the base gives no header kludges, the charset is looked for in the text itself,
        // which is then kept for a later call of Text.
        const std::string header = base_.GetHeaderKludges();
        chrs_ = TextCharset(header.empty() ? std::string_view(Text()) : header, choice_);
      }
    }
    return *chrs_;
  }

 private:
  TMsgBase& base_;
  const CharsetChoice& choice_;
  std::string text_;
  bool textRead_ = false;
  std::optional<Charset> chrs_;
};

}  // namespace

void AppendFolded(std::string_view utf8, std::string* out) {
  out->reserve(out->size() + utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    if (c < 0x80) {
      out->push_back(LowerChar(static_cast<char>(c)));
      ++at;
      continue;
    }
    char32_t cp;
    const size_t length = DecodeAt(utf8, at, &cp);
    // A byte that starts no valid sequence is copied alone and decoding goes on at the next one,
    // so the letters after it are still folded.
    if (length == 0) {
      out->push_back(static_cast<char>(c));
      ++at;
      continue;
    }
    const char32_t lower = LowerCodePoint(cp);
    if (lower == cp) {
      out->append(utf8.substr(at, length));
    } else {
      out->append(CodePointToUtf8(lower));
    }
    at += length;
  }
}

std::string Folded(std::string_view utf8) {
  std::string out;
  AppendFolded(utf8, &out);
  return out;
}

MessageMatcher::MessageMatcher(const SearchQuery& query) : query_(query) {
  term_ = Folded(query.Term);
  asciiTerm_ = IsAscii(term_);
  // For the term "abc" the table holds 2 for a and A, 1 for b and B, and 3 for all other bytes.
  // The last place of the term is left out because it would give a shift of 0 and FindTerm would
  // stand still. A letter that occurs twice keeps the later, smaller shift, so no match is jumped
  // over.
  shift_.fill(std::max<size_t>(term_.size(), 1));
  for (size_t i = 0; i + 1 < term_.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(term_[i]);
    shift_[c] = term_.size() - 1 - i;
    if (c >= 'a' && c <= 'z') shift_[c - 32] = term_.size() - 1 - i;
  }
  for (const std::string& name : query.Names) {
    const std::string folded = Folded(name);
    // An empty name would equal an empty recipient and make such messages personal.
    if (!folded.empty()) names_.push_back(folded);
  }
}

bool MessageMatcher::FieldMatches(std::string_view bytes, Charset charset) {
  if (term_.empty()) return true;
  folded_.clear();
  if (asciiTerm_ || IsAscii(bytes)) {
    // The ASCII letters of every charset are the same bytes, and no other
    // letter folds into one of them.
    if (!asciiTerm_) return false;
    AppendFoldedAscii(bytes, &folded_);
  } else {
    AppendFolded(DecodeText(charset, bytes), &folded_);
  }
  return folded_.find(term_) != std::string::npos;
}

bool MessageMatcher::TextMatches(std::string_view text, Charset charset) {
  if (term_.empty()) return true;
  folded_.clear();
  if (asciiTerm_) return AsciiTextMatches(text);
  {
    visible_.clear();
    AppendVisibleLines(text, &visible_);
    // A term that gets here has a letter beyond ASCII, so pure ASCII lines cannot hold it and need
    // no decoding.
    if (IsAscii(visible_)) return false;
    AppendFolded(DecodeText(charset, visible_), &folded_);
  }
  return folded_.find(term_) != std::string::npos;
}

size_t MessageMatcher::FindTerm(std::string_view text, size_t from) const {
  const size_t m = term_.size();
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // The window moves by the byte under its last place, whichever byte failed to match. With "abc"
  // in "xxabc" the first window ends in a, moves by 2 and matches at 2. A term longer than the
  // text never enters the loop.
  for (size_t at = from; at + m <= text.size(); at += shift_[byte(at + m - 1)]) {
    size_t j = m;
    while (j > 0 && LowerChar(text[at + j - 1]) == term_[j - 1]) --j;
    if (j == 0) return at;
  }
  return std::string_view::npos;
}

// The term looked for in the text as stored, ASCII letters in any case;
// each place found taken only when its line is no control or SEEN-BY line
// (a term holds no line end, so a place never spans two lines).
bool MessageMatcher::AsciiTextMatches(std::string_view text) {
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  size_t from = 0;
  for (;;) {
    const size_t pos = FindTerm(text, from);
    if (pos == std::string_view::npos) return false;
    // The nearest CR before the place found closes the previous line; without one the line starts
    // at 0.
    const size_t cr = text.rfind('\r', pos);
    size_t lineStart = cr == std::string_view::npos ? 0 : cr + 1;
    while (lineStart < text.size() && text[lineStart] == '\n') ++lineStart;
    const size_t lineEnd = std::min(text.find('\r', pos), text.size());
    if (!IsControlLine(text.substr(lineStart, lineEnd - lineStart))) return true;
    // Nothing in a control line counts, so the search goes on at its end and does not judge the
    // same line again.
    from = lineEnd;
  }
}

// The wanted names were folded in the constructor, so plain equality ignores letter case here.
// Without names no message is personal.
bool MessageMatcher::Personal(std::string_view to, Charset charset) {
  // Compared whole, as the formats' own personal search compares.
  const std::string name = Folded(IsAscii(to) ? std::string(to) : DecodeText(charset, to));
  for (const std::string& wanted : names_) {
    if (name == wanted) return true;
  }
  return false;
}

bool MessageMatcher::Matches(TMsgBase& base, const CharsetChoice& charsets, int32_t lastRead,
                             SearchHit* hit, std::string* text) {
  const int32_t number = base.GetMsgNumber();
  // With lastRead 5, message 5 counts as read and message 6 as unread.
  if (query_.Status == SearchStatus::Unread && number <= lastRead) return false;
  if (query_.Status == SearchStatus::Read && number > lastRead) return false;
  // One call after the other, in this order.
  const std::string from = base.GetFromName();
  const std::string to = base.GetToName();
  const std::string subject = base.GetSubject();
  LazyMessage message(base, charsets);
  auto chrs = [&] { return message.Chrs(); };
  // Personal does not use the charset of an ASCII recipient, so the default is passed and chrs(),
  // which may have to read the whole text, is not called.
  if (query_.Personal && !Personal(to, IsAscii(to) ? kDefaultCharset : chrs())) return false;
  auto field = [&](const std::string& bytes) {
    return FieldMatches(bytes, asciiTerm_ || IsAscii(bytes) ? kDefaultCharset : chrs());
  };
  bool matched = false;
  switch (query_.Field) {
    case SearchField::From:
      matched = field(from);
      break;
    case SearchField::To:
      matched = field(to);
      break;
    case SearchField::Subject:
      matched = field(subject);
      break;
    case SearchField::Text:
      matched = TextMatches(message.Text(), asciiTerm_ ? kDefaultCharset : chrs());
      break;
    case SearchField::All:
      // The text stands last because the tests stop at the first match, and a match in a header
      // field spares searching it.
      matched = field(from) || field(to) || field(subject) ||
                TextMatches(message.Text(), asciiTerm_ ? kDefaultCharset : chrs());
      break;
  }
  if (!matched) return false;
  // A match needs the charset even if the tests did without it, as the hit reports it. Without a
  // match, hit and text are left untouched.
  const Charset charset = chrs();
  hit->Number = number;
  hit->Display = base.GetDisplayNumber();
  hit->From = DecodeText(charset, from);
  hit->To = DecodeText(charset, to);
  hit->Subject = DecodeText(charset, subject);
  hit->Date = base.GetDateText();
  hit->Time = base.GetTimeText();
  hit->Chrs = charset;
  if (text != nullptr) *text = message.Text();
  return true;
}

std::vector<SearchAreaRef> ChooseSearchAreas(const std::vector<SearchAreaRef>& areas,
                                             SearchScope scope, int32_t activeNumber) {
  std::vector<SearchAreaRef> chosen;
  for (const SearchAreaRef& area : areas) {
    bool take = true;
    switch (scope) {
      case SearchScope::AllAreas:
        break;
      case SearchScope::Netmail:
        take = area.Kind == SearchAreaKind::Netmail;
        break;
      case SearchScope::Echomail:
        take = area.Kind == SearchAreaKind::Echomail;
        break;
      case SearchScope::ThisArea:
        take = area.Number == activeNumber;
        break;
    }
    // An area without an id is dropped in every scope, as it has no letter to choose a format by.
    if (take && !area.AreaId.empty()) chosen.push_back(area);
  }
  return chosen;
}

bool SearchBase(TMsgBase& base, const SearchAreaRef& area, MessageMatcher& matcher,
                const SearchCallbacks& callbacks, const std::atomic<bool>* cancel, size_t* found) {
  const int32_t lastRead = base.GetLastRead(0);
  SearchHit hit;
  std::string text;
  for (base.SeekFrom(1); base.Found(); base.SeekNext()) {
    // Relaxed order is enough, since the flag is the only thing read here and guards no other
    // data.
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    base.ReadHeader();
    if (!matcher.Matches(base, area.Charsets, lastRead, &hit, &text)) continue;
    // Counted before the callback runs, so a hit that stops the search is still in the number. The
    // same hit and text are filled again for later messages, so a callback must copy what it wants
    // to keep.
    ++*found;
    if (callbacks.Hit && !callbacks.Hit(area, base, hit, text)) return false;
  }
  return true;
}

std::unique_ptr<TMsgBase> OpenSearchArea(const SearchAreaRef& area, uint16_t* code) {
  *code = 0;
  // The first character of the id chooses the format. If it names none, null is returned with the
  // code still 0.
  std::unique_ptr<TMsgBase> base = area.AreaId.empty() ? nullptr : CreateMsgBase(area.AreaId[0]);
  if (!base) return nullptr;
  base->AssignPath(AreaIdLocation(area.AreaId));
  base->PutUserName(area.UserName);
  PutAreaAddress(*base, area.OwnAddress);
  if (!base->BaseExists()) {
    *code = 2;
    return nullptr;
  }
  *code = base->OpenBase();
  return *code == 0 ? std::move(base) : nullptr;
}

size_t SearchAreas(const std::vector<SearchAreaRef>& areas, const SearchQuery& query,
                   const SearchCallbacks& callbacks, const std::atomic<bool>* cancel) {
  MessageMatcher matcher(query);
  size_t found = 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) break;
    const SearchAreaRef& area = areas[i];
    // Called before the area is opened, so areas that fail to open are announced too.
    if (callbacks.Area) callbacks.Area(i, areas.size(), area);
    uint16_t code = 0;
    std::unique_ptr<TMsgBase> base = OpenSearchArea(area, &code);
    if (!base) {
      // A base that is not there yet holds nothing to find.
      if (code != 2 && callbacks.Failed) callbacks.Failed(area, code);
      continue;
    }
    const bool finished = SearchBase(*base, area, matcher, callbacks, cancel, &found);
    // The base is closed before the loop is left, also when a callback or the cancel flag stopped
    // the search.
    base->CloseBase();
    if (!finished) break;
  }
  return found;
}
