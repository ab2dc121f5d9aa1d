// The help of varnel-mb and its manual page: both come from the command
// table, so every subcommand, option and exit status shows in each.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "tools/mbcommandtable.h"
#include "tools/mbmanpage.h"
#include "tools/varnelmb.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

Result Tool(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const int status = RunVarnelMb(args, in, out, err);
  return {status, out.str(), err.str()};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An option as roff writes it: hyphens escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(MbHelp, EveryCommandHasItsHelpWithUsageAndOptions) {
  ASSERT_FALSE(Commands().empty());
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.Name);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"help", c.Name}, {c.Name, "--help"}, {c.Name, "x", "-h"}}) {
      const Result r = Tool(args);
      EXPECT_EQ(r.status, kExitOk);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out.rfind(std::string("Aufruf: varnel-mb ") + c.Usage + "\n", 0), 0u) << r.out;
      std::string joined = r.out;
      std::replace(joined.begin(), joined.end(), '\n', ' ');
      EXPECT_TRUE(Contains(joined, c.Summary));
      for (const auto* options : {&c.Valued, &c.Flags}) {
        for (const CommandOption& o : *options) {
          EXPECT_TRUE(Contains(r.out, "  " + o.Name + (o.Value.empty() ? "" : " " + o.Value)))
              << o.Name;
          EXPECT_TRUE(Contains(r.out, o.Text)) << o.Name;
        }
      }
    }
  }
  // The attribute names go with the command that sets them.
  EXPECT_TRUE(Contains(Tool({"help", "post"}).out, "receiptrequest"));
  EXPECT_FALSE(Contains(Tool({"help", "count"}).out, "receiptrequest"));
}

TEST(MbHelp, UsageNamesTheHelpAndWrongHelpCallsFail) {
  const Result usage = Tool({"help"});
  EXPECT_EQ(usage.status, kExitOk);
  EXPECT_TRUE(Contains(usage.out,
                       "Rückgabe: 0 Erfolg, 1 falscher Aufruf, 2 Area nicht geöffnet, "
                       "3 Fehler, 4 Prüfung mit Fehlern\n"));
  EXPECT_TRUE(Contains(usage.out, "varnel-mb help BEFEHL"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"help", "frobnicate"}, {"help", "list", "show"}}) {
    const Result r = Tool(args);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Contains(r.err, "varnel-mb: ")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Aufruf: varnel-mb BEFEHL"));
  }
  // After "--" a --help is an argument like any other.
  EXPECT_EQ(Tool({"personal", "X/irgendwo", "--", "--help"}).status, kExitNoBase);
}

TEST(MbHelp, TheManualPageListsCommandsOptionsAndExitStatuses) {
  std::ostringstream page;
  WriteManPage(page, "0.35");
  const std::string text = page.str();
  EXPECT_EQ(text.rfind(".TH VARNEL\\-MB 1 \"\" \"Varnel 0.35\"", 0), 0u);
  // ASCII only, other letters as groff escapes.
  EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return c & 0x80; }), 0);
  for (const char* section : {".SH NAME\nvarnel\\-mb \\- ", ".SH \\[u00DC]BERSICHT", ".SH BEFEHLE",
                              ".SH R\\[u00DC]CKGABEWERT", ".SH ATTRIBUTE", "l\\[u00F6]schen"}) {
    EXPECT_TRUE(Contains(text, section)) << section;
  }
  for (const Command& c : Commands()) {
    EXPECT_TRUE(Contains(text, ".TP\n.B " + Escaped(c.Name) + " ")) << c.Name;
    for (const auto* options : {&c.Valued, &c.Flags}) {
      for (const CommandOption& o : *options) {
        EXPECT_TRUE(Contains(text, ".TP\n.B " + Escaped(o.Name) + "\n") ||
                    Contains(text, ".TP\n.B " + Escaped(o.Name) + " \\fI"))
            << o.Name;
      }
    }
  }
  for (const ExitStatus& s : ExitStatuses()) {
    EXPECT_TRUE(Contains(text, ".TP\n.B " + std::to_string(s.Code) + "\n")) << s.Meaning;
  }
  // Every control line is one of the few requests the page uses: a text
  // line beginning with a dot or quote would be taken as a request.
  const std::set<std::string> requests = {"TH", "SH", "TP", "B",  "I",  "RI", "BR",
                                          "br", "RS", "RE", "PP", "IP", "nf", "fi"};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || (line[0] != '.' && line[0] != '\'')) continue;
    EXPECT_EQ(requests.count(line.substr(1, line.find(' ') - 1)), 1u) << line;
  }
}

}  // namespace
