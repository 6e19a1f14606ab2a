// VBBS's ctrlpanl.cfg: the control panel's settings.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace CtrlPanlCfg {

inline constexpr int kEntries = 10;
inline constexpr int kEntrySize = 76;
inline constexpr int kSize = kEntries * kEntrySize;
// Entry n (1 to 10): a label and the command line it runs.
constexpr Field Label(int n) {
  return Field{(n - 1) * kEntrySize, 16, Enc::kText};
}
constexpr Field Command(int n) {
  return Field{(n - 1) * kEntrySize + 16, 60, Enc::kText};
}
inline constexpr Field kFields[] = {Label(1),   Command(1), Label(4),
                                    Command(4), Label(10),  Command(10)};
static_assert(FieldsFit(kFields, kSize), "a field of ctrlpanl.cfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ctrlpanl.cfg share bytes");
static_assert(Command(1).offset + Command(1).width == Label(2).offset,
              "an entry is a label and a command line");

}  // namespace CtrlPanlCfg

}  // namespace pelorin
