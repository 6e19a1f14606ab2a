// VBBS's channels.cfg: one record per modem channel.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace ChannelsCfg {

// One record: the board's modem channel, from the modem and port WWIV's config.dat gives. The
// words with no source hold fixed starting values of the VBBS distribution, whose meaning is not
// known; they are named for the field they follow.
inline constexpr int kSize = 64;
inline constexpr Field ModemInit{0, 40, Enc::kText};
inline constexpr Field BaudRate{40, 4, Enc::kInt32};
// The two 16-bit words after the baud rate, n from 1.
constexpr Field WordAfterBaudRate(int n) {
  return Field{44 + 2 * (n - 1), 2, Enc::kInt16};
}
inline constexpr Field Port{48, 2, Enc::kInt16};  // the COM port's number
inline constexpr Field WordAfterPort{50, 2, Enc::kInt16};
inline constexpr Field BaseAddress{52, 2, Enc::kInt16};  // the port's base I/O address
inline constexpr Field Interrupt{54, 2, Enc::kInt16};    // the port's interrupt line (IRQ)
inline constexpr Field TrailingSpaces{56, 8, Enc::kText};

inline constexpr Field kFields[] = {
    ModemInit,   BaudRate,  WordAfterBaudRate(1), WordAfterBaudRate(2), Port, WordAfterPort,
    BaseAddress, Interrupt, TrailingSpaces};
static_assert(FieldsFit(kFields, kSize), "a field of ChannelsCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ChannelsCfg share bytes");
static_assert(WordAfterBaudRate(2).offset + 2 == Port.offset, "two words lie before the port");
}  // namespace ChannelsCfg

}  // namespace pelorin
