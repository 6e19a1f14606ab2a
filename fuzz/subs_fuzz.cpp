// subs.dat and the network sub-board files NN1.NET to NN4.NET as the fuzzer makes them, with
// the sub-boards' indexes and block files of the seed board present.
#include "harness.h"
#include "messages/messages.h"
#include "support/wwiv_messages.h"

using namespace pelorin;

namespace {

// Runs the message area conversion with the input as the sub-board list and network files. Each
// built sub-board first gets a block file with one message and an index entry pointing to it. Part
// 0 then becomes subs.dat and part i becomes NNi.NET, so the limit of five parts ends at NN4.NET.
const std::vector<test::SubBoard> kSubs = {
    {"General Chat", "GENERAL", 10, 20, 0, 50, 0, 0},
    {"WWIVnet News", "NEWS", 10, 20, 0, 100, 3, 1},
    {"Sysops", "SYSOPS", 50, 50, 21, 20, 0, 3},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Bytes subs;
  for (const auto& sub : kSubs) subs += test::SubBoardRecord(sub);
  // The empty third part still counts as a file: it makes an empty NN2.NET, and "-5" lands in
  // NN4.NET.
  fuzz::WriteSeedsIfAsked(
      {{"three", fuzz::JoinParts({subs, "1\r\n2\r\n", "", "  813 host\r\n", "-5"})}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = fuzz::Parts(data, size, 5);
  auto& b = fuzz::FuzzBoard::Get();
  for (const auto& sub : kSubs) {
    test::BlockFileWriter blocks(b.board().msgs() / (std::string(sub.stem) + ".DAT"));
    // Add returns the message's storage reference, which the index entry below must carry to lead
    // to it.
    std::int32_t first = blocks.Add(
        test::MessageText("SAM #1 @813", "Mon Jan 04 10:20:00 1993", "Hello there.\r\n"));
    blocks.Close();
    test::WriteSubIndex(b.board().data(), sub.stem, {{"Hi", 0, 0, 0, 2, first}});
  }
  test::WriteFile(b.board().data() / "SUBS.DAT", parts[0]);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    test::WriteFile(b.board().data() / ("NN" + std::to_string(i) + ".NET"), parts[i]);
  }
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(b.Rig().session, fuzz::Then(fuzz::kPrepared, {"the message areas"}));
  untouched.Check();
  return 0;
}
