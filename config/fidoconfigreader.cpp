/*
 * Collects the areas of a fidoconfig and of the files it includes. FidoconfigReader takes one line
 * at a time: Line expands variables, passes over comments and blocks, settles conditionals and
 * hands what is left to the handler of its keyword. Variables, defaults, the comment character and
 * open conditionals belong to the reader, so they carry over into an included file and back, and
 * the order of lines matters. The first error stops the reading, and the caller then gets the
 * error text and no areas.
 */
#include "config/fidoconfigreader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

#include "config/importtext.h"
#include "msgbase/core/text.h"

namespace {

// The area keywords, lower case, with the kind of area they make and
// whether the netmail defaults apply (else the echo defaults).
struct AreaKeyword {
  const char* Name;
  int32_t Kind;
  bool Netmail;
};
constexpr std::array<AreaKeyword, 5> kAreaKeywords = {{
    {"netmailarea", kAreaKindNetmail, true},
    {"echoarea", kAreaKindEchomail, false},
    {"localarea", kAreaKindEchomail, false},
    {"badarea", kAreaKindReadOnly, false},
    {"dupearea", kAreaKindReadOnly, false},
}};

// Area options followed by one argument (lower case), which never starts
// with "-". -dupeCheck takes one only when it is off, move or del.
constexpr std::array<std::string_view, 10> kOptionsWithArgument = {
    "-p", "-$m", "-$s", "-g", "-lr", "-lw", "-dupehistory", "-uid", "-gid", "-perm"};
constexpr std::array<std::string_view, 3> kDupeCheckModes = {"off", "move", "del"};

// Lower case, because ParseOptions lowers a value before it looks here and keeps it in that form.
constexpr std::array<std::string_view, 4> kBaseTypes = {"squish", "jam", "msg", "passthrough"};

// Other keywords of a fidoconfig that no other configuration has.
constexpr std::array<std::string_view, 12> kOtherKeywords = {
    "echoareadefaults", "netmailareadefaults", "linkdefaults", "link",       "sysop",
    "inbound",          "protinbound",         "outbound",     "msgbasedir", "ouraka",
    "echotosslog",      "commentchar"};

// The keyword must already be in lower case. The result points into the constant table and stays
// valid.
const AreaKeyword* FindAreaKeyword(const std::string& keyword) {
  for (const AreaKeyword& k : kAreaKeywords) {
    if (keyword == k.Name) return &k;
  }
  return nullptr;
}

// What an area line or a defaults line says about the base.
struct AreaOptions {
  // An empty optional means "not given", which With needs to tell from a value that is given but
  // empty.
  std::optional<std::string> BaseType;  // one of kBaseTypes
  std::optional<std::string> Aka;       // as the area file keeps it
  std::optional<std::string> Description;
  bool Pass = false;

