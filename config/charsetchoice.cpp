// The charset keys of both files, and what they mean for reading.
#include "config/charsetchoice.h"

namespace k = IniKeys;

std::string MainIni::Zeichensatz() const {
  return file_.ReadString(k::Optionen, k::Zeichensatz, std::string(CharsetName(kDefaultCharset)));
}
IniResult MainIni::SetZeichensatz(const std::string& name) {
  return file_.WriteString(k::Optionen, k::Zeichensatz, name);
}

AreaCharsetSetting AreaFile::CharsetSetting(int32_t n) const {
  const IniDocument doc = file_.Load();
  const std::string s = SectionName(n);
  return {doc.ReadString(s, k::Zeichensatz, ""), doc.ReadBool(s, k::ChrsIgnorieren, false)};
}

// A key at its default is not kept: areas without charset settings look
// as they always did.
IniResult AreaFile::WriteCharsetSetting(int32_t n, const AreaCharsetSetting& setting) {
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
  return CharsetByName(ini.Zeichensatz()).value_or(kDefaultCharset);
}

CharsetChoice AreaCharsetChoice(const MainIni& ini, const AreaFile& areas, int32_t n) {
  const AreaCharsetSetting setting = areas.CharsetSetting(n);
  CharsetChoice choice;
  choice.Default = CharsetByName(setting.Zeichensatz).value_or(ProgramCharset(ini));
  choice.IgnoreKludges = setting.ChrsIgnorieren;
  return choice;
}
