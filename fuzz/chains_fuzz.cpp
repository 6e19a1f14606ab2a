// chains.dat and the node list bbsdata.net as the fuzzer makes them: the doors and network host
// writers read them.
#include "config/config.h"
#include "harness.h"

using namespace pelorin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  test::WwivBoard board;
  test::NetNode self;
  self.system_number = 1234;
  self.host = 1;
  fuzz::WriteSeedsIfAsked(
      {{"board", fuzz::JoinParts({test::BuildChainsDat(board.chains),
                                  test::BuildBbsDataNet({board.nodes[0], self})})}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = fuzz::Parts(data, size, 2);
  auto& b = fuzz::FuzzBoard::Get();
  test::WriteFile(b.board().data() / "CHAINS.DAT", parts[0]);
  if (parts.size() > 1) test::WriteFile(b.board().data() / "BBSDATA.NET", parts[1]);
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(b.Rig().session, fuzz::Then(fuzz::kPrepared, {"nethost.cfg", "doors.cfg"}));
  untouched.Check();
  return 0;
}
