/*
 * Checks the call-graph view, the critical-path search, the back/next history and TIntQueue.
 * GraphTest loads graph/prog.txt before each test. Find looks up a record by unit, class and
 * method and fails the test, naming the method, when FindRecord returns 0. Methods maps record
 * numbers to method names so a path can be compared as a list of strings. The assertions cover
 * slots, styles, overflow text and placeholder records as BuildCallGraph and FindCriticalPath
 * produce them.
 */
#include <gtest/gtest.h>

#include "viewer/call_graph.h"
#include "viewer/critical_path.h"
#include "viewer/table_search.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using testing::DataFile;
using testing::LoadFirst;
using testing::RecordingNotifier;
using Strings = std::vector<std::string>;

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An assertion failure in SetUp ends the test before its body runs against an empty model.
    ASSERT_EQ(LoadFirst(model, notifier, DataFile("graph/prog.txt")), kLoadOk);
  }
  int Find(const char* unit, const char* klass, const char* method) {
    int n = FindRecord(model, unit, klass, method);
    EXPECT_NE(n, 0) << method;
    return n;
  }
  Strings Methods(const std::vector<int>& records) {
    Strings out;
    for (int n : records) out.push_back(model.Record(n).Text(ColMethod));
    return out;
  }
  RunModel model;
  RecordingNotifier notifier;
};

TEST_F(GraphTest, FifteenCallersAndTheFoldedRest) {
  CallGraphView view = BuildCallGraph(model, Find("Graph", "THub", "Hub"));
  // Hub has twenty callers: fifteen get nodes, and the remaining five are folded into the overflow
  // text.
  ASSERT_EQ(view.callers.nodes.size(), 15u);
  // Sixteen entries: no offset; the largest caller stands out.
  EXPECT_EQ(view.callers.nodes[0].slot, 0);
  EXPECT_EQ(view.callers.nodes[0].method, "Caller02");
  EXPECT_EQ(view.callers.nodes[0].style, TShapeStil::stCaller);
  EXPECT_EQ(view.callers.nodes[1].style, TShapeStil::stSlowCaller);
  EXPECT_EQ(view.callers.nodes[14].slot, 14);
  EXPECT_EQ(view.callers.nodes[0].callsText, "1");
  EXPECT_EQ(view.callers.nodes[0].timeText, "98.000 \xC2\xB5s");
  // The overflow text gives the number of folded callers and their summed time.
  EXPECT_EQ(view.callers.overflow, "+ 5 other procedures with 50.000 \xC2\xB5s");
  // The callee is not in this run: the "not loaded" placeholder, without hint.
  ASSERT_EQ(view.callees.nodes.size(), 1u);
  // A callee that is missing from this run is shown as the kUnknownProc record, whose unit text is
  // "-procedure".
  EXPECT_EQ(view.callees.nodes[0].record, kUnknownProc);
  EXPECT_EQ(view.callees.nodes[0].unit, "-procedure");
  EXPECT_FALSE(view.callees.nodes[0].hint);
  EXPECT_EQ(view.callees.nodes[0].style, TShapeStil::stCalled);
  EXPECT_EQ(view.middle[ColMethod], "Hub");
  // middle holds the selected method's row cells, indexed by column.
  EXPECT_EQ(view.middle[0], "1");
  EXPECT_EQ(view.timeCaption, "Time:");
}

TEST_F(GraphTest, SlotsAreSymmetric) {
  CallGraphView pair = BuildCallGraph(model, Find("Pair", "---", "Pair"));
  ASSERT_EQ(pair.callers.nodes.size(), 2u);
  EXPECT_EQ(pair.callers.nodes[0].slot, 1);  // even count: centre left empty
  EXPECT_EQ(pair.callers.nodes[1].slot, 2);
  EXPECT_FALSE(pair.callees.busLink);
  EXPECT_TRUE(pair.callees.nodes.empty());
  CallGraphView trio = BuildCallGraph(model, Find("Pair", "---", "Trio"));
  // Trio has three callers, an odd count, so its first caller takes slot 0.
  EXPECT_EQ(trio.callers.nodes[0].slot, 0);
  EXPECT_TRUE(trio.callers.nodes[2].recursive);  // Self.Again calls itself
  // The view's recursiveMark is set when the shown method calls itself.
  EXPECT_TRUE(BuildCallGraph(model, Find("Self", "---", "Again")).recursiveMark);
}

