// The process stack's order rules: push, find top-down, raise, removal from anywhere, release.
#include "core/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its releases (with the count at the time) and its destruction.
class RecordingProcess : public CProcess {
 public:
  // The vector is borrowed, not owned: it must outlive the process, because the destructor still
  // writes to it.
  RecordingProcess(const char* name, std::vector<std::string>* events)
      : CProcess(name), events_(events) {}
  ~RecordingProcess() override { events_->push_back("destroy " + name()); }
  // The hook sees the count before the reference is dropped, so a process with a single reference
  // logs "release X 1" and not 0.
  void OnRelease() override {
    events_->push_back("release " + name() + " " + std::to_string(refCount()));
  }

 private:
  std::vector<std::string>* events_;
};

// Processes are kept in one stack shared by the whole program, so each test has to start and end
// with it empty.
class ProcessStack : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so processes a test left behind can still log
  // into events.
  void TearDown() override { ReleaseAllProcesses(); }

  // Constructing the process puts it on the stack, so the new pointer needs no other owner; it
  // stays valid until its last reference is released.
  CProcess* Push(const char* name) { return new RecordingProcess(name, &events); }

  // The names from the bottom up, separated by blanks.
  static std::string Order() {
    std::string order;
    // Index 0 is the top, so the walk starts at count - 1, the bottom. The test comes before the
    // decrement, which lets an unsigned index reach 0 without wrapping: three processes give 2, 1,
    // 0.
    for (size_t i = GetProcessCount(); i-- > 0;) {
      order += GetProcessFromTop(i)->name();
      if (i) order += ' ';
    }
    return order;
  }

  std::vector<std::string> events;
};

TEST_F(ProcessStack, EmptyStackAnswersNothing) {
  EXPECT_EQ(FindProcess(nullptr), nullptr);
  EXPECT_EQ(FindProcess("Script"), nullptr);
  EXPECT_FALSE(IsTopProcess("Script"));
  EXPECT_EQ(GetProcessFromTop(0), nullptr);
  EXPECT_EQ(RaiseProcess("Script"), nullptr);
  EXPECT_EQ(GetProcessCount(), 0u);
}

TEST_F(ProcessStack, ConstructionPushesWithTheStartingState) {
  CProcess* only = Push("Title");
  EXPECT_EQ(only->refCount(), 1);
  EXPECT_TRUE(only->active);
  EXPECT_TRUE(only->shown);
  // A process that overrides none of these answers 1 to each call.
  EXPECT_EQ(only->Update(0.016), 1);
  EXPECT_EQ(only->Draw(), 1);
  EXPECT_EQ(only->WndProc(nullptr, 0x100, 0, 0), 1);
  // A null name asks for the top process, whatever it is called.
  EXPECT_EQ(FindProcess(nullptr), only);
  EXPECT_EQ(GetProcessFromTop(0), only);
  EXPECT_EQ(GetProcessFromTop(1), nullptr);
  EXPECT_TRUE(IsTopProcess("Title"));
}

TEST_F(ProcessStack, FindsTheNameNearestTheTopByExactBytes) {
  CProcess* lower = Push("Dialog");
  Push("Script");
  CProcess* upper = Push("Dialog");
  Push("SystemMenu");

  EXPECT_EQ(FindProcess("Dialog"), upper);
  EXPECT_NE(FindProcess("Dialog"), lower);
  // One name differs in case, one is a prefix, one is longer and one is empty: a match needs the
  // whole name.
  for (const char* other : {"dialog", "Dialo", "Dialogs", ""}) {
    EXPECT_EQ(FindProcess(other), nullptr) << other;
  }
  EXPECT_TRUE(IsTopProcess("SystemMenu"));
  EXPECT_FALSE(IsTopProcess("systemmenu"));
  // Unlike FindProcess, a null name does not stand for the top here.
  EXPECT_FALSE(IsTopProcess(nullptr));
  EXPECT_EQ(GetProcessFromTop(3), lower);
  EXPECT_EQ(GetProcessFromTop(4), nullptr);
}

TEST_F(ProcessStack, RaiseMovesOneProcessToTheTop) {
  struct Case {
    const char* raise;
    bool found;
    const char* order;
  };
  const Case cases[] = {
      {"Script", true, "Guild Dup Battle Dup Script"},  // from the middle
      {"Dup", true, "Script Guild Dup Battle Dup"},     // the nearer of two, already the top
      {"Guild", true, "Script Dup Battle Dup Guild"},
      {"Nobody", false, "Script Guild Dup Battle Dup"},
  };
  for (const Case& c : cases) {
    Push("Script");
    Push("Guild");
    Push("Dup");
    Push("Battle");
    CProcess* top = Push("Dup");
    CProcess* raised = RaiseProcess(c.raise);
    EXPECT_EQ(raised != nullptr, c.found) << c.raise;
    EXPECT_EQ(Order(), c.order) << c.raise;
    // Both "Dup" entries read the same in Order(), so only the pointer tells which of them was
    // raised.
    if (std::string(c.raise) == "Dup") {
      EXPECT_EQ(raised, top);
    }
    // Every row rebuilds the same five processes, so the stack must be emptied before the next
    // one.
    ReleaseAllProcesses();
  }
}

TEST_F(ProcessStack, DestroyingFromTheMiddleKeepsTheOthersInOrder) {
  Push("A");
  CProcess* middle = Push("B");
  Push("C");
  CProcess* top = Push("D");

  // The count is 1 after construction, so this call destroys the process, and destruction takes it
  // off the stack.
  middle->Release();
  EXPECT_EQ(Order(), "A C D");
  EXPECT_FALSE(RemoveProcess(middle));

  // The count goes 1, 2, 1 here; the next Release brings it to 0.
  top->AddRef();
  top->Release();
  EXPECT_EQ(Order(), "A C D");  // a reference was still held
  top->Release();
  EXPECT_EQ(Order(), "A C");
  EXPECT_TRUE(IsTopProcess("C"));
}

TEST_F(ProcessStack, RemovedProcessLeavesTheStackOnce) {
  CProcess* a = Push("A");
  Push("B");
  RaiseProcess("A");
  EXPECT_EQ(Order(), "B A");
  // Removal takes the process off the stack without destroying it, so the test now owns it and
  // deletes it below.
  EXPECT_TRUE(RemoveProcess(a));
  EXPECT_EQ(Order(), "B");
  EXPECT_FALSE(RemoveProcess(a));
  delete a;  // no longer on the stack: its destructor finds nothing to remove
  EXPECT_EQ(Order(), "B");
}

TEST_F(ProcessStack, ReleaseAllReleasesTheTopUntilEmpty) {
  Push("Bottom");
  CProcess* held = Push("Held");
  held->AddRef();
  held->AddRef();

  ReleaseAllProcesses();

  // Held has three references, one from construction and two added, so it is released three times
  // before Bottom is touched.
  const std::vector<std::string> expected = {
      "release Held 3", "release Held 2",   "release Held 1",
      "destroy Held",   "release Bottom 1", "destroy Bottom",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(GetProcessCount(), 0u);
}

}  // namespace
