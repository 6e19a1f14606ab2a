// Names as WWIV stores them reach the platform layer with DOS's own spelling: a file without an
// extension is listed as "README  .   ", which DOS opens as README.
#include <gtest/gtest.h>

#include "dos/machine.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

TEST(DosNames, ATrailingDotNamesTheFileWithoutExtension) {
  TempDir temp;
  WriteFile(temp.path() / "AREA" / "README", "read me");
  dos::Machine machine({{'C', temp.path()}}, temp.path());
  EXPECT_EQ(machine.Find("C:\\AREA\\README."), temp.path() / "AREA" / "README");
  EXPECT_EQ(machine.Find("area.\\readme."), temp.path() / "AREA" / "README");
  EXPECT_EQ(machine.HostPathForCreate("C:\\AREA\\NEW."), temp.path() / "AREA" / "NEW");
  EXPECT_EQ(machine.OpenReadOnly("C:\\AREA\\README.").ReadAll(), "read me");
}

TEST(DosNames, AListedFileWithoutExtensionIsCopied) {
  Board board;
  WriteWholeBoard(board);  // lists "README  .   ", whose file is README
  const RunResult run = board.Run(Answers(WwivBoard{}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadFile(board.vbbs() / "SYSOP" / "README"), "read\r\n");
  EXPECT_NE(run.err.find("2 files listed, 2 copied"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pelorin::test
