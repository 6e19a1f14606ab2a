// WWIV's networks.dat in the data directory (4.21a and later): one record per network the board
// is in, each with the node number the board has there and the folder of its network files.
// Texts end at the first NUL or fill their width; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of networks.dat (WWIV's net_networks_rec: type, name, dir, sysnum, then padding).
namespace network_record {
inline constexpr int kSize = 100;
inline constexpr Field kType{0, 1, Enc::kByte};  // the kind of network; not read
inline constexpr Field kName{1, 16, Enc::kText};
// The folder of BBSDATA.NET and the NN files: absolute, relative to the WWIV folder, or empty
// (then the data directory).
inline constexpr Field kDir{17, 69, Enc::kText};
inline constexpr Field kSysNum{86, 2, Enc::kUInt16};  // the board's node number in this network
inline constexpr Field kFields[] = {kType, kName, kDir, kSysNum};
static_assert(FieldsFit(kFields, kSize), "a field of network_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of network_record share bytes");
}  // namespace network_record

}  // namespace pelorin
