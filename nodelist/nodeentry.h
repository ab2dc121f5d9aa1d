// One entry of a FidoNet nodelist or point list: a system with its address,
// status keyword and the text fields of its line. The texts are the bytes of
// the list (CP437 in practice), underscores already turned into blanks in
// the name, location and sysop fields; convert them at the edge
// (cp437.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/core/types.h"

// What the keyword of a line makes of the system. Node stands for the empty
// keyword of a plain node; Point for a point in either form of point list
// (a point whose line says Pvt, Hold or Down keeps that keyword).
enum class NodeStatus : uint8_t { Node, Zone, Region, Host, Hub, Pvt, Hold, Down, Point };

// "Node", "Zone", "Region", "Host", "Hub", "Pvt", "Hold", "Down", "Point".
const char* NodeStatusName(NodeStatus status);
// The status of a stored number, nothing for an unknown one.
std::optional<NodeStatus> NodeStatusFromNumber(uint8_t number);

struct NodeEntry {
  FidoAddress Address;
  NodeStatus Status = NodeStatus::Node;
  std::string System;
  std::string Location;
  std::string Sysop;
  std::string Phone;
  std::string Speed;
  std::string Flags;  // the rest of the line after the speed, commas kept

  // The flags one by one ("CM,XA,IBN" gives CM, XA, IBN; no flags give none).
  std::vector<std::string> FlagList() const;
  friend bool operator==(const NodeEntry&, const NodeEntry&) = default;
};

// The entry with its texts turned from CP437 into UTF-8, for display.
NodeEntry EntryInUtf8(const NodeEntry& entry);

// Sysop names as they are compared: underscores as blanks, blanks at both
// ends dropped, letters in one case (ASCII and the accented letters of
// CP437 that have both cases). Takes and gives CP437 bytes.
std::string FoldSysopName(std::string_view cp437);
// FoldSysopName(a) compared with FoldSysopName(b) (below 0, 0, above 0),
// without making either.
int CompareSysopNames(std::string_view a, std::string_view b);
