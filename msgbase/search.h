// The search through messages: a term (any letter case) in the sender, the
// recipient, the subject or the text of messages, or in all of them,
// matched against what the message says in its charset (never against its
// control and SEEN-BY lines); optionally only messages to the user, only
// unread or only read ones (by the last-read pointer), in the areas chosen.
// Each area is searched on a base object of its own, so a search may run
// on any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/core/charsetkludge.h"
#include "msgbase/core/msgbase.h"

// The items of the search dialog's groups, in their order.
enum class SearchField { From, To, Subject, Text, All };
enum class SearchStatus { All, Unread, Read };
enum class SearchScope { AllAreas, Netmail, Echomail, ThisArea };

struct SearchQuery {
  std::string Term;  // UTF-8; empty matches every message
  SearchField Field = SearchField::All;
  // Only messages whose recipient is one of these names (UTF-8, any
  // letter case), received ones among them.
  bool Personal = false;
  std::vector<std::string> Names;
  SearchStatus Status = SearchStatus::All;
};

// A message found, its header decoded.
struct SearchHit {
  int32_t Number = 0;
  int32_t Display = 0;
  std::string From, To, Subject;  // UTF-8
  std::string Date, Time;         // as the format gives them
  Charset Chrs = kDefaultCharset;
};

// A query made ready for many messages.
class MessageMatcher {
 public:
  explicit MessageMatcher(const SearchQuery& query);
  // Whether the current message (after ReadHeader) matches; lastRead is
  // the area's pointer. On a match *hit holds its header and *text (when
  // given) its whole text as stored.
  bool Matches(TMsgBase& base, const CharsetChoice& charsets, int32_t lastRead, SearchHit* hit,
               std::string* text = nullptr);

 private:
  bool FieldMatches(std::string_view bytes, Charset charset);
  bool TextMatches(std::string_view text, Charset charset);
  bool AsciiTextMatches(std::string_view text);
  bool Personal(std::string_view to, Charset charset);

  SearchQuery query_;
  std::string term_;  // folded
  // Horspool's shifts for the folded term over a text as stored, ASCII
  // letters in any case.
  std::array<size_t, 256> shift_{};
  size_t FindTerm(std::string_view text, size_t from) const;
  bool asciiTerm_ = true;
  std::vector<std::string> names_;  // folded
  std::string folded_;              // scratch
  std::string visible_;             // scratch
};

// An area to search.
enum class SearchAreaKind { Other, Netmail, Echomail };
struct SearchAreaRef {
  int32_t Number = 0;  // in the area file
  std::string Name;    // UTF-8
  std::string AreaId;  // as stored in Full
  SearchAreaKind Kind = SearchAreaKind::Other;
  CharsetChoice Charsets;
  std::string OwnAddress;  // the area's own address (*.MSG takes its zone)
  std::string UserName;    // for formats that keep last-read pointers by name
};

// A base object of its own on the area, opened; null when the letter
// names no format (*code 0), the base is not there (*code 2) or does not
// open (*code its result).
std::unique_ptr<TMsgBase> OpenSearchArea(const SearchAreaRef& area, uint16_t* code);

// The areas the scope takes, in their order; activeNumber is the area the
// main window shows.
std::vector<SearchAreaRef> ChooseSearchAreas(const std::vector<SearchAreaRef>& areas,
                                             SearchScope scope, int32_t activeNumber);

// What a search tells while it runs. Each may be left empty.
struct SearchCallbacks {
  // Area i of count is searched now.
  std::function<void(size_t index, size_t count, const SearchAreaRef&)> Area;
  // A message was found; the base stands on it, header read. False stops
  // the search.
  std::function<bool(const SearchAreaRef&, TMsgBase&, const SearchHit&, const std::string& text)>
      Hit;
  // An area whose base could not be opened, with the code.
  std::function<void(const SearchAreaRef&, uint16_t code)> Failed;
};

// Searches the areas one after the other, each on a base object of its
// own; stops soon after cancel is set. The number of messages found.
size_t SearchAreas(const std::vector<SearchAreaRef>& areas, const SearchQuery& query,
                   const SearchCallbacks& callbacks, const std::atomic<bool>* cancel = nullptr);

// Searches one open base; the same otherwise. False when stopped.
bool SearchBase(TMsgBase& base, const SearchAreaRef& area, MessageMatcher& matcher,
                const SearchCallbacks& callbacks, const std::atomic<bool>* cancel, size_t* found);

// UTF-8 with letters in lower case (ASCII, Latin, Greek and Cyrillic
// letters), appended to out; what is no valid UTF-8 stays as it is.
void AppendFolded(std::string_view utf8, std::string* out);
std::string Folded(std::string_view utf8);
