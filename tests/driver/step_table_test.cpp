// The table of the steps after the intake: the conversion, the check and the verifier run it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/driver.h"

namespace pelorin {
namespace {

TEST(StepTable, EveryStepSaysWhatItReadsAndWrites) {
  const std::span<const NamedStep> steps = StepsAfterIntake();
  ASSERT_EQ(steps.size(), 15u);  // steps 3 to 17
  std::set<std::string> names;
  for (const NamedStep& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_TRUE(names.insert(step.name).second) << "named twice";
    EXPECT_NE(std::string(step.reads), "");
    EXPECT_NE(std::string(step.writes), "");
    EXPECT_NE(step.run, nullptr);
  }
  // What the check and the verifier pass over is said by the table, not by which routine it is.
  EXPECT_EQ(std::string(steps.front().name), "the archive expansion");
  EXPECT_EQ(steps.front().part, StepPart::kDistribution);
  EXPECT_EQ(std::string(steps.back().name), "the final set-up");
  EXPECT_EQ(steps.back().part, StepPart::kFinishing);
  for (const NamedStep& step : steps.subspan(1, steps.size() - 2)) {
    EXPECT_EQ(step.part, StepPart::kBoardData) << step.name;
  }
}

}  // namespace
}  // namespace pelorin
