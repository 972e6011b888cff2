/*
 * Tests how measuring is switched on and off at run time. ProfActivate and ProfDeActivate set one
 * switch that is not counted. A routine marked Activating measures its own calls and its callees
 * while it runs. SetUp begins each test inactive, with routine 5 marked.
 */
#include <gtest/gtest.h>

#include "tests/runtime/core_fixture.h"

namespace kv {
namespace {

class Activation : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ProfDeActivate();
    gRoutines[5].Activating = 1;
  }
};

// Two activations are undone by one deactivation.
TEST_F(Activation, ApiBitIsNotCounted) {
  ProfActivate();
  ProfActivate();
  EXPECT_TRUE(ProfIstAktiv());
  ProfDeActivate();
  EXPECT_FALSE(ProfIstAktiv());
  Enter(2);
  Exit(2);
  EXPECT_EQ(R(2).Calls, 0);
}

TEST_F(Activation, ActivatingMethodMeasuresItselfAndItsCallees) {
  Enter(2);  // not measured
  // Work(3) in 5 becomes its Net, and Work(4) in 6 becomes its Child time.
  Enter(5);
  EXPECT_TRUE(ProfIstAktiv());
  Work(3);
  Enter(6);
  Work(4);
  Exit(6);
  Exit(5);
  EXPECT_FALSE(ProfIstAktiv());
  Exit(2);
  Enter(6);
  Exit(6);
  EXPECT_EQ(R(2).Calls, 0);
  EXPECT_EQ(R(5).Calls, 1);
  EXPECT_EQ(R(5).Net, 3);
  EXPECT_EQ(R(5).Child, 4);
  EXPECT_EQ(R(6).Calls, 1);
}

TEST_F(Activation, NestedActivatingCallsKeepMeasuring) {
  Enter(5);
  Enter(5);
  Exit(5);
  EXPECT_TRUE(ProfIstAktiv());
  Exit(5);
  EXPECT_FALSE(ProfIstAktiv());
  EXPECT_EQ(R(5).Calls, 2);
}

TEST_F(Activation, DeactivatingInsideAnActivatingMethodWaitsForItsReturn) {
  ProfActivate();
  Enter(5);
  Work(2);
  // Deactivating inside routine 5 takes effect only when 5 returns.
  ProfDeActivate();
  EXPECT_TRUE(ProfIstAktiv());
  Enter(6);
  Work(3);
  Exit(6);
  Exit(5);
  EXPECT_FALSE(ProfIstAktiv());
  EXPECT_EQ(R(5).Calls, 1);
  EXPECT_EQ(R(5).Net, 2);
  EXPECT_EQ(R(5).Child, 3);
}

TEST_F(Activation, ActivatingWhileActiveKeepsTheStacks) {
  Enter(5);
  Enter(6);
  ProfActivate();
  EXPECT_EQ(gSlots[0].Depth, 2);
  ProfDeActivate();
  EXPECT_EQ(gSlots[0].Depth, 2);
}

// Activating from inactive clears the stacks, so the later Exits record no time.
TEST_F(Activation, ActivatingFromInactiveDropsStaleStacks) {
  ProfActivate();
  Enter(2);
  Enter(3);
  ProfDeActivate();
  EXPECT_EQ(gSlots[0].Depth, 0);
  ProfActivate();
  Exit(3);
  Exit(2);
  EXPECT_EQ(R(2).Net, 0);
  EXPECT_EQ(R(3).Net, 0);
  EXPECT_EQ(gSlots[0].Depth, 0);
}

}  // namespace
}  // namespace kv
