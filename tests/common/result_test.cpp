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

}  // namespace
}  // namespace pelorin
