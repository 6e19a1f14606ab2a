// VBBS's secure.cfg: the security settings.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace SecureCfg {

inline constexpr int kSize = 56;
inline constexpr Field Word0{0, 2, Enc::kInt16};
inline constexpr Field Word2{2, 2, Enc::kInt16};
inline constexpr Field Word4{4, 2, Enc::kInt16};
inline constexpr Field Word6{6, 2, Enc::kInt16};
inline constexpr Field Word8{8, 2, Enc::kInt16};
inline constexpr Field Word10{10, 2, Enc::kInt16};
inline constexpr Field Ratio{12, 4, Enc::kSingle};  // Microsoft Binary Format
inline constexpr Field Blanks16{16, 32, Enc::kText};
inline constexpr Field Word48{48, 2, Enc::kInt16};
inline constexpr Field Word50{50, 2, Enc::kInt16};
inline constexpr Field Word52{52, 2, Enc::kInt16};
inline constexpr Field Word54{54, 2, Enc::kInt16};

inline constexpr Field kFields[] = {Word0, Word2,    Word4,  Word6,  Word8,  Word10,
                                    Ratio, Blanks16, Word48, Word50, Word52, Word54};
static_assert(FieldsFit(kFields, kSize), "a field of SecureCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of SecureCfg share bytes");
}  // namespace SecureCfg

}  // namespace pelorin
