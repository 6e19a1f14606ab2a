#include "run/handover.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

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

  // A step that failed lets go of it; the next step opens it anew, after its last byte.
  DatabaseList failed;
  failed.Begin(rig.machine, "C:\\VBBS\\DATABASE.CFG").Write("GH");
  failed.Drop();
  EXPECT_FALSE(failed.is_open());
  failed.Continue(rig.machine, "C:\\VBBS\\DATABASE.CFG").Write("IJ");
  failed.Close();
  EXPECT_EQ(test::ReadFile(list), "GHIJ");
}

}  // namespace
}  // namespace pelorin
