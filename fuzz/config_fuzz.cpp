// config.dat as the fuzzer makes it, on an otherwise sound board: intake, every configuration
// writer and the user conversion (which takes the level table) run on it.
#include "config/config.h"
#include "harness.h"
#include "users/users.h"

using namespace pelorin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  test::WwivConfigFile plain;
  test::WwivConfigFile local;
  local.node_number = 0;
  local.msgs_dir = "MSGS";
  local.data_dir = "DATA\\";
  local.size = 1200;
  fuzz::WriteSeedsIfAsked({{"plain", plain.Build()}, {"local-short", local.Build()}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& b = fuzz::FuzzBoard::Get();
  test::WriteFile(b.board().wwiv() / "CONFIG.DAT",
                  std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(
      b.Rig().session,
      fuzz::Then(fuzz::kPrepared, {"main.cfg", "channels.cfg", "secure.cfg", "nethost.cfg",
                                   "ctrlpanl.cfg", "doors.cfg", "the users"}));
  untouched.Check();
  return 0;
}
