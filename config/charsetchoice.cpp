// The charset keys of both files, and what they mean for reading.
#include "config/charsetchoice.h"

namespace k = IniKeys;

// Keeps the charset keys of the program and of each area as plain text and turns them into the
// charset and kludge handling a reader applies. Names are resolved only when a choice is built, so
// an unknown one can stand in the file and falls back at that point. SettingIn reads an area's two
// keys and WriteCharsetSetting changes them; ChoiceOf joins them with the program's charset, which
// ProgramCharset has to resolve first.
std::string MainIni::Zeichensatz() const {
  return file_.ReadString(k::Optionen, k::Zeichensatz, std::string(CharsetName(kDefaultCharset)));
}
IniResult MainIni::SetZeichensatz(const std::string& name) {
  return file_.WriteString(k::Optionen, k::Zeichensatz, name);
}

namespace {

AreaCharsetSetting SettingIn(const IniDocument& doc, const std::string& section) {
  return {doc.ReadString(section, k::Zeichensatz, ""),
          doc.ReadBool(section, k::ChrsIgnorieren, false)};
}

CharsetChoice ChoiceOf(Charset program, const AreaCharsetSetting& setting) {
  CharsetChoice choice;
  // An unknown name yields no value and lets program stand in: "MAC" under a CP850 program gives
  // CP850.
  choice.Default = CharsetByName(setting.Zeichensatz).value_or(program);
  choice.IgnoreKludges = setting.ChrsIgnorieren;
  return choice;
}

}  // namespace

AreaCharsetSetting AreaFile::CharsetSetting(int32_t n) const {
  return SettingIn(file_.Load(), SectionName(n));
}

std::vector<AreaCharsetSetting> AreaFile::CharsetSettings(int32_t count) const {
  // Loaded once, so the settings of all areas come from the same state of the file.
  const IniDocument doc = file_.Load();
  std::vector<AreaCharsetSetting> settings;
  for (int32_t n = 1; n <= count; ++n) settings.push_back(SettingIn(doc, SectionName(n)));
  return settings;
}

// A key at its default is not kept: areas without charset settings look
// as they always did.
IniResult AreaFile::WriteCharsetSetting(int32_t n, const AreaCharsetSetting& setting) {
  // An unchanged setting returns here without an update of the file.
  if (CharsetSetting(n) == setting) return IniResult();
  return file_.Update([&](IniDocument& doc) {
    const std::string s = SectionName(n);
    if (setting.Zeichensatz.empty()) {
      doc.DeleteKey(s, k::Zeichensatz);
    } else {
      doc.WriteString(s, k::Zeichensatz, setting.Zeichensatz);
    }
    if (setting.ChrsIgnorieren) {
      doc.WriteBool(s, k::ChrsIgnorieren, true);
    } else {
      doc.DeleteKey(s, k::ChrsIgnorieren);
    }
  });
}

Charset ProgramCharset(const MainIni& ini) {
  // A second fallback, for a key that is present but names no known charset.
  return CharsetByName(ini.Zeichensatz()).value_or(kDefaultCharset);
}

CharsetChoice AreaCharsetChoice(const MainIni& ini, const AreaFile& areas, int32_t n) {
  return ChoiceOf(ProgramCharset(ini), areas.CharsetSetting(n));
}

std::vector<CharsetChoice> AreaCharsetChoices(const MainIni& ini, const AreaFile& areas,
                                              int32_t count) {
  const Charset program = ProgramCharset(ini);
  std::vector<CharsetChoice> choices;
  for (const AreaCharsetSetting& setting : areas.CharsetSettings(count)) {
    choices.push_back(ChoiceOf(program, setting));
  }
  return choices;
}
