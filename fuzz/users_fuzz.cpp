// user.lst as the fuzzer makes it: the user conversion and the votes read from it. The first
// byte picks the record length config.dat gives (700 or 832).
#include "harness.h"
#include "users/users.h"

using namespace pelorin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  test::WwivUser sysop;
  sysop.votes = {{1, 1}, {2, 3}};
  test::WwivUser other;
  other.name = "ZED";
  other.mail_node = 30000;
  other.security_level = 255;
  fuzz::WriteSeedsIfAsked({{"700", Bytes(1, '\0') + test::UserList({sysop, other})},
                           {"832", "\x01" + test::UserList({sysop}, 832, '\xff')}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto& b = fuzz::FuzzBoard::Get();
  test::WwivConfigFile config;
  config.user_record_length = (data[0] & 1) ? 832 : 700;
  test::WriteFile(b.board().wwiv() / "CONFIG.DAT", config.Build());
  test::WriteFile(b.board().data() / "USER.LST",
                  std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  test::WriteFile(b.board().data() / "VOTING.DAT",
                  test::VotingFile({{"One?", {"a", "b"}, {}}, {"Two?", {"x", "y", "z"}, {}}}));
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(b.Rig().session, fuzz::Then(fuzz::kIntake, {"the users", "the voting questions"}));
  untouched.Check();
  return 0;
}
