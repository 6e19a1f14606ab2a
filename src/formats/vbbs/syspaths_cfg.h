// VBBS syspaths.cfg: where the installation and its subdirectories are.
#pragma once

#include "common/record.h"

namespace pelorin::SysPathsCfg {

inline constexpr int kSize = 320;
inline constexpr Field Home{0, 40, Enc::kText};
inline constexpr Field Scripts{40, 40, Enc::kText};
inline constexpr Field Data{80, 40, Enc::kText};
inline constexpr Field Network{120, 40, Enc::kText};
inline constexpr Field Text{160, 40, Enc::kText};
inline constexpr Field Control{200, 40, Enc::kText};
inline constexpr Field Temp{240, 40, Enc::kText};
inline constexpr Field Database{280, 40, Enc::kText};

inline constexpr Field kFields[] = {Home, Scripts, Data, Network, Text, Control, Temp, Database};

// The fields after the installation directory itself: the folder of the installation each names.
struct FolderField {
  Field field;
  const char* folder;
};
inline constexpr FolderField kFolders[] = {
    {Scripts, "SCRIPTS"}, {Data, "DATA"}, {Network, "NETWORK"},   {Text, "TEXT"},
    {Control, "CONTROL"}, {Temp, "TEMP"}, {Database, "DATABASE"},
};
static_assert(FieldsFit(kFields, kSize), "a field of pelorin::SysPathsCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of pelorin::SysPathsCfg share bytes");
}  // namespace pelorin::SysPathsCfg
