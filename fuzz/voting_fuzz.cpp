// voting.dat as the fuzzer makes it, with users who voted on it.
#include "harness.h"
#include "users/users.h"

using namespace pelorin;

// Runs the user and voting conversions with the whole input as voting.dat, uncut by part marks.
// The two users are written anew for each input, since Get sets the board back. Users are
// converted before the votes step.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked({{"two", test::VotingFile({{"Best editor?", {"vi", "emacs", "edlin"}, {}},
                                                     {},
                                                     {"Coffee?", {"yes", "no"}, 25}})}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& b = fuzz::FuzzBoard::Get();
  test::WwivUser one;
  // Against the seed's questions, these votes include a question past the last (20), an answer far
  // out of range (255) and a vote on the blank second question.
  one.votes = {{1, 2}, {3, 1}, {20, 5}};
  test::WwivUser two;
  two.name = "TWO";
  two.votes = {{1, 255}, {2, 1}};
  test::WriteFile(b.board().data() / "USER.LST", test::UserList({one, two}));
  test::WriteFile(b.board().data() / "VOTING.DAT",
                  std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(b.Rig().session, fuzz::Then(fuzz::kIntake, {"the users", "the voting questions"}));
  untouched.Check();
  return 0;
}