TEST_F(GraphTest, CycleModeCaptions) {
  RunModel cycles;
  // The extra arguments load run 1 in cycle mode. The caption then switches to cycles, and the
  // folded sum is written with thousands separators.
  ASSERT_EQ(LoadFirst(cycles, notifier, DataFile("graph/prog.txt"), 1, true), kLoadOk);
  CallGraphView view = BuildCallGraph(cycles, FindRecord(cycles, "Graph", "THub", "Hub"));
  EXPECT_EQ(view.timeCaption, "Cycles:");
  EXPECT_EQ(view.callers.overflow, "+ 5 other procedures with 50,000 Cycles");
  // A window passes the words in its language.
  EXPECT_EQ(OverflowText(view.callers, true, "weitere Prozeduren mit", "Zyklen"),
            "+ 5 weitere Prozeduren mit 50,000 Zyklen");
  // A side with nothing folded gives an empty overflow text.
  EXPECT_EQ(OverflowText(view.callees, true), "");
}

TEST_F(GraphTest, CriticalPath) {
  // Nothing called: nothing shown.
  EXPECT_TRUE(FindCriticalPath(model, Find("Chain", "---", "Step12")).records.empty());
  // Record 0 is accepted and gives an empty path.
  EXPECT_TRUE(FindCriticalPath(model, 0).records.empty());
  // The most expensive callee calls nothing: two nodes.
  CriticalPath two = FindCriticalPath(model, Find("Chain", "---", "Step11"));
  EXPECT_EQ(Methods(two.records), (Strings{"Step11", "Step12"}));
  EXPECT_FALSE(two.continues);
  // Longer than ten: cut, and marked as going on.
  CriticalPath longest = FindCriticalPath(model, Find("Chain", "---", "Step01"));
  // The path stops at ten records, and continues records that it was cut.
  EXPECT_EQ(longest.records.size(), 10u);
  EXPECT_EQ(model.Record(longest.records[9]).Text(ColMethod), "Step10");
  EXPECT_TRUE(longest.continues);
  // A method that calls itself first repeats down to the tenth node.
  CriticalPath self = FindCriticalPath(model, Find("Self", "---", "Again"));
  // Each step follows the most expensive callee, so a method whose top callee is itself keeps
  // picking itself until it reaches the ten-node cap.
  EXPECT_EQ(Methods(self.records), Strings(10, "Again"));
  // A callee not in the run ends the path at its placeholder.
  CriticalPath hub = FindCriticalPath(model, Find("Graph", "THub", "Hub"));
  // The placeholder is added as the last node, and the path ends there.
  EXPECT_EQ(hub.records, (std::vector<int>{Find("Graph", "THub", "Hub"), kUnknownProc}));
}

TEST_F(GraphTest, BackAndNext) {
  CallGraphHistory history;
  EXPECT_FALSE(history.CanBack());
  history.Show(1);
  history.Show(2);
  history.Show(3);
  // After showing 1, 2 and 3, Back returns 2 and then 1. A further Back at the oldest entry
  // returns 0 without moving, which is why the next call to Next returns 2.
  EXPECT_EQ(history.Back(), 2);
  EXPECT_EQ(history.Back(), 1);
  EXPECT_FALSE(history.CanBack());
  EXPECT_EQ(history.Back(), 0);
  EXPECT_EQ(history.Next(), 2);
  EXPECT_EQ(history.Next(), 3);
  EXPECT_FALSE(history.CanNext());
  history.Reset();
  // Reset clears the list, so Current is 0 again and neither direction is available.
  EXPECT_EQ(history.Current(), 0);
  EXPECT_FALSE(history.CanBack());
}

TEST(IntQueue, StackOfRecordNumbers) {
  TIntQueue queue;
  // Values come back last in, first out, and -1 is returned when nothing is left.
  EXPECT_EQ(queue.GetValue(), -1);
  queue.InsertValue(7);
  queue.InsertValue(9);
  queue.InsertValue(9);
  // Duplicates are kept, so the two inserts of 9 count separately.
  EXPECT_EQ(queue.GetCount(), 3);
  EXPECT_EQ(queue.GetValue(), 9);
  EXPECT_EQ(queue.GetValue(), 9);
  EXPECT_EQ(queue.GetCount(), 1);
  queue.InsertValue(3);
  // DelQueue drops everything still held, including the 7 and the 3.
  queue.DelQueue();
  EXPECT_EQ(queue.GetCount(), 0);
  EXPECT_EQ(queue.GetValue(), -1);
  EXPECT_EQ(queue.GetCount(), 0);
}

}  // namespace
}  // namespace kv