  // These options with every one given in own put over them.
  AreaOptions With(const AreaOptions& own) const {
    AreaOptions merged = *this;
    // Defaults of "-b squish -a 2:240/5" with an area's own "-b jam" give a Jam area that keeps
    // the address.
    if (own.BaseType) merged.BaseType = own.BaseType;
    if (own.Aka) merged.Aka = own.Aka;
    if (own.Description) merged.Description = own.Description;
    // There is no option that takes -pass back, so one in the defaults holds for an area whose own
    // line lacks it.
    merged.Pass = Pass || own.Pass;
    return merged;
  }
};

// The options among words[from..]; false with the error text.
bool ParseOptions(const std::vector<ConfigWord>& words, size_t from, AreaOptions* options,
                  std::string* error) {
  // from is 1 on a defaults line, and 3 on an area line, behind keyword, tag and path.
  for (size_t i = from; i < words.size(); ++i) {
    const ConfigWord& word = words[i];
    // A quoted word is no option even when it begins with "-", and neither is a single "-".
    if (word.Quoted || word.Text.size() < 2 || word.Text.front() != '-') continue;  // a link
    const std::string option = LowerAscii(word.Text);
    if (option.starts_with("-sbadd(") || option.starts_with("-sbign(")) {
      // The list in parentheses may stretch over several words. The scan goes on behind the
      // closing one, so that nothing inside is taken for an option of the area.
      const size_t close = ClosingParenthesis(words, i);
      if (close == std::string::npos) {
        *error = "Klammer nach " + word.Text + " nicht geschlossen";
        return false;
      }
      i = close;
      continue;
    }
    const bool hasNext = i + 1 < words.size();
    if (option == "-b" || option == "-a" || option == "-d") {
      if (!hasNext) {
        *error = "Option " + word.Text + " ohne Wert";
        return false;
      }
      // Steps onto the value, so the loop continues behind it and a value beginning with "-" is
      // not read as an option of its own.
      const std::string& value = words[++i].Text;
      if (option == "-b") {
        if (!KeywordIn(kBaseTypes, LowerAscii(value))) {
          *error = "unbekannter Base-Typ " + value + " (Squish, Jam, Msg oder Passthrough)";
          return false;
        }
        options->BaseType = LowerAscii(value);
      } else if (option == "-a") {
        std::string aka;
        if (!OwnAddressText(value, &aka)) {
          *error = "ungültige Adresse " + value + " nach " + word.Text;
          return false;
        }
        // Keeps the text OwnAddressText has put out, not the one in the file.
        options->Aka = aka;
      } else {
        options->Description = ConfigTextToUtf8(value);
      }
    } else if (option == "-pass") {
      options->Pass = true;
    } else if (option == "-dupecheck") {
      // Looks at the next word before taking it: "-dupeCheck move" uses up both words, while in
      // "-dupeCheck -pass" the second is left for the next round.
      if (hasNext && KeywordIn(kDupeCheckModes, LowerAscii(words[i + 1].Text))) ++i;
    } else if (KeywordIn(kOptionsWithArgument, option)) {
      // The argument is passed over unread; a word beginning with "-" is left to be read as the
      // next option.
      if (hasNext && !words[i + 1].Text.starts_with("-")) ++i;
    }
    // Any other option is a flag.
  }
  return true;
}

// The text without one pair of surrounding double quotes, blanks trimmed.
std::string Unquoted(std::string text) {
  text = TrimBlanks(text);
  // The length test keeps a single quote mark from counting as both ends. Blanks inside the quotes
  // stay, as trimming comes first.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

class FidoconfigReader {
 public:
  AreaImportResult Read(const std::string& path) {
    AreaImportResult result;
    // Returns before areas_ is handed over, so areas found ahead of the error are not passed on.
    if (!ReadFile(path, "")) {
      result.Error = error_;
      return result;
    }
    for (FoundArea& area : areas_) {
      // Done after all files are read, because an address line may come after the areas it serves.
      // An address from -a, on the area line or in the defaults, goes before it.
      if (area.Adresse.empty()) area.Adresse = firstAddress_;
    }
    result.Areas = std::move(areas_);
    return result;
  }

 private:
  // An open conditional: whether its lines are read, whether one of its
  // branches was taken, whether the lines around it are read.
  struct Condition {
    bool Active;
    bool Taken;
    bool Outer;
    // The opening keyword and its line, kept for the message when endif is missing.
    std::string Keyword;
    int Line;
  };

  // Looking at the innermost conditional is enough: one opened inside skipped lines has Outer
  // false, and none of its branches can become active.
  bool Active() const { return conditions_.empty() || conditions_.back().Active; }

  bool ReadFile(const std::string& path, const std::string& includedAt) {
    std::vector<std::string> lines;
    if (!chain_.Enter(path, includedAt, &lines, &error_)) return false;
    // Conditionals the including file has open at this point are not this file's to close, so only
    // those beyond this depth count as lacking an endif.
    const size_t outerConditions = conditions_.size();
    // Loses no block of an including file, since Line does not get as far as an include while a
    // block is open.
    block_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!Line(path, static_cast<int>(i + 1), lines[i])) return false;
    }
    // Checked at the end of every file, so a block cannot run on from an included file into the
    // one around it.
    if (!block_.empty()) {
      return Fail(path, blockLine_, "Block " + block_ + " begin ohne " + block_ + " end");
    }
    if (conditions_.size() > outerConditions) {
      return Fail(path, conditions_.back().Line, conditions_.back().Keyword + " ohne endif");
    }
    chain_.Leave();
    return true;
  }

