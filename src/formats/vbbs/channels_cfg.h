// VBBS's channels.cfg: one record per modem channel.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace ChannelsCfg {

inline constexpr int kSize = 64;
inline constexpr Field ModemInit{0, 40, Enc::kText};
inline constexpr Field BaudRate{40, 4, Enc::kInt32};
inline constexpr Field Word44{44, 2, Enc::kInt16};
inline constexpr Field Word46{46, 2, Enc::kInt16};
inline constexpr Field Port{48, 2, Enc::kInt16};
inline constexpr Field Word50{50, 2, Enc::kInt16};
inline constexpr Field BaseAddress{52, 2, Enc::kInt16};
inline constexpr Field Interrupt{54, 2, Enc::kInt16};
inline constexpr Field Blanks56{56, 8, Enc::kText};

inline constexpr Field kFields[] = {ModemInit, BaudRate,    Word44,    Word46,  Port,
                                    Word50,    BaseAddress, Interrupt, Blanks56};
static_assert(FieldsFit(kFields, kSize), "a field of ChannelsCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ChannelsCfg share bytes");
}  // namespace ChannelsCfg

}  // namespace pelorin
