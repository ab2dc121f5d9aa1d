// Which charset a message is in: what its control lines say (CHRS, the
// older CHARSET and CODEPAGE), else the area's charset, else the
// program's, unless the area ignores what messages say.
#pragma once

#include <optional>
#include <string_view>

#include "msgbase/core/charset.h"

// An area's charset setting as the readers apply it.
struct CharsetChoice {
  // The area's charset, else the program's.
  Charset Default = kDefaultCharset;
  // The area ignores the charset lines of its messages.
  bool IgnoreKludges = false;
};

// The charset lines of one message, noted line by line.
class CharsetKludges {
 public:
  // Notes a control line (with or without its ^A): "CHRS: CP850 2",
  // "CHARSET: LATIN-1", "CODEPAGE: 866". Other lines change nothing; the
  // first line of each kind counts.
  void Take(std::string_view line);
  // The charset they name, when they name one this program knows: CHRS or
  // CHARSET (IBMPC with a CODEPAGE line: that code page), else CODEPAGE.
  std::optional<Charset> Named() const;
  // The charset of the message under the area's setting.
  Charset Resolve(const CharsetChoice& choice) const;

 private:
  bool chrsSeen_ = false;
  bool chrsIsIbmPc_ = false;
  std::optional<Charset> chrs_;
  bool codepageSeen_ = false;
  std::optional<Charset> codepage_;
};

// The charset of a whole text (bytes as stored, control lines among them):
// every line that starts with ^A is read for it.
Charset TextCharset(std::string_view text, const CharsetChoice& choice);
