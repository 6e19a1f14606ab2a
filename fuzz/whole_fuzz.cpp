// A whole WWIV installation made from the fuzz input, converted end to end: after each run the
// WWIV tree is as it was and nothing outside the VBBS folder has changed, and the run ended with
// one of the program's own outcomes.
#include "harness.h"
#include "support/wwiv_whole.h"

using namespace pelorin;

namespace {

// Where each part of the input goes, below the WWIV folder; parts the input lacks keep the
// whole board's file.
const std::vector<std::string> kFiles = test::WholeBoardFiles();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::getenv("PELORIN_WRITE_SEEDS")) {
    test::Board board;
    test::WriteWholeBoard(board);
    std::vector<Bytes> parts;
    for (const auto& f : kFiles) parts.push_back(test::ReadFile(board.wwiv() / f));
    fuzz::WriteSeedsIfAsked({{"board", fuzz::JoinParts(parts)}});
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = fuzz::Parts(data, size, kFiles.size());
  // The whole board is kept as the state each input starts from.
  auto& b = fuzz::FuzzBoard::Get(test::WriteWholeBoard);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    test::WriteFile(b.board().wwiv() / kFiles[i], parts[i]);
  }
  fuzz::Untouched untouched(b.board());
  auto result = b.Run();
  untouched.Check();
  switch (result.exit_code) {
    case 0:  // done
    case 3:  // a prerequisite is missing
    case 4:  // the answers ran out (a password the answer cannot give)
      break;
    case 1:
      if (result.err.find("pelorin: ") == std::string::npos) fuzz::Fail("an error without a line");
      break;
    default:
      fuzz::Fail("exit code " + std::to_string(result.exit_code));
  }
  return 0;
}
