// Checks the robustness tests share: how a run that failed must have ended, and that the VBBS
// files it left hold whole records only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/record.h"
#include "formats/vbbs/database_cfg.h"
#include "formats/vbbs/database_dat.h"
#include "formats/vbbs/text_list.h"
#include "formats/vbbs/textsect_cfg.h"
#include "formats/vbbs/userfile_dat.h"
#include "formats/vbbs/vote_cfg.h"
#include "support/fixture.h"

namespace pelorin::test {

// The screen of an in-process run as text, one line per row.
inline std::string ScreenText(const RunResult& run) {
  std::string out;
  if (!run.screen) return out;
  for (int row = 1; row <= 25; ++row) out += run.screen->Row(row) + "\n";
  return out;
}

// The run ended on the error trap: its line on the screen, the operation and the DOS path on
// stderr, exit 1.
inline void ExpectErrorEnd(const RunResult& run, int number, const std::string& path_part) {
  EXPECT_EQ(run.exit_code, 1) << run.err;
  const std::string line = "Error  " + std::to_string(number) + "  at Address ";
  const std::string shown = ScreenText(run) + run.out;
  EXPECT_TRUE(shown.find(line) != std::string::npos) << "no \"" << line << "\" in\n" << shown;
  EXPECT_NE(run.err.find(path_part), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the conversion stopped there"), std::string::npos) << run.err;
}

// Every record file of the VBBS folder holds whole records, and every header of a database
// points at text its .BIN file holds.
inline void ExpectWholeRecords(const fs::path& vbbs) {
  auto whole = [](const fs::path& file, std::size_t size) {
    if (!Exists(file)) return;
    EXPECT_EQ(ReadFile(file).size() % size, 0u) << file << " ends inside a record";
  };
  whole(vbbs / "DATA" / "USERFILE.DAT", vbbs_user::kSize);
  whole(vbbs / "VOTE.CFG", question_record::kSize);
  whole(vbbs / "DATA" / "VOTE.CFG", question_record::kSize);
  whole(vbbs / "DATABASE.CFG", database_record::kSize);
  whole(vbbs / "TEXTSECT.CFG", section_entry::kSize);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(vbbs / "DATA", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("VOTE", 0) == 0 && entry.path().extension() == ".DAT") whole(entry.path(), 2);
    if (name.rfind("TEXT", 0) == 0 && entry.path().extension() == ".DAT") {
      whole(entry.path(), text_list_entry::kSize);
    }
  }
  for (const auto& entry : fs::directory_iterator(vbbs / "DATABASE", ec)) {
    if (entry.path().extension() != ".DAT") continue;
    const Bytes headers = ReadFile(entry.path());
    EXPECT_EQ(headers.size() % message_header::kSize, 0u) << entry.path() << " ends in a header";
    fs::path bin = entry.path();
    bin.replace_extension(".BIN");
    const auto bin_size = static_cast<std::int64_t>(ReadFile(bin).size());
    for (std::size_t at = 0; at + message_header::kSize <= headers.size();
         at += message_header::kSize) {
      std::string_view h(headers.data() + at, message_header::kSize);
      const std::int64_t end =
          GetInt(h, message_header::kTextPosition) - 1 + GetInt(h, message_header::kTextLength);
      EXPECT_LE(end, bin_size) << entry.path() << " header " << at / message_header::kSize + 1
                               << " points past the end of " << bin.filename();
    }
  }
}

}  // namespace pelorin::test
