// A folder's index of names: the name as it stands before one equal but for case, names of any
// length and number found, and the memory it takes.
#include "dos/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelorin::dos {
namespace {

TEST(NameIndex, FindsTheNameAsItStandsElseTheFirstEqualButForCase) {
  struct Case {
    std::vector<std::string> listed;
    const char* asked;
    const char* found;  // nullptr: nothing
  } cases[] = {
      {{"readme.txt"}, "README.TXT", "readme.txt"},
      {{"ReadMe.Txt", "README.TXT"}, "README.TXT", "README.TXT"},
      {{"readme.TXT", "ReadMe.txt", "rEADME.TXT"}, "README.TXT", "ReadMe.txt"},
      {{"README.TXT"}, "readme.txt", "README.TXT"},
      {{"readme.txt"}, "READ.ME", nullptr},
      {{"readme.txt"}, "README.TX", nullptr},
      {{}, "ANY", nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.asked);
    NameIndex index;
    for (const auto& name : k.listed) index.Add(name);
    index.Seal();
    const std::optional<std::string_view> found = index.Find(k.asked);
    ASSERT_EQ(found.has_value(), k.found != nullptr);
    if (k.found) {
      EXPECT_EQ(*found, k.found);
    }
  }
}

TEST(NameIndex, ManyNamesAndLongOnesAreFoundAndKeptOnce) {
  NameIndex index;
  constexpr int kNames = 150'000;  // names over many blocks
  std::size_t name_bytes = 0;
  for (int n = 0; n < kNames; ++n) {
    const std::string name = "msg" + std::to_string(n) + ".txt";
    name_bytes += name.size() + 1;
    index.Add(name);
  }
  const std::string long_name(100'000, 'q');  // longer than a block: one of its own
  index.Add(long_name);
  index.Add(std::string("two\0names", 9));  // no host name holds a NUL: not taken
  index.Seal();
  EXPECT_EQ(index.size(), static_cast<std::size_t>(kNames) + 1);
  for (int n = 0; n < kNames; n += 997) {
    const std::optional<std::string_view> found = index.Find("MSG" + std::to_string(n) + ".TXT");
    ASSERT_TRUE(found) << n;
    EXPECT_EQ(*found, "msg" + std::to_string(n) + ".txt");
  }
  EXPECT_EQ(index.Find(std::string(100'000, 'Q')), long_name);
  EXPECT_FALSE(index.Find("TWO"));
  EXPECT_FALSE(index.Find("MSG150000.TXT"));
  // An entry a name and the names once, the spare room of a block or two at most on top.
  const std::size_t most = index.size() * sizeof(NameIndex::Entry) + name_bytes + long_name.size() +
                           1 + (128 << 10) + 4096;
  EXPECT_LE(index.bytes(), most);
}

}  // namespace
}  // namespace pelorin::dos
