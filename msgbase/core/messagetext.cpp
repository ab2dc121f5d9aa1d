/*
 * Reads the current message's text as wrapped lines or one string and settles its charset from the
 * control lines, moving the base's single text cursor as it goes.
 */
#include "msgbase/core/messagetext.h"

MessageLines ReadMessageLines(TMsgBase& base, uint16_t width, const CharsetChoice& choice,
                              size_t maxLines) {
  MessageLines text;
  CharsetKludges kludges;
  text.Chrs = choice.Default;
  base.PutTextCharset(text.Chrs);
  base.RewindText();
  // The test comes last, so even an empty text or a maxLines of 0 gives one line.
  do {
    text.Lines.push_back(base.NextTextLine(width));
    const std::string& line = text.Lines.back();
    if (!line.empty() && line.front() == '\x01') {
      kludges.Take(line);
      text.Chrs = kludges.Resolve(choice);
      base.PutTextCharset(text.Chrs);
    }
  } while (!base.TextEnded() && text.Lines.size() < maxLines);
  return text;
}

Charset HeaderCharset(TMsgBase& base, const CharsetChoice& choice) {
  if (choice.IgnoreKludges) return choice.Default;
  return TextCharset(base.GetHeaderKludges(), choice);
}

Charset MessageCharset(TMsgBase& base, const CharsetChoice& choice) {
  if (choice.IgnoreKludges) return choice.Default;
  const std::string header = base.GetHeaderKludges();
  // Without header lines the whole text is read and left at its end, so RewindText is needed
  // before lines are read.
  return TextCharset(header.empty() ? ReadWholeText(base) : header, choice);
}

std::string ReadWholeText(TMsgBase& base) {
  base.RewindText();
  std::string text;
  base.ReadWholeText(&text);
  return text;
}
