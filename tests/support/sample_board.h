// A realistic sample board for the demo and the pre-flight check tests: users with votes, local
// and network sub-boards with messages of several blocks, private mail, file areas with listings,
// extended descriptions and files, g-file sections and the screens, beside the stand-in VBBS
// distribution. Reproducible from its seed.
#pragma once

#include <cstdint>
#include <string>

#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::test {

// The WWIV version whose files the sample is laid out as: before 4.22 (700-byte user records, the
// sub types in subs.dat), or 4.24 (1024-byte user records, NETWORKS.DAT with WWIVnet and WWIVlink,
// the sub-boards' networks in SUBS.XTR), the kind most boards still running have.
enum class WwivVersion { kOld, k424 };

struct SampleSizes {
  int users = 25;
  int messages = 60;       // posts on the sub-boards; letters come on top (about one in five)
  int files = 24;          // listed files over all file areas
  int own_file_every = 0;  // every n-th message in a file of its own; 0: all in block files
  // The files of own-file messages named as WWIV names them (plain hexadecimal), not by the
  // reference's bytes in order (the name looked up first).
  bool wwiv_message_names = false;
  int sub_boards = 0;          // 0: as PlanSubBoards spreads the posts
  bool one_file_area = false;  // every listed file in the first area
  std::uint32_t seed = 1;
  WwivVersion version = WwivVersion::kOld;
};

// What the sample holds, for a check to compare against.
struct SampleCounts {
  int users = 0;
  int questions = 0;
  int sub_boards = 0;
  std::int64_t messages = 0;  // posts and letters
  int letters = 0;
  int file_areas = 0;
  int files = 0;
  int sections = 0;
  int texts = 0;
};

// How the posts are spread over the sub-boards: six at least, and as many more as it takes that
// none holds more posts than a WWIV index can count (its header counts them in 16 bits).
inline constexpr int kMostPosts = 65535;
struct SubBoardPlan {
  int sub_boards = 0;
  int per_sub = 0;
};
// `at_least` sub-boards when more are wanted than the posts need.
SubBoardPlan PlanSubBoards(int messages, int at_least = 0);

// The WWIV side of the sample: config.dat (system password SYSOP, WWIVnet node 1234) and friends.
WwivBoard SampleWwiv(WwivVersion version = WwivVersion::kOld);

// Writes the whole sample into the board's folders.
SampleCounts WriteSampleBoard(const Board& board, const SampleSizes& sizes = {});

// Gives every file and folder below `root` a name in mixed case, as boards copied from DOS disks
// by hand have them ("Data", "user.lst", "VbBS"): the same letters, the case chosen by the name.
// Names made of hexadecimal digits alone (WWIV's own-file messages) keep theirs.
void MixCase(const fs::path& root);

}  // namespace pelorin::test
