// WWIV's voting.dat: twenty question slots.
// WWIV texts end at the first NUL or fill their width; VBBS texts are padded with blanks;
// integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// A WWIV voting.dat slot: one question with its answers. A first byte of NUL marks an empty slot.
// WWIV (votingrec) names the fields read question, numanswers and responses.
namespace voting_record {
inline constexpr int kSize = 1742;
inline constexpr Field kQuestion{0, 81, Enc::kText};
inline constexpr Field kAnswerCount{81, 1, Enc::kByte};
inline constexpr int kAnswersRead = 8;
constexpr Field Answer(int i) {
  return {82 + 83 * (i - 1), 81, Enc::kText};
}  // i from 1
inline constexpr Field kFields[] = {kQuestion, kAnswerCount, Answer(1), Answer(2), Answer(3),
                                    Answer(4), Answer(5),    Answer(6), Answer(7), Answer(8)};
static_assert(FieldsFit(kFields, kSize), "a field of voting_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of voting_record share bytes");
}  // namespace voting_record

}  // namespace pelorin
