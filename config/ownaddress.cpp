/*
 * Parses the configured addresses and picks one of them for a recipient by scoring how far zone,
 * net and node agree. ParsedOwnAddresses prepares the list that ChooseOwnAddress can take; the
 * choice works on its arguments alone and keeps no state.
 */
#include "config/ownaddress.h"

#include "msgbase/core/address.h"

namespace {

// 0 none, 1 zone, 2 zone and net, 3 zone, net and node.
int Fit(const FidoAddress& own, const FidoAddress& recipient) {
  if (own.Zone != recipient.Zone) return 0;
  if (own.Net != recipient.Net) return 1;
  return own.Node == recipient.Node ? 3 : 2;
}

}  // namespace

FidoAddress ChooseOwnAddress(const std::vector<FidoAddress>& own, const FidoAddress& areaAddress,
                             const FidoAddress& recipient) {
  std::vector<FidoAddress> candidates;
  if (!areaAddress.IsZero()) candidates.push_back(areaAddress);
  for (const FidoAddress& a : own) {
    if (!a.IsZero()) candidates.push_back(a);
  }
  if (candidates.empty()) return FidoAddress{};
  // Points into candidates, which therefore must not grow from here on.
  const FidoAddress* best = &candidates.front();
  int bestFit = recipient.IsZero() ? 0 : Fit(*best, recipient);
  for (const FidoAddress& a : candidates) {
    const int fit = recipient.IsZero() ? 0 : Fit(a, recipient);
    // Strictly greater, so the earlier candidate keeps a tie; the area's address was pushed first
    // for this reason.
    if (fit > bestFit) {
      best = &a;
      bestFit = fit;
    }
  }
  return *best;
}

std::vector<FidoAddress> ParsedOwnAddresses(const std::vector<OwnAddress>& addresses) {
  std::vector<FidoAddress> parsed;
  for (const OwnAddress& a : addresses) {
    FidoAddress address;
    if (TryParseNetAddress(a.Adresse, &address) && !address.IsZero()) parsed.push_back(address);
  }
  return parsed;
}
