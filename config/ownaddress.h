// Which of the user's own addresses a netmail goes out from: the one that
// fits the recipient best, so that a netmail to 21:1/100 leaves from the
// fsxNet address and not from the FidoNet one.
#pragma once

#include <vector>

#include "config/catalogue.h"
#include "msgbase/core/types.h"

// The best match for the recipient among the area's own address and the
// user's addresses: the same zone fits, the same zone and net fits better,
// the same zone, net and node (the recipient's boss or one of its points)
// best. On a tie the area's address wins, then the earlier one of the list.
// When none fits (or the recipient is the zero address) it is the area's
// address, else the first of the list. Zero addresses are never chosen;
// without any address the result is the zero address.
FidoAddress ChooseOwnAddress(const std::vector<FidoAddress>& own, const FidoAddress& areaAddress,
                             const FidoAddress& recipient);

// The addresses of [Netze] that parse, in their order (empty and malformed
// ones left out).
std::vector<FidoAddress> ParsedOwnAddresses(const std::vector<OwnAddress>& addresses);
