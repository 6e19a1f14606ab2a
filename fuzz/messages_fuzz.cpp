// Message indexes and message storage as the fuzzer makes them: a sub-board's .SUB index and
// its block file, the letters' EMAIL.DAT index and block file, and one-file messages (under the
// name looked up first, the name WWIV gives one, and in the sub-board's own folder).
#include "harness.h"
#include "messages/messages.h"
#include "support/wwiv_messages.h"

using namespace pelorin;

namespace {

// Where each part of the input goes, below the WWIV folder.
const char* const kFiles[] = {"DATA/GENERAL.SUB", "MSGS/GENERAL.DAT", "DATA/EMAIL.DAT",
                              "MSGS/EMAIL.DAT",   "MSGS/01",          "MSGS/GENERAL/2"};

Bytes BlockFile(const std::vector<std::string>& texts, std::vector<std::int32_t>& refs) {
  test::TempDir temp;
  {
    test::BlockFileWriter w(temp.path() / "B.DAT");
    for (const auto& t : texts) refs.push_back(w.Add(t));
    w.Close();
  }
  return test::ReadFile(temp.path() / "B.DAT");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::vector<std::int32_t> posts, letters;
  Bytes sub_blocks =
      BlockFile({test::MessageText("SAM #1 @813", "Mon Jan 04 10:20:00 1993", "Hello.\r\n"),
                 test::MessageText("ZED #7", "Tue", std::string(1500, 'x') + "\x1a" + "tail")},
                posts);
  Bytes mail_blocks = BlockFile(
      {test::MessageText("SAM #1", "Mon Jan 04 10:20:00 1993", "Dear Zed,\r\nhi\r\n")}, letters);
  Bytes sub_index = test::SubIndexHeader(4) + test::IndexRecord({"Hi", 0, 0, 0, 2, posts[0]}) +
                    test::IndexRecord({"Long", 1, 0, 0, 2, posts[1]}) +
                    test::IndexRecord({"Own", 0, 0, 0, 0, 1}) +
                    test::IndexRecord({"Kept", 0, 0, 0, 1, 2});
  Bytes mail_index = test::IndexRecord({"Letter", 0, 0, 7, 2, letters[0]}) +
                     test::IndexRecord({"Net", 0, 813, 2, 0, 1});
  fuzz::WriteSeedsIfAsked(
      {{"board",
        fuzz::JoinParts({sub_index, sub_blocks, mail_index, mail_blocks,
                         test::MessageText("ADA #2", "Wed", "One file.\r\n"),
                         test::MessageText("BOB #3 @1", "Thu", "------File2Net------\r\n")})}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = fuzz::Parts(data, size, std::size(kFiles));
  auto& b = fuzz::FuzzBoard::Get();
  test::WriteSubsDat(b.board().data(), {{"General Chat", "GENERAL", 10, 20, 0, 50, 0, 0}});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    test::WriteFile(b.board().wwiv() / kFiles[i], parts[i]);
  }
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(b.Rig().session,
                 fuzz::Then(fuzz::kPrepared, {"the message areas", "the private mail"}));
  untouched.Check();
  return 0;
}
