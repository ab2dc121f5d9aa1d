// Reading a message's text with the rules of its charset, which its
// control lines settle before the text comes (every format gives them
// first), and finding that charset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/charsetkludge.h"
#include "msgbase/core/msgbase.h"

struct MessageLines {
  std::vector<std::string> Lines;  // the bytes as stored
  Charset Chrs = kDefaultCharset;  // what they are in
};

// The text of the current message (after ReadHeader): RewindText, then one
// line with NextTextLine(width) and more while TextEnded is false, at most
// maxLines. The charset starts as the area's and follows the charset lines
// as they are read.
MessageLines ReadMessageLines(TMsgBase& base, uint16_t width, const CharsetChoice& choice,
                              size_t maxLines);

// The charset of the current message from the control lines its header
// holds (JAM, Squish), without reading the text; else the area's.
Charset HeaderCharset(TMsgBase& base, const CharsetChoice& choice);

// The charset of the current message: from the control lines beside its
// header where the format keeps them there (JAM, Squish), else from those
// of its text.
Charset MessageCharset(TMsgBase& base, const CharsetChoice& choice);

// Every byte of the current message's text as NextTextChar gives it,
// control lines first.
std::string ReadWholeText(TMsgBase& base);
