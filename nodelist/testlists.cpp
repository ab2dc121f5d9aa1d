/*
 * Builds nodelist and point list text from plain counters, so the same arguments give the same
 * text. Both lists take their addresses from GeneratedNodeAddress, the point list by way of
 * GeneratedPointAddress, so the two stay in step when they are made with the same node count. A
 * test can therefore work out the address of entry i or j without parsing the text.
 * SetFileTimeForTest stands apart and changes only the timestamps of an existing file.
 */
#include "nodelist/testlists.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int kNodesPerNet = 50;
constexpr int kNetsPerRegion = 10;
constexpr int kPointsPerBoss = 20;
const char* const kKeywords[] = {"", "", "", "Pvt", "", "Hold", "", "Down", "", ""};

std::string Number(int n) { return std::to_string(n); }

}  // namespace

// Fills nets of 50 nodes from net 100 on, numbering the nodes 1 to 50 in each: i = 537 gives net
// 110 and node 38.
FidoAddress GeneratedNodeAddress(int i) {
  const int net = 100 + i / kNodesPerNet;
  return {2, static_cast<uint16_t>(net), static_cast<uint16_t>(1 + i % kNodesPerNet), 0};
}

std::string GenerateNodelist(int nodes, const std::string& firstLine) {
  std::string text = firstLine + "\r\n;\r\n;S A nodelist made up for tests\r\n";
  text +=
      "Zone,2,Zone_2_Coordinator,Europe,Zone_Coordinator,49-30-555-0000,33600,CM,XA,"
      "IBN:zc2.example.org\r\n";
  for (int i = 0; i < nodes; ++i) {
    const FidoAddress a = GeneratedNodeAddress(i);
    const int netIndex = i / kNodesPerNet;
    // Nodes belong to the header lines above them, so a Host line must come before each block of
    // 50, and a Region line before every tenth Host. Node 500 has netIndex 10 and opens Region 21,
    // then Host 110.
    if (i % kNodesPerNet == 0) {
      if (netIndex % kNetsPerRegion == 0) {
        text += "Region," + Number(20 + netIndex / kNetsPerRegion) + ",Region_" +
                Number(netIndex / kNetsPerRegion) +
                ",Somewhere,Region_Coordinator,-Unpublished-,300,IBN:rc.example.org\r\n";
      }
      text += "Host," + Number(a.Net) + ",Net_" + Number(a.Net) + ",Some_City,Net_Coordinator_" +
              Number(a.Net) + ",49-40-555-" + Number(1000 + netIndex) + ",33600,CM,XA,IBN:nc" +
              Number(a.Net) + ".example.org\r\n";
    }
    // The hub in the middle of each net replaces a Hold entry, as 25 % 10 is 5.
    const char* keyword = i % kNodesPerNet == 25 ? "Hub" : kKeywords[i % 10];
    text += std::string(keyword) + "," + Number(a.Node) + ",Mailbox_Nummer_" + Number(i) +
            ",Musterstadt_" + Number(a.Net) + ",Sysop_" + Number(i) + ",49-89-555-" +
            Number(10000 + i) + ",33600,CM,XA,V34,V42b,IBN:node" + Number(i) +
            ".example.org,INA:node" + Number(i) + ".example.org,IFC,ITN:60177,U,ENC\r\n";
  }
  text += '\x1A';
  return text;
}

FidoAddress GeneratedPointAddress(int j, int nodes) {
  const int boss = (j / kPointsPerBoss) % (nodes > 0 ? nodes : 1);
  FidoAddress a = GeneratedNodeAddress(boss);
  // Each full pass over the nodes adds 100, so a boss that comes round again gets new point
  // numbers: with 2 nodes, j = 45 is back at node 0 and becomes point 1 + 5 + 100 = 106.
  a.Point = static_cast<uint16_t>(1 + j % kPointsPerBoss + (j / kPointsPerBoss / nodes) * 100);
  return a;
}

std::string GeneratePointList(int points, int nodes) {
  std::string text = ";A Point list made up for tests\r\n";
  FidoAddress boss{};
  for (int j = 0; j < points; ++j) {
    FidoAddress a = GeneratedPointAddress(j, nodes);
    // Nets start at 100, so the zeroed boss never matches the first point and the list opens with
    // a Boss line.
    if (a.Net != boss.Net || a.Node != boss.Node) {
      boss = a;
      text += "Boss,2:" + Number(a.Net) + "/" + Number(a.Node) + "\r\n";
    }
    text += (j % 7 == 3 ? "Pvt," : ",") + Number(a.Point) + ",Point_" + Number(j) +
            ",Musterstadt,Pointuser_" + Number(j) + ",-Unpublished-,300,MO\r\n";
  }
  return text;
}

void SetFileTimeForTest(const std::string& path, int64_t seconds) {
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    throw std::runtime_error("utimensat failed: " + path);
  }
}
