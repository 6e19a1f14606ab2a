// WWIV's config.dat, as far as the conversion uses it. The first kSize bytes are kept in
// Board::WwivConfig; the configuration writers and the user conversion pick fields from them.
// Each field's comment gives WWIV's own name for it (configrec).
#pragma once

#include "common/record.h"

namespace pelorin::ConfigDat {

inline constexpr int kSize = 5660;
// Without the node number word the board cannot be identified.
inline constexpr int kMinimumSize = 956;

inline constexpr Field NewUserPassword{0, 21, Enc::kText};  // newuserpw
inline constexpr Field SystemPassword{21, 21, Enc::kText};  // systempw
inline constexpr Field MsgsDir{42, 81, Enc::kText};         // msgsdir
inline constexpr Field GfilesDir{123, 81, Enc::kText};      // gfilesdir
inline constexpr Field DataDir{204, 81, Enc::kText};        // datadir
inline constexpr Field ModemInit{532, 51, Enc::kText};      // the modem's initialisation text
inline constexpr Field BoardName{772, 51, Enc::kText};      // systemname
inline constexpr Field BoardPhone{823, 13, Enc::kText};     // systemphone
inline constexpr Field SysopName{836, 51, Enc::kText};      // sysopname
inline constexpr Field NewUserLevel{938, 1, Enc::kByte};    // newusersl
inline constexpr Field ComPort{951, 1, Enc::kByte};         // primaryport: 1 to 4 for COM1 to COM4
inline constexpr Field NodeNumber{954, 2, Enc::kUInt16};    // systemnumber
inline constexpr Field RequiredRatio{988, 4, Enc::kIeeeSingle};  // req_ratio, a C float

// The baud rate of each port (baudrate): an array indexed by port number that follows the node
// number, so port p's word lies at 956 + 2 x p.
inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 4;
constexpr Field PortBaudRate(int port) {
  return Field{956 + 2 * port, 2, Enc::kUInt16};
}

// Length of a user.lst record (userreclen): 700 or 832 before WWIV 4.22, 1024 or more from 4.22 on.
inline constexpr Field UserRecordLength{5313, 2, Enc::kUInt16};

// The level table (sl): a 14-byte entry per security level 0 to 255; only its first word is used.
inline constexpr int kLevelEntrySize = 14;
constexpr Field LevelLimit(int level) {
  return Field{996 + kLevelEntrySize * level, 2, Enc::kInt16};
}

inline constexpr Field kFields[] = {
    NewUserPassword, SystemPassword, MsgsDir,         GfilesDir,       DataDir,
    ModemInit,       BoardName,      BoardPhone,      SysopName,       NewUserLevel,
    ComPort,         NodeNumber,     PortBaudRate(1), PortBaudRate(2), PortBaudRate(3),
    PortBaudRate(4), RequiredRatio,  LevelLimit(0),   LevelLimit(255), UserRecordLength};
static_assert(FieldsFit(kFields, kSize), "a field of config.dat lies outside the bytes read");
static_assert(FieldsApart(kFields), "two fields of config.dat share bytes");
static_assert(NodeNumber.offset + NodeNumber.width == kMinimumSize,
              "the shortest config.dat read holds the node number");
}  // namespace pelorin::ConfigDat
