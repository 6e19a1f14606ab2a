// G-file sections as the fuzzer makes them: gfile.dat and the first section's list GENERAL.GFL,
// with the files of the sections' folders present.
#include "harness.h"
#include "support/wwiv_files.h"
#include "textsections/textsections.h"

using namespace pelorin;

namespace {

// Runs the text section conversion over two built sections, with the input laid on top. The first
// part replaces gfile.dat for every input, while GENERAL.GFL is replaced only if the input holds a
// part mark. Get sets the board back each time, so the sections have to be written again before
// the parts.
const test::WwivSection kGeneral{"General Texts", "GENERAL", 10};
const test::WwivSection kRules{"Rules", "RULES", 20};
const std::vector<test::WwivTextFile> kTexts = {
    {"How to log on", "LOGON.TXT"}, {"The history of this board", "HISTORY"}, {"Gone", "GONE"}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Bytes gfl;
  for (const auto& t : kTexts) gfl += test::TextFileRecordBytes(t);
  fuzz::WriteSeedsIfAsked(
      {{"two", fuzz::JoinParts(
                   {test::SectionRecordBytes(kGeneral) + test::SectionRecordBytes(kRules), gfl})}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = fuzz::Parts(data, size, 2);
  auto& b = fuzz::FuzzBoard::Get();
  // Both sections hold a LOGON.TXT with different text, and GONE is listed without a file.
  test::WriteTextSections(
      b.board(), {{kGeneral, kTexts, {{"LOGON.TXT", "Type your name.\r\n"}, {"HISTORY", "1990"}}},
                  {kRules, {kTexts[0]}, {{"LOGON.TXT", "Be nice.\r\n"}}}});
  test::WriteFile(b.data() / "GFILE.DAT", parts[0]);
  if (parts.size() > 1) test::WriteFile(b.data() / "GENERAL.GFL", parts[1]);
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(b.Rig().session, fuzz::Then(fuzz::kPrepared, {"the text sections"}));
  untouched.Check();
  return 0;
}
