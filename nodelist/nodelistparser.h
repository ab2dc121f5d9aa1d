// Reading the published text form of FidoNet nodelists and point lists.
//
// A line is "keyword,number,system,location,sysop,phone,speed,flags...";
// the keyword is Zone, Region, Host, Hub, Pvt, Hold, Down, Point or empty
// (a plain node), blanks in texts are written as underscores, ";" begins a
// comment, lines end in CR LF or LF and a 0x1A byte ends the text. Zone
// lines set zone and net (net = zone number), Region and Host lines the
// net; the other keywords are nodes of the current net. Points come in two
// forms: "Boss,zone:net/node" followed by point lines with the empty
// keyword (or Pvt, Hold, Down, Point), or "Point,n,..." lines below their
// node in a nodelist. A damaged line (too few fields, an unknown keyword, a
// number that is not one of 1..65535, a node before its zone or net, a point
// before any node or boss, a text longer than 65535 bytes) is skipped and
// counted; nothing is fatal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/nodeentry.h"

class NodelistParser {
 public:
  // Starts a new file: zone, net and boss are unknown again, and the text
  // continues after a 0x1A of the previous file.
  void StartFile();
  // Any piece of the text; lines may span pieces.
  void Feed(std::string_view bytes);
  // Ends the file: a last line without line end counts too.
  void FinishFile();

  // The entries in the order of their lines.
  std::vector<NodeEntry>& Entries() { return entries_; }
  uint32_t DamagedLines() const { return damaged_; }

 private:
  void Line(std::string_view line);
  bool Entry(std::string_view line);
  bool Boss(const std::vector<std::string_view>& fields);

  std::vector<NodeEntry> entries_;
  uint32_t damaged_ = 0;
  std::string pending_;    // a line not yet ended
  bool overlong_ = false;  // skipping the rest of a line too long to be sound
  bool ended_ = false;     // 0x1A seen
  uint16_t zone_ = 0;
  uint16_t net_ = 0;
  bool inBoss_ = false;     // after a Boss line: plain lines are its points
  bool hasParent_ = false;  // parent_ is the node that points belong to
  FidoAddress parent_;
};

// The date in the first line of a nodelist (";A ... Friday, December 18,
// 2026 -- Day number 352 : 12345"): the English month name, the day and the
// four-digit year after it. False when the line holds no valid date.
bool ParseNodelistDate(std::string_view firstLine, int* year, int* month, int* day);
