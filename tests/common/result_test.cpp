#include "common/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelorin {
namespace {

struct Why {
  int number;
};

TEST(Result, HoldsAValueOrTheErrorNeverBoth) {
  Result<std::string, Why> got = std::string("text");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "text");
  EXPECT_EQ(got->size(), 4u);

  Result<std::string, Why> failed = Why{2};
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error().number, 2);

  // A value that can only move, as an open file is, comes out whole.
  Result<std::unique_ptr<int>, Why> owned = std::make_unique<int>(7);
  std::unique_ptr<int> taken = std::move(owned).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
}

// A call that gives nothing back is done, or failed with its error.
TEST(Result, OfNothingIsDoneOrHoldsTheError) {
  const Result<void, Why> done;
  EXPECT_TRUE(done);
  EXPECT_TRUE(done.ok());

  auto fail = [](int number) -> Result<void, Why> {
    if (number != 0) return Why{number};
    return {};
  };
  EXPECT_TRUE(fail(0));
  const Result<void, Why> failed = fail(9);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error().number, 9);
}

}  // namespace
}  // namespace pelorin
