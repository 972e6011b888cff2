/*
 * Drives the timing core through its enter and exit probes on a test clock and checks the
 * per-routine records (R), the caller edge lists (gCallers), the per-thread slots (gSlots) and the
 * counters in gTiming. Work advances the clock, so each expected Net, Child or Gross value is the
 * sum of the Work amounts inside the measured interval. Configure and direct writes to gRoutines
 * or gOptions come before the first Enter so the run sees them. ThreadAware uses the same fixture
 * for cases where another thread runs probes while a call is open.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/runtime/core_fixture.h"

namespace kv {
namespace {

using TimingCore = CoreTest;

// Net holds only time spent in the routine itself: 2 gets 10 + 3 = 13, its callee's 5 goes to
// Child, and GrossSum is 13 + 5 = 18. The edge on 3 names 2 as caller with 1 call and 5 units, and
// a routine entered on an empty stack gets caller -1.
TEST_F(TimingCore, CallerGetsCalleeTimeAsChild) {
  Enter(2);
  Work(10);
  Enter(3);
  Work(5);
  Exit(3);
  Work(3);
  Exit(2);
  EXPECT_EQ(R(2).Calls, 1);
  EXPECT_EQ(R(3).Calls, 1);
  EXPECT_EQ(R(2).Net, 13);
  EXPECT_EQ(R(3).Net, 5);
  EXPECT_EQ(R(2).Child, 5);
  EXPECT_EQ(R(3).Child, 0);
  EXPECT_EQ(R(2).GrossSum, 18);
  ASSERT_EQ(gCallers[3].Count, 1u);
  EXPECT_EQ(gCallers[3].Edges[0].Caller, 2);
  EXPECT_EQ(gCallers[3].Edges[0].Calls, 1);
  EXPECT_EQ(gCallers[3].Edges[0].Time, 5);
  EXPECT_EQ(gCallers[2].Edges[0].Caller, -1);
  EXPECT_EQ(ProfGetSingleRuntime(2), 13);
}

// Each of the three nested activations of 4 adds 10 before and after its inner one, so Net is five
// slices, 50. Calls to itself never go into Child; only the Recursive flag records them.
TEST_F(TimingCore, DirectRecursionCountsChildOnlyOutsideTheRoutine) {
  Enter(4);
  Work(10);
  Enter(4);
  Work(10);
  Enter(4);
  Work(10);
  Exit(4);
  Work(10);
  Exit(4);
  Work(10);
  Exit(4);
  EXPECT_EQ(R(4).Calls, 3);
  EXPECT_EQ(R(4).Net, 50);
  EXPECT_EQ(R(4).Child, 0);
  // Each activation's inclusive time: 10, 30 and 50.
  EXPECT_EQ(R(4).GrossSum, 90);
  EXPECT_EQ(gCallers[4].Recursive, 1);
  EXPECT_EQ(gCallers[4].Edges[0].Caller, -1);
}

// Net of 2 is 1 + 4 and of 3 is 2 + 8. Child comes from the outermost activation only: 2's outer
// call spans 1 + 2 + 4 + 8 = 15 and 3's spans 2 + 4 + 8 = 14, giving Child 10 and 4.
TEST_F(TimingCore, RecursionThroughAnotherRoutineKeepsThatRoutinesChildTime) {
  // 2 -> 3 -> 2 -> 3: the inner activations are not counted twice in Child.
  Enter(2);
  Work(1);
  Enter(3);
  Work(2);
  Enter(2);
  Work(4);
  Enter(3);
  Work(8);
  Exit(3);
  Exit(2);
  Exit(3);
  Exit(2);
  EXPECT_EQ(R(2).Net, 5);
  EXPECT_EQ(R(3).Net, 10);
  EXPECT_EQ(R(2).Child + R(2).Net, 15);
  EXPECT_EQ(R(3).Child + R(3).Net, 14);
  EXPECT_EQ(gCallers[2].Recursive, 1);
  EXPECT_EQ(gCallers[3].Recursive, 1);
}

// With Inherited on, entering a routine of the same Group on the same object opens no new record:
// 4's 5 units land in 3's Net, 10 + 5 + 3 = 18, and 4 gets no call.
TEST_F(TimingCore, InheritedCallFoldsIntoTheCallingMethod) {
  RunOptions o;
  o.Inherited = true;
  Configure(o);
  gRoutines[3].Group = 7;  // TB.Create
  gRoutines[4].Group = 7;  // TA.Create
  // Each method passes the address of its own Self parameter.
  int object = 0;
  // Two separate variables hold one object address, so the match is on the object, not on where
  // the Self parameter is stored.
  void* selfOfB = &object;
  void* selfOfA = &object;
  Enter(3, &selfOfB);
  Work(10);
  Enter(4, &selfOfA);
  Work(5);
  Exit(4);
  Work(3);
  Exit(3);
  EXPECT_EQ(R(3).Calls, 1);
  EXPECT_EQ(R(3).Net, 18);
  EXPECT_EQ(R(3).Child, 0);
  EXPECT_EQ(R(4).Calls, 0);
  EXPECT_EQ(R(4).Net, 0);
}

// Same Group but different objects: 4 is an ordinary callee and its 5 units go to 3's Child.
TEST_F(TimingCore, SameGroupOnAnotherObjectIsAnOrdinaryCall) {
  RunOptions o;
  o.Inherited = true;
  Configure(o);
  gRoutines[3].Group = 7;
  gRoutines[4].Group = 7;
  int a = 0, b = 0;
  void* selfA = &a;
  void* selfB = &b;
  Enter(3, &selfA);
  Work(10);
  Enter(4, &selfB);
  Work(5);
  Exit(4);
  Exit(3);
  EXPECT_EQ(R(4).Calls, 1);
  EXPECT_EQ(R(4).Net, 5);
  EXPECT_EQ(R(3).Child, 5);
}

// Because 4 is deactivated, 3 keeps 10 + 5 per round in Net, 30 over two rounds, and 4 records no
// calls.
TEST_F(TimingCore, DeactivatedRoutineAddsItsTimeToTheCaller) {
  gRoutines[4].Deactivated = 1;
  for (int i = 0; i < 2; ++i) {
    Enter(3);
    Work(10);
    Enter(4);
    Work(5);
    Exit(4);
    Exit(3);
  }
  EXPECT_EQ(R(4).Calls, 0);
  EXPECT_EQ(R(4).Net, 0);
  EXPECT_EQ(R(3).Calls, 2);
  EXPECT_EQ(R(3).Net, 30);
  EXPECT_EQ(R(3).Child, 0);
}

// An Exit that names a routine other than the top frame, or comes on an empty stack, changes
// neither the depth nor any record.
TEST_F(TimingCore, MismatchedAndUnbalancedExitsChangeNothing) {
  Enter(5);
  Work(10);
  Exit(7);
  EXPECT_EQ(gSlots[0].Depth, 1);
  EXPECT_EQ(R(5).Net, 0);
  EXPECT_EQ(R(7).Calls, 0);
  Exit(5);
  EXPECT_EQ(R(5).Net, 10);
  Exit(5);  // empty stack
  EXPECT_EQ(R(5).Calls, 1);
  EXPECT_EQ(R(5).Net, 10);
  EXPECT_EQ(gSlots[0].Depth, 0);
}

// Between StopCounting and ContinueCounting the clock time 5 + 4 + 6 = 15 goes to kWaitingRoutine
// as one call with caller -1. 3 is only flagged Called, and 2 keeps 10 + 3 = 13.
TEST_F(TimingCore, WaitingTimeLeavesTheCallerAndCalleesOut) {
  Enter(2);
  Work(10);
  StopCounting();
  Work(5);
  Enter(3);  // recorded nowhere while waiting
  Work(4);
  Exit(3);
  Work(6);
  ContinueCounting();
  Work(3);
  Exit(2);
  EXPECT_EQ(R(3).Calls, 0);
  EXPECT_EQ(R(3).Called, 1);
  EXPECT_EQ(R(2).Net, 13);
  EXPECT_EQ(R(2).Child, 0);
  EXPECT_EQ(R(kWaitingRoutine).Calls, 1);
  EXPECT_EQ(R(kWaitingRoutine).Net, 15);
  EXPECT_EQ(gCallers[kWaitingRoutine].Edges[0].Caller, -1);
}

// Entering adds the start correction to the callee's start and takes the stop correction off the
// caller's end. Exiting takes the stop correction off the callee's end and adds the start
// correction to the caller's resume. So 3 gets 29 - 22 = 7 and 2 gets 17 - 2 plus 39 - 34.
TEST_F(TimingCore, CorrectionsMoveTheStamps) {
  ProfSetStopKorrEnter(3);
  ProfSetStartKorrEnter(2);
  ProfSetStopKorrExit(1);
  ProfSetStartKorrExit(4);
  Enter(2);  // starts at 0 + 2
  Work(20);
  Enter(3);  // 2's own time ends at 20 - 3; 3 starts at 22
  Work(10);
  Exit(3);  // ends at 30 - 1; 2 resumes at 34
  Work(10);
  Exit(2);  // ends at 40 - 1
  EXPECT_EQ(R(3).Net, 7);
  EXPECT_EQ(R(2).Net, 15 + 5);
  EXPECT_EQ(ProfGetStopAct(), 39);
}

// The start moves to 100 while the exit stamp is 10; the negative slice is stored as 0, but the
// call still counts.
TEST_F(TimingCore, NegativeSlicesCountAsZero) {
  ProfSetStartKorrEnter(100);
  Enter(2);
  Work(10);
  Exit(2);
  EXPECT_EQ(R(2).Calls, 1);
  EXPECT_EQ(R(2).Net, 0);
}

// The third Enter argument is compared with gOptions.ProfDate. A differing stamp on routine 1 is
// ignored, and only routines from 2 on set DateMismatch.
TEST_F(TimingCore, DateStampMismatchIsMarkedFromRoutineTwoOn) {
  gOptions.ProfDate = 0x1234;
  Enter(1, nullptr, 0x9999);
  Exit(1);
  EXPECT_FALSE(gTiming.DateMismatch);
  Enter(2, nullptr, 0x1234);
  Exit(2);
  EXPECT_FALSE(gTiming.DateMismatch);
  Enter(2, nullptr, 0x9999);
  Exit(2);
  EXPECT_TRUE(gTiming.DateMismatch);
}

// Per-call Net is 7, 3 or 9, and Gross adds the callee's 1, giving minima 3 and 4 and maxima 9 and
// 10.
TEST_F(TimingCore, MinimaAndMaximaPerCall) {
  RunOptions o;
  o.MiniMax = true;
  Configure(o);
  for (int cycles : {7, 3, 9}) {
    Enter(2);
    Work(cycles);
    Enter(3);
    Work(1);
    Exit(3);
    Exit(2);
  }
  EXPECT_EQ(R(2).MinNet, 3);
  EXPECT_EQ(R(2).MaxNet, 9);
  EXPECT_EQ(R(2).MinGross, 4);
  EXPECT_EQ(R(2).MaxGross, 10);
}

TEST_F(TimingCore, WithoutCallGraphNoEdgesAreKept) {
  RunOptions o;
  o.CallGraph = false;
  Configure(o);
  Enter(2);
  Enter(3);
  Exit(3);
  Exit(2);
  EXPECT_EQ(R(3).Calls, 1);
  EXPECT_EQ(gCallers[3].Count, 0u);
}

// Twenty distinct callers, 10 to 29, each call 5 once, and the list keeps all twenty in order of
// first call. Caller 10's second call adds to its existing edge: 2 calls and 10 + 1 = 11 time.
TEST_F(TimingCore, ManyCallersGrowTheList) {
  for (int caller = 10; caller < 30; ++caller) {
    Enter(caller);
    Enter(5);
    Work(caller);
    Exit(5);
    Exit(caller);
  }
  Enter(10);
  Enter(5);
  Work(1);
  Exit(5);
  Exit(10);
  ASSERT_EQ(gCallers[5].Count, 20u);
  EXPECT_EQ(gCallers[5].Edges[0].Caller, 10);
  EXPECT_EQ(gCallers[5].Edges[0].Calls, 2);
  EXPECT_EQ(gCallers[5].Edges[0].Time, 11);
  EXPECT_EQ(gCallers[5].Edges[19].Caller, 29);
}

// The reset clears calls, Net and the minimum and maximum fields to their initial values but
// leaves GrossSum. A routine number past the tables reads as 0.
TEST_F(TimingCore, ResetSingleRuntimeKeepsGrossSum) {
  Enter(6);
  Work(5);
  Exit(6);
  ProfResetSingleRuntime(6);
  EXPECT_EQ(R(6).Calls, 0);
  EXPECT_EQ(R(6).Net, 0);
  EXPECT_EQ(R(6).MinNet, kInitialMinimum);
  EXPECT_EQ(R(6).MaxGross, -1);
  EXPECT_EQ(R(6).GrossSum, 5);
  EXPECT_EQ(ProfGetSingleRuntime(70000), 0);
}

// After ProfDeActivate the probes only set Called; nothing is pushed, so Depth stays 0.
TEST_F(TimingCore, InactiveProbesRecordNothingButCalledFlags) {
  ProfDeActivate();
  Enter(2);
  Work(5);
  Exit(2);
  EXPECT_EQ(R(2).Calls, 0);
  EXPECT_EQ(R(2).Called, 1);
  EXPECT_EQ(gSlots[0].Depth, 0);
}

// An out-of-range routine number is dropped on both Enter and Exit without disturbing the stack
// for later calls.
TEST_F(TimingCore, RoutineNumbersBeyondTheTablesAreIgnored) {
  Enter(65520);
  Exit(65520);
  Enter(2);
  Exit(2);
  EXPECT_EQ(R(2).Calls, 1);
  EXPECT_EQ(gSlots[0].Depth, 0);
}

// StepThread runs each lambda on one other thread, so 3 is entered and left there while 2 stays
// open on the main thread.
TEST_F(TimingCore, ThreadsKeepTheirOwnStacks) {
  StepThread other;
  Enter(2);
  other.Run([] { Enter(3); });
  Work(10);
  other.Run([] { Exit(3); });
  Exit(2);
  EXPECT_EQ(R(2).Calls, 1);
  EXPECT_EQ(R(3).Calls, 1);
  // 3 ran in its own slot: it is no callee of 2.
  EXPECT_EQ(R(2).Child, 0);
  EXPECT_EQ(gCallers[3].Edges[0].Caller, -1);
  // The second thread's slot was freed when its stack emptied.
  EXPECT_EQ(gSlots[1].ThreadId, 0u);
  EXPECT_EQ(gTiming.HighestSlot, 1);
}

TEST_F(TimingCore, SliceInterruptedByAnotherThreadBecomesTheAverage) {
  StepThread other;
  other.Run([] { Enter(3); });
  Work(10);
  Enter(2);
  Work(10);
  Exit(2);
  // Slice 20, but the main thread ran probes in between: (0 + 20 + 1) div 2.
  other.Run([] { Exit(3); });
  EXPECT_EQ(R(3).Net, 10);
  EXPECT_EQ(R(2).Net, 10);
}

// With MainThreadOnly, probes from any other thread are dropped, calls and time alike.
TEST_F(TimingCore, MainThreadOnlyIgnoresOtherThreads) {
  RunOptions o;
  o.MainThreadOnly = true;
  Configure(o);
  std::thread([] {
    Enter(6);
    Work(5);
    Exit(6);
  }).join();
  Enter(7);
  Work(5);
  Exit(7);
  EXPECT_EQ(R(6).Calls, 0);
  EXPECT_EQ(R(6).Net, 0);
  EXPECT_EQ(R(7).Calls, 1);
  EXPECT_EQ(R(7).Net, 5);
}

TEST_F(TimingCore, ThreadsCountExactlyUnderContention) {
  // Each clock read advances by 1. Eight threads each make 2000 nested calls through 30, so 30
  // must total exactly 16000, and its edge calls must sum to the same number.
  test_clock::SetStepPerRead(1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) {
        Enter(10 + t);
        Enter(30);
        Exit(30);
        Exit(10 + t);
      }
    });
  for (auto& t : threads) t.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(R(10 + t).Calls, 2000);
  EXPECT_EQ(R(30).Calls, 16000);
  std::int64_t edgeCalls = 0;
  for (std::uint32_t i = 0; i < gCallers[30].Count; ++i) edgeCalls += gCallers[30].Edges[i].Calls;
  EXPECT_EQ(edgeCalls, 16000);
}

// The program is never stopped for the tables' size: a thread that finds
// every slot taken runs unmeasured, and is counted with its calls.
TEST_F(TimingCore, ThreadsBeyondTheSlotsRunUnmeasured) {
  // The main thread holds slot 0 and the loop fills the other kSlotCount - 1. The two later
  // threads therefore find no slot, and their 2 threads and 4 calls go only into the unmeasured
  // counters.
  Enter(2);
  // Each of these threads ends with its call open: its slot stays taken.
  for (int i = 1; i < kSlotCount; ++i) std::thread([] { Enter(3); }).join();
  for (int i = 0; i < 2; ++i) {
    std::thread([] {
      Enter(3);
      Enter(4);
      Exit(4);
      Exit(3);
    }).join();
  }
  Exit(2);
  EXPECT_EQ(R(2).Calls, 1);
  EXPECT_EQ(R(3).Calls, kSlotCount - 1);
  EXPECT_EQ(R(4).Calls, 0);
  EXPECT_EQ(gTiming.UnmeasuredThreads, 2);
  EXPECT_EQ(gTiming.UnmeasuredThreadCalls, 4);
  EXPECT_EQ(gTiming.UntimedCalls, 0);
}

// Calls nested deeper than the frame table are counted; their time stays
// with the deepest frame, and the exits find their frames again.
TEST_F(TimingCore, CallsBeyondTheFrameTableAreCountedNotTimed) {
  // kMaxDepth frames of 2 fill the table. The two calls to 3 beyond it are counted in Calls and
  // UntimedCalls but get no frame, so their 7 units join 2's Net: 5 + 7 + 1 = 13.
  for (int i = 0; i < kMaxDepth; ++i) Enter(2);
  EXPECT_EQ(gSlots[0].Depth, kMaxDepth);
  Work(5);
  Enter(3);
  Enter(3);
  Work(7);
  Exit(3);
  Exit(3);
  EXPECT_EQ(gSlots[0].Depth, kMaxDepth);
  Work(1);
  for (int i = 0; i < kMaxDepth; ++i) Exit(2);
  EXPECT_EQ(gSlots[0].Depth, 0);
  EXPECT_EQ(R(3).Calls, 2);
  EXPECT_EQ(R(3).Net, 0);
  EXPECT_EQ(R(2).Calls, kMaxDepth);
  EXPECT_EQ(R(2).Net, 13);
  EXPECT_EQ(gTiming.UntimedCalls, 2);
  EXPECT_EQ(gTiming.UnmeasuredThreads, 0);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

using ThreadAware = CoreTest;

// The waiting interval belongs to the thread that stopped counting and runs from Stop to Continue,
// 5 + 7 + 3 = 15. The other thread's call to 3 is still recorded.
TEST_F(ThreadAware, WaitIntervalIsTheStoppingThreadsOwn) {
  StepThread other;
  Enter(2);
  Work(10);
  StopCounting();
  Work(5);
  other.Run([] {
    Enter(3);
    Work(7);
    Exit(3);
  });
  Work(3);
  ContinueCounting();
  Exit(2);
  EXPECT_EQ(R(kWaitingRoutine).Net, 15);
  EXPECT_EQ(R(3).Calls, 1);
  EXPECT_EQ(R(2).Net, 10);
}

TEST_F(ThreadAware, ExitOfAThreadWithoutSlotLeavesOtherStacksAlone) {
  // The second thread never entered anything and has no slot, so its Exit leaves the main thread's
  // frame for 5 open, and that frame later gets its 4 units.
  Enter(5);
  std::thread([] { Exit(5); }).join();
  EXPECT_EQ(gSlots[0].Depth, 1);
  EXPECT_EQ(R(5).Net, 0);
  Work(4);
  Exit(5);
  EXPECT_EQ(R(5).Net, 4);
}

}  // namespace
}  // namespace kv