  // The false goes up through all nested ReadFile calls and ends the whole reading, so error_
  // keeps the place in the innermost file.
  bool Fail(const std::string& path, int line, const std::string& text) {
    error_ = LineError(path, line, text);
    return false;
  }

  bool Line(const std::string& path, int number, const std::string& raw) {
    // Comes before the keyword is taken, so a variable may also supply the keyword.
    const std::string line = Expand(raw);
    const std::string keyword = LowerAscii(PlainWord(line, 0));
    if (keyword.empty() || keyword.front() == commentChar_) return true;
    // Tested ahead of the conditionals, so an if or endif inside a block is passed over with the
    // rest of it. Blocks do not nest: after "link begin" only "link end" closes, and another
    // "begin" in between is ignored.
    if (!block_.empty()) {
      if (keyword == block_ && LowerAscii(PlainWord(line, 1)) == "end") block_.clear();
      return true;
    }
    // Tested before Active, because skipped lines may hold an if and endif of their own. Were
    // these missed, the inner endif would close the outer conditional.
    if (IsConditional(keyword)) return Conditional(path, number, keyword, line);
    if (!Active()) return true;
    const AreaKeyword* area = FindAreaKeyword(keyword);
    // An echo tag may be "begin"; no area keyword opens a block.
    if (area == nullptr && LowerAscii(PlainWord(line, 1)) == "begin") {
      block_ = keyword;
      blockLine_ = number;
      return true;
    }
    const bool known = area != nullptr || keyword == "include" || keyword == "set" ||
                       keyword == "commentchar" || keyword == "address" ||
                       keyword == "echoareadefaults" || keyword == "netmailareadefaults";
    // Left before the line is split, so quoting that SplitConfigWords would refuse does not stop
    // the import on a line it has no use for.
    if (!known) return true;

    std::vector<ConfigWord> words;
    std::string error;
    // Takes the line unsplit, because the value is everything behind the "=", blanks included.
    if (keyword == "set") return Set(path, number, line);
    if (!SplitConfigWords(line, commentChar_, &words, &error)) return Fail(path, number, error);
    if (area != nullptr) return Area(path, number, *area, words);
    if (keyword == "include") return Include(path, number, words);
    if (keyword == "commentchar") {
      // Only the first character counts. It holds from the next line on, and stays in force when
      // an included file that sets it has ended.
      if (words.size() > 1 && !words[1].Text.empty()) commentChar_ = words[1].Text.front();
      return true;
    }
    if (keyword == "address") return Address(path, number, words);
    return Defaults(path, number, keyword == "netmailareadefaults", words);
  }

  // [NAME] replaced by a set variable or the environment variable NAME.
  std::string Expand(const std::string& line) const {
    std::string out;
    size_t i = 0;
    // With dir set to /fido, "[dir]/areas" has its brackets at 0 and 4: out becomes "/fido", i
    // becomes 5, and the "/areas" left over is added at the end.
    while (i < line.size()) {
      const size_t open = line.find('[', i);
      const size_t close = open == std::string::npos ? open : line.find(']', open + 1);
      if (close == std::string::npos) break;
      out += line.substr(i, open - i);
      const std::string name = line.substr(open + 1, close - open - 1);
      if (std::optional<std::string> value = Variable(name)) {
        out += *value;
      } else {
        // An unknown name stays as written, brackets included. Inserted values are not expanded
        // again, as the search goes on behind the closing bracket.
        out += line.substr(open, close - open + 1);
      }
      i = close + 1;
    }
    return out + line.substr(std::min(i, line.size()));
  }

