// VBBS's vote.cfg: one record per question.
// WWIV texts end at the first NUL or fill their width; VBBS texts are padded with blanks;
// integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// A VBBS vote.cfg record. Answers past the count are blanks.
namespace question_record {
inline constexpr int kSize = 546;
inline constexpr Field kQuestion{0, 64, Enc::kText};
inline constexpr Field kAnswerCount{64, 2, Enc::kInt16};  // as stored, not limited to 8
inline constexpr int kAnswers = 8;
constexpr Field Answer(int i) {
  return {66 + 60 * (i - 1), 60, Enc::kText};
}  // i from 1
inline constexpr Field kFields[] = {kQuestion, kAnswerCount, Answer(1), Answer(2), Answer(3),
                                    Answer(4), Answer(5),    Answer(6), Answer(7), Answer(8)};
static_assert(FieldsFit(kFields, kSize), "a field of question_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of question_record share bytes");
}  // namespace question_record

}  // namespace pelorin
