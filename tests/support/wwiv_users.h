// Test support: WWIV user.lst records and voting.dat slots built field by field, with defaults
// that make a plain user and a plain question. The offsets are written out here on their own, so
// a fault in the converter's tables shows.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "common/codec.h"

namespace pelorin::test {

// One user.lst record. Text fields are cut to their width; a shorter text ends with NUL bytes.
// The offsets noted are the early layout's; a record of 1024 bytes or more is built in the layout
// of WWIV 4.22 and later (password at 165, votes from 607, ...).
struct WwivUser {
  Bytes name = "SAM SYSOP";           // 0, 31
  Bytes real_name = "Sam Smith";      // 31, 21
  Bytes phone = "206-555-1212";       // 59, 13
  Bytes password = "SECRET";          // 72, 9
  int byte390 = 0;                    // 390
  int security_level = 10;            // 391
  int flags393 = 0;                   // 393, bit 0 used
  int mail_user = 0;                  // 430, int16
  int mail_node = 0;                  // 432, int16
  int word444 = 0;                    // 444, 16-bit (its low byte is used)
  int word458 = 0;                    // 458, int16
  std::int32_t long464 = 0;           // 464
  std::int32_t long468 = 0;           // 468
  int flags620 = 0;                   // 620, bit 0 used
  int date_first = 1;                 // 656
  int date_second = 2;                // 657
  int date_year = 70;                 // 658, year less 1900
  std::map<std::int64_t, int> votes;  // voting.dat slot (1-based) -> choice at 401 + slot
  // `inact` at 576 of the 4.22+ layout (0x01 deleted, 0x02 inactive); the early layout has no
  // such byte and this is not written there.
  int inact = 0;

  Bytes Build(std::size_t record_length = 700) const;
};

// user.lst: record 0 (holding no user, filled with `record0_fill`) and then the users.
Bytes UserList(const std::vector<WwivUser>& users, std::size_t record_length = 700,
               char record0_fill = '\0');

// One voting.dat slot. An empty question makes an unused slot (first byte NUL).
struct VotingSlot {
  Bytes question;
  std::vector<Bytes> answers;       // up to 20 are stored
  std::optional<int> answer_count;  // the count byte; default: the number of answers

  Bytes Build() const;
};

Bytes VotingFile(const std::vector<VotingSlot>& slots);

// A varied, reproducible set of users and questions (benchmarks, the demo): `users` users, each
// with a choice for every one of `questions` questions in slots 1 to `questions`.
std::vector<WwivUser> SampleUsers(int users, int questions, std::uint32_t seed = 1);
std::vector<VotingSlot> SampleQuestions(int questions);

// config.dat bytes for these steps: 5660 bytes, the level table's limit words (level -> word)
// and the user record length at 5313 (0 leaves it unset).
Bytes UserConfig(const std::map<int, int>& level_limits, int user_record_length = 0);

}  // namespace pelorin::test