  std::optional<std::string> Variable(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    // A set variable goes before the environment. Its name is compared without letter case, while
    // getenv is asked for the name as written.
    if (auto it = variables_.find(LowerAscii(name)); it != variables_.end()) return it->second;
    // A name such as `command` would be run by the tosser; here it is only a name.
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
  }

  bool Set(const std::string& path, int number, const std::string& line) {
    std::string rest = line.substr(line.find_first_not_of(" \t"));
    // With nothing behind the keyword the search gives npos, which min cuts to the length; rest is
    // then empty and the missing name is reported.
    rest = rest.substr(std::min(rest.size(), rest.find_first_of(" \t")));
    const size_t equals = rest.find('=');
    // Without a "=" this takes the whole rest, so "set debug" defines debug with an empty value,
    // and ifdef finds it. Only the first "=" divides: "set a=b=c" gives a the value "b=c".
    const std::string name = Unquoted(rest.substr(0, equals));
    if (name.empty()) return Fail(path, number, "set ohne Namen");
    variables_[LowerAscii(name)] =
        equals == std::string::npos ? std::string() : Unquoted(rest.substr(equals + 1));
    return true;
  }

  static bool IsConditional(const std::string& keyword) {
    return keyword == "if" || keyword == "ifdef" || keyword == "ifndef" || keyword == "elseif" ||
           keyword == "else" || keyword == "endif";
  }

  bool Conditional(const std::string& path, int number, const std::string& keyword,
                   const std::string& line) {
    const std::string argument =
        TrimBlanks(std::string_view(line).substr(line.find_first_not_of(" \t") + keyword.size()));
    if (keyword == "endif" || keyword == "else" || keyword == "elseif") {
      if (conditions_.empty()) return Fail(path, number, keyword + " ohne if");
    }
    if (keyword == "endif") {
      conditions_.pop_back();
      return true;
    }
    if (keyword == "else") {
      Condition& c = conditions_.back();
      // Read from the Taken of the branches before it; setting Taken first would keep the else
      // branch from ever being read.
      c.Active = c.Outer && !c.Taken;
      c.Taken = true;
      return true;
    }
    // For elseif the lines around the whole conditional count. Active() would answer for the
    // branch that is just ending.
    const bool outer = keyword == "elseif" ? conditions_.back().Outer : Active();
    bool holds = false;
    // Inside skipped lines the condition is not looked at, so a form Compare does not know is no
    // error there.
    if (outer) {
      if (keyword == "ifdef" || keyword == "ifndef") {
        if (argument.empty()) return Fail(path, number, keyword + " ohne Namen");
        holds = Variable(argument).has_value() == (keyword == "ifdef");
      } else if (!Compare(argument, &holds)) {
        return Fail(path, number, "unbekannte Bedingung: " + argument);
      }
    }
    if (keyword == "elseif") {
      Condition& c = conditions_.back();
      // Only the first branch that holds is read: after a false if, two elseif that both hold give
      // true for the first, which sets Taken, and false for the second.
      c.Active = outer && !c.Taken && holds;
      c.Taken = c.Taken || holds;
    } else {
      conditions_.push_back({outer && holds, holds, outer, keyword, number});
    }
    return true;
  }

  // "A == B" or "A != B", quotes around A and B left out, letter case aside.
  static bool Compare(const std::string& expression, bool* holds) {
    for (const char* op : {"==", "!="}) {
      const size_t at = expression.find(op);
      if (at == std::string::npos) continue;
      // Variables are already replaced here. For "a != A" both sides are equal, and as the
      // operator begins with "!" the condition does not hold.
      const bool equal =
          EqualsNoCase(Unquoted(expression.substr(0, at)), Unquoted(expression.substr(at + 2)));
      *holds = equal == (op[0] == '=');
      return true;
    }
    return false;
  }

