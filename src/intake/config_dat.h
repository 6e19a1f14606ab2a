// WWIV's config.dat, as far as the conversion uses it. The first kSize bytes are kept in
// Globals::WwivConfig; the configuration writers and the user conversion pick fields from them.
#pragma once

#include "common/record.h"

namespace pelorin::ConfigDat {

inline constexpr int kSize = 5660;
// Without the node number word the board cannot be identified.
inline constexpr int kMinimumSize = 956;

inline constexpr Field NewUserPassword{0, 21, Enc::kText};
inline constexpr Field SystemPassword{21, 21, Enc::kText};
inline constexpr Field MsgsDir{42, 81, Enc::kText};
inline constexpr Field GfilesDir{123, 81, Enc::kText};
inline constexpr Field DataDir{204, 81, Enc::kText};
inline constexpr Field DloadsDir{285, 81, Enc::kText};
inline constexpr Field TempDir{367, 81, Enc::kText};
inline constexpr Field ModemInit{532, 51, Enc::kText};
inline constexpr Field BoardName{772, 51, Enc::kText};
inline constexpr Field BoardPhone{823, 13, Enc::kText};
inline constexpr Field SysopName{836, 51, Enc::kText};
inline constexpr Field NewUserLevel{938, 1, Enc::kByte};
inline constexpr Field ComPort{951, 1, Enc::kByte};
inline constexpr Field NodeNumber{954, 2, Enc::kUInt16};
inline constexpr Field RequiredRatio{988, 4, Enc::kIeeeSingle};  // WWIV's req_ratio, a C float

// The baud rate of each port: an array indexed by port number that follows the node number, so
// port p's word lies at 956 + 2 x p.
inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 4;
constexpr Field PortBaudRate(int port) {
  return Field{956 + 2 * port, 2, Enc::kUInt16};
}

// The level table: a 14-byte entry per security level 0 to 255; only its first word is used.
inline constexpr int kLevelEntrySize = 14;
constexpr Field LevelLimit(int level) {
  return Field{996 + kLevelEntrySize * level, 2, Enc::kInt16};
}

}  // namespace pelorin::ConfigDat

// WWIV's NETWORKS.DAT in the data directory (4.21a and later): one record per network the board
// is in, each with its own node number and folder.
namespace pelorin::NetworksDat {

inline constexpr int kSize = 100;
inline constexpr Field Type{0, 1, Enc::kByte};
inline constexpr Field Name{1, 16, Enc::kText};
inline constexpr Field Folder{17, 69, Enc::kText};  // absolute, relative to WWIV, or empty
inline constexpr Field Node{86, 2, Enc::kUInt16};

}  // namespace pelorin::NetworksDat
