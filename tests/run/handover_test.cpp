#include "run/handover.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"

namespace pelorin {
namespace {

// DATABASE.CFG as the message areas begin it and the file areas finish it.
TEST(DatabaseList, BegunAnewContinuedAfterWhatItHoldsAndDroppedUnfinished) {
  test::Board board;
  test::StepRig rig(board);
  const std::filesystem::path list = board.vbbs() / "DATABASE.CFG";
  test::WriteFile(list, "earlier list, longer than the new one");

  DatabaseList begun;
  begun.Begin(rig.machine, "C:\\VBBS\\DATABASE.CFG").Write("AB");
  // Still open: the file areas take it up where the message areas left it.
  EXPECT_TRUE(begun.is_open());
  begun.Continue(rig.machine, "C:\\VBBS\\DATABASE.CFG").Write("CD");
  begun.Close();
  EXPECT_FALSE(begun.is_open());
  EXPECT_EQ(test::ReadFile(list), "ABCD");  // the earlier list is gone, not written over

  // Run alone, the file areas add to whatever the list holds.
  DatabaseList alone;
  alone.Continue(rig.machine, "C:\\VBBS\\DATABASE.CFG").Write("EF");
  alone.Close();
  EXPECT_EQ(test::ReadFile(list), "ABCDEF");

  // Begun anew, the list stands under its name only once closed: until then the earlier one
  // is there whole. A step that failed lets go of it unfinished, and the earlier one stays; the
  // next step opens that, after its last byte.
  DatabaseList failed;
  failed.Begin(rig.machine, "C:\\VBBS\\DATABASE.CFG").Write("GH");
  EXPECT_EQ(test::ReadFile(list), "ABCDEF");
  failed.Drop();
  EXPECT_FALSE(failed.is_open());
  EXPECT_EQ(test::ReadFile(list), "ABCDEF");
  failed.Continue(rig.machine, "C:\\VBBS\\DATABASE.CFG").Write("IJ");
  failed.Close();
  EXPECT_EQ(test::ReadFile(list), "ABCDEFIJ");
}

// The names the message areas take reach the file areas, and the file areas' the text sections,
// through the handover of a whole run.
TEST(AreaNames, ALaterAreaIsPassedForTheNamesEarlierStepsTook) {
  test::Board board;
  const test::WwivBoard wwiv;
  test::WriteBoard(board, wwiv);
  test::WriteSubsDat(board.data(), {test::SubBoard{"General", "GENERAL"}});  // LOC00001
  test::WriteFileAreas(
      board, {{.directory = {.name = "Local", .file_name = "LOC00001", .path = "FILES\\LOCAL"}},
              {.directory = {.name = "Texts", .file_name = "GFILE001", .path = "FILES\\TEXTS"}}});
  test::WriteTextSections(board, {{.section = {.name = "One", .file_name = "ONE"}}},
                          board.gfiles());
  const test::RunResult run = board.Run(test::Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(board.vbbs() / "LOC00002"));
  EXPECT_TRUE(std::filesystem::is_directory(board.vbbs() / "GFILE001"));
  EXPECT_TRUE(std::filesystem::is_directory(board.vbbs() / "GFILE002"));
  EXPECT_NE(run.err.find("file area \"Local\": its name LOC00001 is already the name of a message "
                         "database; it is converted as LOC00002"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("text section \"One\": its name GFILE001 is already the name of an "
                         "earlier area; it is converted as GFILE002"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace pelorin