  bool Include(const std::string& path, int number, const std::vector<ConfigWord>& words) {
    if (words.size() < 2) return Fail(path, number, "include ohne Dateinamen");
    // Runs on the same reader, so what the included file sets stays set for the lines after the
    // include.
    return ReadFile(IncludedPath(path, words[1].Text), LinePlace(path, number));
  }

  bool Address(const std::string& path, int number, const std::vector<ConfigWord>& words) {
    if (words.size() < 2) return Fail(path, number, "address ohne Adresse");
    std::string address;
    if (!OwnAddressText(words[1].Text, &address)) {
      return Fail(path, number, "ungültige Adresse " + words[1].Text);
    }
    // Later addresses are checked too, but only the first becomes the address of areas without
    // one.
    if (firstAddress_.empty()) firstAddress_ = address;
    return true;
  }

  bool Defaults(const std::string& path, int number, bool netmail,
                const std::vector<ConfigWord>& words) {
    // Starts empty and replaces the earlier defaults of its kind as a whole, so options of several
    // defaults lines do not add up. "off" leaves it empty and thereby clears them.
    AreaOptions options;
    const bool off = words.size() > 1 && LowerAscii(words[1].Text) == "off";
    std::string error;
    if (!off && !ParseOptions(words, 1, &options, &error)) return Fail(path, number, error);
    (netmail ? netmailDefaults_ : echoDefaults_) = options;
    return true;
  }

  bool Area(const std::string& path, int number, const AreaKeyword& keyword,
            const std::vector<ConfigWord>& words) {
    const std::string& written = words[0].Text;
    if (words.size() < 2) return Fail(path, number, written + " ohne Area-Namen");
    // In "echoarea TAG -b jam" the path is missing, and "-b" must not be taken for it. A quoted
    // path may begin with "-".
    if (words.size() < 3 || (!words[2].Quoted && words[2].Text.starts_with("-"))) {
      return Fail(path, number, written + " " + words[1].Text + " ohne Pfad");
    }
    AreaOptions own;
    std::string error;
    if (!ParseOptions(words, 3, &own, &error)) return Fail(path, number, error);
    // Uses the defaults as they stand at this line; a later defaults line does not change areas
    // already read.
    const AreaOptions options = (keyword.Netmail ? netmailDefaults_ : echoDefaults_).With(own);

    FoundArea area;
    area.Tag = words[1].Text;
    area.Kind = keyword.Kind;
    area.PathFile = words[2].Text;
    area.Description = options.Description.value_or("");
    area.Adresse = options.Aka.value_or("");
    area.Where = LinePlace(path, number);
    const std::string type = options.BaseType.value_or("msg");
    // An area without a base can be given by -pass, by the base type or by the word in place of
    // the path. It stays in the list, with the reason in Skipped.
    if (options.Pass || type == "passthrough" || LowerAscii(area.PathFile) == "passthrough") {
      area.BaseType = "Passthrough";
      area.Skipped = "Passthrough-Area (ohne Message-Base)";
    } else {
      area.BaseType = type == "squish" ? "Squish" : type == "jam" ? "Jam" : "*.MSG";
    }
    areas_.push_back(std::move(area));
    return true;
  }

  std::vector<FoundArea> areas_;
  std::string error_;
  std::string firstAddress_;
  AreaOptions echoDefaults_, netmailDefaults_;
  std::map<std::string, std::string> variables_;  // by lower-case name
  // The innermost is last; shared by all files of one reading.
  std::vector<Condition> conditions_;
  std::string block_;  // keyword of the open block, "" when none
  int blockLine_ = 0;
  char commentChar_ = '#';
  IncludeChain chain_;
};

}  // namespace

// A new reader for each call, because Read moves its areas out and leaves the rest of its state
// behind.
AreaImportResult ReadFidoconfig(const std::string& path) { return FidoconfigReader().Read(path); }

// The keyword has to come in lower case, as the area table is compared letter by letter.
bool IsFidoconfigKeyword(const std::string& keyword) {
  return FindAreaKeyword(keyword) != nullptr || KeywordIn(kOtherKeywords, keyword);
}
