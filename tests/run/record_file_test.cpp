// The one reader of WWIV record files: whole records in order across its read blocks, a short
// last record padded with NUL bytes and warned about once, records numbered as the board numbers
// them.
#include "run/record_file.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace pelorin::test {
namespace {

// Record k of a file of `size`-byte records: its number in every byte, so a record read from the
// wrong place shows.
Bytes RecordOf(int k, int size) {
  return Bytes(static_cast<std::size_t>(size), static_cast<char>('A' + k % 26));
}

TEST(RecordFile, HandsOutEveryRecordAndPadsAShortLastOne) {
  struct Case {
    const char* what;
    int size;
    int whole;  // whole records in the file
    int tail;   // bytes of a last short record (0: none)
    int first;  // the number of the first record
    bool quiet;
    bool warns;
  } cases[] = {
      {"empty", 100, 0, 0, 1, false, false},
      {"whole records", 63, 5, 0, 1, false, false},
      {"a short last record", 63, 5, 10, 1, false, true},
      {"only a short record", 100, 0, 1, 1, false, true},
      {"many blocks of index records", 100, 6000, 0, 1, false, false},
      {"many blocks and a short one", 700, 800, 699, 0, false, true},
      {"record 0 alone, cut short", 700, 0, 300, 0, false, false},
      {"read again, quietly", 1742, 2, 5, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    StepRig rig(board);
    Bytes bytes;
    for (int k = 0; k < c.whole; ++k) bytes += RecordOf(k, c.size);
    bytes += RecordOf(c.whole, c.size).substr(0, static_cast<std::size_t>(c.tail));
    WriteFile(board.data() / "RECORDS.DAT", bytes);
    dos::File file = rig.machine.OpenReadOnly("D:\\WWIV\\DATA\\RECORDS.DAT");

    RecordFile records(rig.session, file, c.size, c.first);
    if (c.quiet) records.Quiet();
    int k = 0;
    while (const std::optional<std::string_view> rec = records.Next()) {
      ASSERT_EQ(rec->size(), static_cast<std::size_t>(c.size));
      EXPECT_EQ(records.number(), c.first + k);
      const Bytes want = k < c.whole ? RecordOf(k, c.size)
                                     : RecordOf(k, c.size).substr(0, c.tail) +
                                           Bytes(static_cast<std::size_t>(c.size - c.tail), '\0');
      if (*rec != want) FAIL() << "record " << k << " differs";
      ++k;
    }
    EXPECT_EQ(k, c.whole + (c.tail > 0 ? 1 : 0));
    EXPECT_FALSE(records.Next().has_value());
    ASSERT_EQ(rig.warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      const std::string number = std::to_string(c.first + c.whole);
      EXPECT_NE(rig.warnings[0].find("RECORDS.DAT: record " + number + ": cut short (" +
                                     std::to_string(c.tail) + " of " + std::to_string(c.size) +
                                     " bytes)"),
                std::string::npos)
          << rig.warnings[0];
    }
  }
}

}  // namespace
}  // namespace pelorin::test
