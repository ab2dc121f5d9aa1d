/*
 * Settles the charsets a command works with and encodes its texts. CommandCharsets starts from the
 * profile and lets --charset replace the default; EncodeAll then converts, gathering the unfit
 * characters of all texts before it fails.
 */
#include "tools/mbcharset.h"

#include "config/charsetchoice.h"

bool CommandCharsets(CommandContext& c, CharsetChoice* choice) {
  return CommandCharsets(c, c.Args.Positional.at(0), choice);
}

bool CommandCharsets(CommandContext& c, const std::string& areaId, CharsetChoice* choice) {
  const ProfileLocation profile = CommandProfile(c);
  const MainIni ini = MainIni::InDirectory(profile.Dir);
  // Area numbers count from 1; 0 means that no area of the profile names this base.
  const int32_t n = ProfileAreaNumber(c, areaId);
  *choice = n > 0 ? AreaCharsetChoice(ini, AreaFile::InDirectory(profile.Dir), n)
                  : CharsetChoice{ProgramCharset(ini), false};
  if (!c.Args.Has("--charset")) return true;
  const std::optional<Charset> named = CharsetByName(c.Args.Get("--charset"));
  if (!named) {
    std::string names;
    for (Charset charset : AllCharsets()) {
      names += (names.empty() ? "" : ", ") + std::string(CharsetName(charset));
    }
    ReportError(c.Err, "Unbekannter Zeichensatz: " + c.Args.Get("--charset") + " (" + names + ")");
    return false;
  }
  // Only Default is replaced; the rest of the choice stays as the profile gave it.
  choice->Default = *named;
  return true;
}

bool EncodeAll(CommandContext& c, Charset charset, const std::vector<std::string>& utf8,
               std::vector<std::string>* bytes) {
  bytes->clear();
  std::u32string unfit;
  for (const std::string& text : utf8) {
    // Filled in step with utf8, so bytes[i] belongs to utf8[i].
    bytes->push_back(EncodeText(charset, text).Bytes);
    CollectUnfit(charset, text, &unfit);
  }
  if (unfit.empty()) return true;
  std::string listed;
  for (char32_t ch : unfit) listed += (listed.empty() ? "" : " ") + CodePointToUtf8(ch);
  ReportError(c.Err, "Diese Zeichen passen nicht in den Zeichensatz " +
                         std::string(CharsetName(charset)) + ": " + listed);
  return false;
}
