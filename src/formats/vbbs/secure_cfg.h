// VBBS's secure.cfg: the security settings.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace SecureCfg {

// One record of fixed starting values of the VBBS distribution, with WWIV's required ratio
// carried over. What the words around the ratio hold is not known, so they are named for where
// they stand.
inline constexpr int kSize = 56;
inline constexpr int kLeadingWords = 6;
inline constexpr int kTrailingWords = 4;
// The six 16-bit words the record starts with, n from 1.
constexpr Field LeadingWord(int n) {
  return Field{2 * (n - 1), 2, Enc::kInt16};
}
inline constexpr Field Ratio{12, 4, Enc::kSingle};  // Microsoft Binary Format
inline constexpr Field SpacesAfterRatio{16, 32, Enc::kText};
// The four 16-bit words that end the record, n from 1.
constexpr Field TrailingWord(int n) {
  return Field{48 + 2 * (n - 1), 2, Enc::kInt16};
}

inline constexpr Field kFields[] = {LeadingWord(1),  LeadingWord(2),   LeadingWord(3),
                                    LeadingWord(4),  LeadingWord(5),   LeadingWord(6),
                                    Ratio,           SpacesAfterRatio, TrailingWord(1),
                                    TrailingWord(2), TrailingWord(3),  TrailingWord(4)};
static_assert(FieldsFit(kFields, kSize), "a field of SecureCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of SecureCfg share bytes");
static_assert(LeadingWord(kLeadingWords).offset + 2 == Ratio.offset &&
                  TrailingWord(kTrailingWords).offset + 2 == kSize,
              "the words fill the record before the ratio and after its spaces");
}  // namespace SecureCfg

}  // namespace pelorin
