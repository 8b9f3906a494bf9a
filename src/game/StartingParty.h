#pragma once

#include <vector>

namespace tarnwell {

class TLcfDataBase;
class TLcfPlayerItem;

// The heroes of the system table's starting party that exist, in order.
// Until the party's members have a state of their own, this is the party
// the field shows and the message window names.
std::vector<const TLcfPlayerItem*> StartingParty(const TLcfDataBase& dataBase);

} // namespace tarnwell
