// Checks the robustness tests share: how a run that failed must have ended, and that the VBBS
// files it left hold whole records only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/fixture.h"
#include "support/vbbs_records.h"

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
// points at text its .BIN file holds. Sizes and offsets are the test support's own.
inline void ExpectWholeRecords(const fs::path& vbbs) {
  auto whole = [](const fs::path& file, int size) {
    if (!Exists(file)) return;
    EXPECT_EQ(ReadFile(file).size() % static_cast<std::size_t>(size), 0u)
        << file << " ends inside a record";
  };
  whole(vbbs / "DATA" / "USERFILE.DAT", vbbs_user::kSize);
  whole(vbbs / "VOTE.CFG", vbbs_question::kSize);
  whole(vbbs / "DATA" / "VOTE.CFG", vbbs_question::kSize);
  whole(vbbs / "DATABASE.CFG", vbbs_database::kSize);
  whole(vbbs / "TEXTSECT.CFG", vbbs_section::kSize);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(vbbs / "DATA", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("VOTE", 0) == 0 && entry.path().extension() == ".DAT")
      whole(entry.path(), vbbs_vote::kSize);
    if (name.rfind("TEXT", 0) == 0 && entry.path().extension() == ".DAT") {
      whole(entry.path(), vbbs_text_entry::kSize);
    }
  }
  for (const auto& entry : fs::directory_iterator(vbbs / "DATABASE", ec)) {
    if (entry.path().extension() != ".DAT") continue;
    const Bytes headers = ReadFile(entry.path());
    constexpr auto kHeader = static_cast<std::size_t>(vbbs_entry::kSize);
    EXPECT_EQ(headers.size() % kHeader, 0u) << entry.path() << " ends in a header";
    fs::path bin = entry.path();
    bin.replace_extension(".BIN");
    const auto bin_size = static_cast<std::int64_t>(ReadFile(bin).size());
    for (std::size_t at = 0; at + kHeader <= headers.size(); at += kHeader) {
      std::string_view h(headers.data() + at, kHeader);
      const std::int64_t end =
          Num(h, vbbs_entry::kTextPosition) - 1 + Num(h, vbbs_entry::kTextLength);
      EXPECT_LE(end, bin_size) << entry.path() << " header " << at / kHeader + 1
                               << " points past the end of " << bin.filename();
    }
  }
}

}  // namespace pelorin::test
