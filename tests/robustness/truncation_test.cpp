// Every WWIV file the conversion reads, cut short: at every length for small files, at every
// record boundary and a few bytes around it (and at a stride between) for larger ones. The
// reader converts what is there and never fails otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "common/error.h"
#include "config/config.h"
#include "driver/driver.h"
#include "files/files.h"
#include "install/install.h"
#include "intake/intake.h"
#include "messages/messages.h"
#include "support/wwiv_config.h"
#include "support/wwiv_whole.h"
#include "textsections/textsections.h"
#include "users/users.h"

namespace pelorin::test {
namespace {

// A step of the conversion's table, by its name.
using Step = const char*;

// The lengths to cut a file of `size` bytes at: all of them for a small file; else both sides
// of every `record` boundary and every `stride` bytes.
std::set<std::size_t> CutLengths(std::size_t size, std::size_t record) {
  // A set drops lengths that several loops produce and hands them back in rising order, so the
  // caller meets the shortest cut first.
  std::set<std::size_t> cuts;
  if (size <= 1024) {
    // The full size is left out, so each length returned is a real cut; a size of 0 gives an empty
    // set.
    for (std::size_t n = 0; n < size; ++n) cuts.insert(n);
    return cuts;
  }
  for (std::size_t n = 0; n < size; n += 41) cuts.insert(n);
  // The test on record matters: with 0 the step would be 0 and the loop would never end, so such
  // files get only the stride. For record 100, the boundary at 100 adds 97 to 103.
  for (std::size_t at = 0; record && at <= size + record; at += record) {
    for (std::size_t d = 0; d <= 3; ++d) {
      // At offset 0 the subtraction would wrap round to a huge unsigned value.
      if (at >= d) cuts.insert(at - d);
      cuts.insert(at + d);
    }
  }
  // The boundary loop runs past the end of the file, so lengths that would cut nothing are removed
  // here.
  std::erase_if(cuts, [size](std::size_t n) { return n >= size; });
  return cuts;
}

// Rounds up, because a record cut short still counts as one: 700 bytes of 700-byte records give 1,
// 701 give 2, and 0 give 0. The record size must not be 0.
std::int64_t Records(std::size_t length, std::size_t record) {
  return static_cast<std::int64_t>((length + record - 1) / record);
}

// One row of the table below. The steps run in order on one session; a row without a check only
// demands that no step throws.
struct Reader {
  const char* file;    // below the WWIV folder
  std::size_t record;  // 0: not a record file
  std::vector<Step> steps;
  // What must have been converted from the first `length` bytes (counts of the session).
  std::function<void(const Session&, std::size_t length)> check = {};
};

const std::vector<Step> kPrepared = {"the directory tree"};

// Works on a copy, so the shared list stays as it is and the added steps run after the
// preparation.
std::vector<Step> With(std::initializer_list<Step> more) {
  std::vector<Step> steps = kPrepared;
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

class Truncation : public ::testing::TestWithParam<Reader> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Reader; without it a failing row would be shown as raw bytes.
void PrintTo(const Reader& reader, std::ostream* os) {
  *os << reader.file;
}

TEST_P(Truncation, ConvertsWhatIsThereAndNeverFails) {
  const Reader& reader = GetParam();
  Board board;
  WriteWholeBoard(board);
  const fs::path host = board.wwiv() / reader.file;
  const Bytes whole = ReadFile(host);
  ASSERT_FALSE(whole.empty()) << reader.file;
  const bool config = std::string(reader.file) == "CONFIG.DAT";

  // config.dat up to the end of its node number word (two bytes at 954): shorter, the board
  // cannot be told.
  constexpr std::size_t kThroughNodeNumber = 956;
  std::set<std::size_t> cuts = CutLengths(whole.size(), reader.record);
  if (config) {
    for (int d = -2; d <= 2; ++d)
      cuts.insert(static_cast<std::size_t>(static_cast<int>(kThroughNodeNumber) + d));
  }
  for (std::size_t length : cuts) {
    SCOPED_TRACE(std::string(reader.file) + " cut to " + std::to_string(length) + " bytes");
    WriteFile(host, whole.substr(0, length));
    StepRig rig(board, Answers(WwivBoard{}));
    try {
      PrerequisiteChecks(rig.session, rig.g);
      ReadWwivConfig(rig.session, rig.g);
      VerifySysop(rig.session, rig.g);
      Handover handover;
      for (Step name : reader.steps) {
        const auto steps = StepsAfterIntake();
        const auto step = std::find_if(steps.begin(), steps.end(), [&](const NamedStep& s) {
          return s.name == std::string(name);
        });
        ASSERT_NE(step, steps.end()) << name;
        step->run(rig.session, rig.g, handover);
      }
    } catch (const DosError& e) {
      // Without the node number the board cannot be told: the one failure a cut allows.
      if (config && length < kThroughNodeNumber && e.number() == dos_error::kBadArgument) {
        continue;
      }
      ADD_FAILURE() << e.operation() << " " << e.path() << ": " << e.reason();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    if (reader.check) reader.check(rig.session, length);
    if (HasFailure()) break;
  }
  WriteFile(host, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, Truncation,
    ::testing::Values(
        Reader{"CONFIG.DAT", 0,
               With({"main.cfg", "channels.cfg", "secure.cfg", "nethost.cfg", "ctrlpanl.cfg",
                     "doors.cfg", "the users"})},
        Reader{"DATA/USER.LST", 700, With({"the users", "the voting questions"}),
               [](const Session& s, std::size_t n) {
                 EXPECT_EQ(s.tallies[Tally::kUsers],
                           std::max<std::int64_t>(0, Records(n, 700) - 1));
               }},
        Reader{"DATA/VOTING.DAT", 1742, With({"the users", "the voting questions"})},
        Reader{"DATA/CHAINS.DAT", 166, With({"doors.cfg"})},
        Reader{"DATA/BBSDATA.NET", 68, With({"nethost.cfg"})},
        Reader{"DATA/SUBS.DAT", 63, With({"the message areas"}),
               [](const Session& s, std::size_t n) {
                 EXPECT_EQ(s.tallies[Tally::kSubBoards] + s.tallies[Tally::kSkippedSubBoards],
                           Records(n, 63));
               }},
        Reader{"DATA/NN1.NET", 0, With({"the message areas"})},
        Reader{"DATA/GENERAL.SUB", 100, With({"the message areas"}),
               [](const Session& s, std::size_t n) {
                 // The header counts three posts; a cut index holds fewer.
                 const std::int64_t held = std::max<std::int64_t>(0, Records(n, 100) - 1);
                 EXPECT_EQ(s.tallies[Tally::kMessages] + s.tallies[Tally::kSkippedMessages],
                           std::min<std::int64_t>(3, held));
               }},
        Reader{"MSGS/GENERAL.DAT", 512, With({"the message areas"}),
               [](const Session& s, std::size_t) {
                 EXPECT_EQ(s.tallies[Tally::kMessages] + s.tallies[Tally::kSkippedMessages], 3);
               }},
        Reader{"MSGS/01", 0, With({"the message areas"})},
        Reader{"DATA/EMAIL.DAT", 100, With({"the message areas", "the private mail"}),
               [](const Session& s, std::size_t n) {
                 // A letter cut before its recipient reads as one WWIV deleted.
                 EXPECT_EQ(s.tallies[Tally::kLetters] + s.tallies[Tally::kSkippedMessages] +
                               s.tallies[Tally::kDeletedLetters],
                           Records(n, 100));
               }},
        Reader{"MSGS/EMAIL.DAT", 512, With({"the message areas", "the private mail"})},
        Reader{"DATA/DIRS.DAT", 141, With({"the message areas", "the file areas"}),
               [](const Session& s, std::size_t n) {
                 EXPECT_EQ(s.tallies[Tally::kFileAreas] + s.tallies[Tally::kSkippedFileAreas],
                           Records(n, 141));
               }},
        Reader{"DATA/SYSOP.DIR", 144, With({"the message areas", "the file areas"}),
               [](const Session& s, std::size_t n) {
                 const std::int64_t held = std::max<std::int64_t>(0, Records(n, 144) - 1);
                 EXPECT_EQ(s.tallies[Tally::kFilesListed], std::min<std::int64_t>(2, held));
               }},
        Reader{"DATA/SYSOP.EXT", 0, With({"the message areas", "the file areas"}),
               [](const Session& s, std::size_t) { EXPECT_EQ(s.tallies[Tally::kFilesListed], 2); }},
        Reader{"DATA/GFILE.DAT", 56, With({"the text sections"}),
               [](const Session& s, std::size_t n) {
                 EXPECT_EQ(s.tallies[Tally::kTextSections] + s.tallies[Tally::kSkippedTextSections],
                           Records(n, 56));
               }},
        Reader{"DATA/GENERAL.GFL", 98, With({"the text sections"}),
               [](const Session& s, std::size_t n) {
                 EXPECT_EQ(s.tallies[Tally::kTextFilesListed], Records(n, 98));
               }},
        Reader{"GFILES/WELCOME.MSG", 0, With({"the final set-up"})}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace pelorin::test
