// File areas as the fuzzer makes them: dirs.dat, the first area's listing SYSOP.DIR and its
// extended descriptions SYSOP.EXT, with the files of both areas' folders present.
#include "files/files.h"
#include "harness.h"
#include "messages/messages.h"
#include "support/wwiv_files.h"

using namespace pelorin;

namespace {

// Runs the file area conversion over a built two-area board that the input partly replaces. The
// builder writes its board first, then up to three parts go over it, so an input with fewer parts
// leaves the rest as the builder made it. The Untouched snapshot has to follow these writes and
// precede the run, or the harness's own files would count as changes.
const test::WwivDirectory kSysop{
    "Sysop Files", "SYSOP", "D:\\WWIV\\DLOADS\\SYSOP\\", 10, 0, 0, 500};
const test::WwivDirectory kGames{"Games", "GAMES", "DLOADS\\GAMES", 20, 0, 0, 100};

// GONE.ARJ is put in neither folder, which gives the step a listed file that is absent.
const std::vector<test::WwivListedFile> kListed = {
    {test::WwivFileName("TOOLS.ZIP"), "Handy tools", "01/02/93", "SYSOP #1", 3, 0, 1, 12},
    {test::WwivFileName("README"), "Read me first, then the rest of it", "12/31/92", "ZED #7 @813",
     0, 813, 7, 6},
    {test::WwivFileName("GONE.ARJ"), "Not on disk", "01/01/93", "SYSOP #1", 0, 0, 1, 0},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Bytes dirs = test::DirectoryRecordBytes(kSysop) + test::DirectoryRecordBytes(kGames);
  // Two blocks carry the name TOOLS.ZIP and README's text is empty, so the seed covers duplicate
  // and empty descriptions.
  Bytes ext = test::ExtBytes({{test::WwivFileName("TOOLS.ZIP"), "Ten bytes.", {}},
                              {test::WwivFileName("README"), "", {}},
                              {test::WwivFileName("TOOLS.ZIP"), "Replaces the first one.", {}}});
  fuzz::WriteSeedsIfAsked({{"two-areas", fuzz::JoinParts({dirs, test::ListingBytes(kListed), ext})},
                           {"stale", fuzz::JoinParts({dirs, test::ListingBytes(kListed, 1), ""})}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Cuts at the first two marks at most; a third mark stays in the last part's bytes.
  auto parts = fuzz::Parts(data, size, 3);
  auto& b = fuzz::FuzzBoard::Get();
  test::WriteFileAreas(
      b.board(), {{kSysop, kListed, {}, {}, {{"TOOLS.ZIP", "PK tools"}, {"README", "read\r\n"}}},
                  {kGames, {kListed[1]}, {}, {}, {{"README", "games\r\n"}}}});
  test::WriteFile(b.data() / "DIRS.DAT", parts[0]);
  if (parts.size() > 1) test::WriteFile(b.data() / "SYSOP.DIR", parts[1]);
  if (parts.size() > 2) test::WriteFile(b.data() / "SYSOP.EXT", parts[2]);
  fuzz::Untouched untouched(b.board());
  fuzz::RunSteps(b.Rig().session,
                 fuzz::Then(fuzz::kPrepared, {"the message areas", "the file areas"}));
  untouched.Check();
  return 0;
}
