// WWIV's bbsdata.net: the network's node list.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace BbsDataNet {

// Only the first record of WWIV's node list is read: the host the board calls.
inline constexpr int kSize = 68;
inline constexpr Field HostNode{60, 2, Enc::kInt16};  // WWIV's forsys

inline constexpr Field kFields[] = {HostNode};
static_assert(FieldsFit(kFields, kSize), "a field of BbsDataNet lies outside its record");
static_assert(FieldsApart(kFields), "two fields of BbsDataNet share bytes");
}  // namespace BbsDataNet

}  // namespace pelorin
