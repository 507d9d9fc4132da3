// The script stack: the notifications of each transfer in order, chained transfers within one run,
// waiting, the result errors, the transfer limit and the frame queries.
#include "script/script_stack.h"

#include <vector>

#include "script/script_vars.h"
#include "script_test_support.h"

namespace {

using Event = ScriptStackEvent;
// Shared by the tests of this suite and filled by Record. Tests clear it after their setup
// transfers, so a comparison covers just the step that follows.
std::vector<Event> g_events;
int g_answerToMayResume = 1;

// Answers 1 to everything except kMayResume, whose answer a test picks through
// g_answerToMayResume; 0 there keeps the caller from being entered again after a return.
int32_t Record(CLuaScripter*, Event event, int32_t, int32_t) {
  g_events.push_back(event);
  return event == Event::kMayResume ? g_answerToMayResume : 1;
}

// A module whose loop returns what the variable "<name>_do" selects, counting its entries.
std::string Module(const std::string& id, const std::string& loopBody) {
  // The loop body is pasted in as Lua text and can read its label as l. Each run of the jump
  // function adds one to "<id>_jumps", and the exist function knows just the labels 'top' and 'x'.
  return "function _" + id + "_jump_(l) SetVar('" + id + "_jumps', GetVar('" + id +
         "_jumps') + 1) end\n" + "function _" + id +
         "_exist_(l) return l == 'top' or l == 'x' end\n" + "function _" + id + "_loop_(l) " +
         loopBody + " end\n";
}

class ScriptStackTest : public ScriptTest {
 protected:
  // The base SetUp comes first because it sets the data roots that script paths are built from.
  // Script variables are cleared since the counters rely on unset ones reading as 0. The callback
  // is attached after creation, so tests start with no events.
  void SetUp() override {
    ScriptTest::SetUp();
    ClearScriptVars();
    WriteScript("_global", "function reload() end");
    ASSERT_TRUE(CreateScriptManager());
    manager_ = ScriptManager();
    manager_->callback = Record;
    g_events.clear();
    g_answerToMayResume = 1;
  }
  // The manager goes first, while the output sink is still attached and the script files still
  // exist.
  void TearDown() override {
    DestroyScriptManager();
    ScriptTest::TearDown();
  }
  std::string Path(const char* name) { return ScriptPathOf(name); }

  CLuaScripter* manager_ = nullptr;
};

// A plain push ends in kCallDone. Replace and jump are a pop and a push with one closing event of
// their own, so the inner push must not report kCallDone as well.
TEST_F(ScriptStackTest, CompoundTransfersNotifyInOrder) {
  WriteScript("st_a", Module("st_a", "return nil"));
  WriteScript("st_b", Module("st_b", "return nil"));
  ASSERT_TRUE(PushScript(Path("st_a").c_str(), *manager_, "top"));
  EXPECT_EQ(g_events, (std::vector<Event>{Event::kFramePushed, Event::kCallDone}));
  g_events.clear();
  ASSERT_TRUE(ReplaceScript(*manager_, Path("st_b").c_str(), "top"));
  EXPECT_EQ(g_events,
            (std::vector<Event>{Event::kFramePopped, Event::kFramePushed, Event::kExecDone}));
  g_events.clear();
  // A jump names just a label, so the new frame keeps the module of the old one, st_b.
  ASSERT_TRUE(JumpScript("x", *manager_));
  EXPECT_EQ(g_events,
            (std::vector<Event>{Event::kFramePopped, Event::kFramePushed, Event::kJumpDone}));
  ASSERT_EQ(manager_->frames.size(), 1u);
  EXPECT_EQ(manager_->frames[0].label, "x");
  EXPECT_EQ(manager_->frames[0].module, "st_b");
  EXPECT_TRUE(manager_->notify);
}

TEST_F(ScriptStackTest, CallRunsTheCalleeAndReturnReentersTheCaller) {
  // The 'went' guard lets the call happen once. Any later pass of the loop returns nothing, which
  // ends the run instead of calling st_sub again.
  WriteScript(
      "st_main",
      Module("st_main",
             "if GetVar('went') == 0 then SetVar('went', 1) return 'call', 'st_sub', 'top' end"));
  WriteScript("st_sub", Module("st_sub", "SetVar('sub_ran', 1) return 'r', nil, nil"));
  ASSERT_TRUE(PushScript(Path("st_main").c_str(), *manager_, "top"));
  g_events.clear();
  EXPECT_TRUE(RunScript(*manager_));
  EXPECT_EQ(GetScriptVar("sub_ran"), 1);
  // The first pair is the call, the next pop is st_sub returning, and after the owner's consent
  // the caller's own frame is popped and pushed anew. That last pair has no closing event.
  EXPECT_EQ(g_events,
            (std::vector<Event>{Event::kFramePushed, Event::kCallDone, Event::kFramePopped,
                                Event::kMayResume, Event::kFramePopped, Event::kFramePushed}));
  ASSERT_EQ(manager_->frames.size(), 1u);
  EXPECT_EQ(manager_->frames[0].label, "top");  // entered again at its label
  EXPECT_EQ(GetScriptVar("st_main_jumps"), 2);  // and its jump function ran again
}

TEST_F(ScriptStackTest, OwnerCanHoldTheReturn) {
  // This loop has no guard, so resuming st_main within the run would call st_sub again and again.
  // 'c' and 'r' are accepted as short forms of 'call' and 'return'.
  WriteScript("st_main", Module("st_main", "return 'c', 'st_sub', 'top'"));
  WriteScript("st_sub", Module("st_sub", "return 'return', nil, nil"));
  ASSERT_TRUE(PushScript(Path("st_main").c_str(), *manager_, "top"));
  g_answerToMayResume = 0;
  EXPECT_TRUE(RunScript(*manager_));
  EXPECT_EQ(manager_->frames.size(), 1u);
  EXPECT_EQ(GetScriptVar("st_main_jumps"), 1);  // not resumed yet
}

// A loop that returns nothing is waiting: the run succeeds, the frame stays, and the next run
// calls the loop again with the same label. Two runs therefore give loops = 2.
TEST_F(ScriptStackTest, WaitingLoopKeepsItsFrame) {
  WriteScript("st_wait",
              Module("st_wait", "SetVar('loops', GetVar('loops') + 1) SetVar('label_' .. l, 1)"));
  ASSERT_TRUE(PushScript(Path("st_wait").c_str(), *manager_, "top"));
  EXPECT_TRUE(RunScript(*manager_));
  EXPECT_TRUE(RunScript(*manager_));
  EXPECT_EQ(GetScriptVar("loops"), 2);
  EXPECT_EQ(GetScriptVar("label_top"), 1);
  EXPECT_EQ(manager_->frames.size(), 1u);
}

TEST_F(ScriptStackTest, EmptyNamesMeanTheCurrentModuleAndLabel) {
  // The loop calls only at 'top'; at 'x' it returns nothing, so the run stops with two frames of
  // the same module.
  WriteScript("st_self", Module("st_self", "if l == 'top' then return 'c', '', 'x' end"));
  ASSERT_TRUE(PushScript(Path("st_self").c_str(), *manager_, "top"));
  EXPECT_TRUE(RunScript(*manager_));
  ASSERT_EQ(manager_->frames.size(), 2u);
  EXPECT_EQ(manager_->frames[1].module, "st_self");
  EXPECT_EQ(manager_->frames[1].label, "x");
  // Both frames belong to st_self, so this comparison cannot show from which end of the stack
  // index 0 counts. Index 2 is past the two frames and gives null.
  EXPECT_STREQ(GetScriptName(0), GetCurrentScriptName());
  EXPECT_STREQ(GetCurrentScriptLabel(), "x");
  EXPECT_EQ(GetScriptName(2), nullptr);
  EXPECT_TRUE(ExistScriptLabel(nullptr, "top"));
  EXPECT_FALSE(ExistScriptLabel(nullptr, "nowhere"));
}

// An emptied stack counts as a successful run, and 'r' needs no further results after it.
TEST_F(ScriptStackTest, ReturnFromTheLastFrameEmptiesTheStack) {
  WriteScript("st_last", Module("st_last", "return 'r'"));
  ASSERT_TRUE(PushScript(Path("st_last").c_str(), *manager_, "top"));
  EXPECT_TRUE(RunScript(*manager_));
  EXPECT_TRUE(manager_->frames.empty());
  EXPECT_TRUE(IsScriptStackEmpty());
}

TEST_F(ScriptStackTest, ErrorsStopTheStackUntilTheNextCall) {
  struct Case {
    const char* loop;
    const char* line;
  };
  // The last case jumps to its own module and label on every pass, so nothing but the transfer
  // limit ends the run.
  const Case cases[] = {
      {"return ''", "error: RunScript: result code error. "},
      {"return 'x'", "error: RunScript: result code error. x"},
      {"error('bad loop')", "SCRIPT RUNTIME ERROR"},
      {"return 'exec', 'st_missing', 'top'", "error: LoadScript: script is not found. "},
      {"return 'jump', nil, ''", "error: RunScript: too many transfers. st_err"},
  };
  for (const Case& c : cases) {
    // Dropping the loaded list matters as much as dropping the frames: a script already loaded is
    // not run again, and the new st_err would be ignored.
    manager_->frames.clear();
    manager_->loaded.clear();
    WriteScript("st_err", Module("st_err", c.loop));
    // This push also has to lift the standstill left by the previous case; otherwise RunScript
    // would fail without printing the expected line.
    ASSERT_TRUE(PushScript(Path("st_err").c_str(), *manager_, "top"));
    output_.clear();
    EXPECT_FALSE(RunScript(*manager_)) << c.loop;
    EXPECT_NE(output_.find(c.line), std::string::npos) << c.loop << "\n" << output_;
    EXPECT_GT(ScriptErrorCount(), 0);
    EXPECT_FALSE(RunScript(*manager_));  // stands still
    EXPECT_EQ(manager_->frames.size(), 1u) << c.loop;
  }
}

// No pop is reported and the frame remains, so the target has to be found before the old frame is
// given up.
TEST_F(ScriptStackTest, ExecToAMissingScriptKeepsTheFrame) {
  WriteScript("st_a", Module("st_a", "return nil"));
  ASSERT_TRUE(PushScript(Path("st_a").c_str(), *manager_, "top"));
  g_events.clear();
  EXPECT_FALSE(ReplaceScript(*manager_, Path("st_none").c_str(), "top"));
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(manager_->frames.size(), 1u);
}

TEST_F(ScriptStackTest, ScriptsRunOncePerManager) {
  // The counter is a Lua global raised by the script's top level. The second load succeeds without
  // running it, so it stays at 1.
  WriteScript("st_once", "runs = (runs or 0) + 1 SetVar('runs', runs)");
  EXPECT_TRUE(LoadScript(*manager_, Path("st_once").c_str()));
  EXPECT_TRUE(LoadScript(*manager_, Path("st_once").c_str()));
  EXPECT_EQ(GetScriptVar("runs"), 1);
}

TEST_F(ScriptStackTest, FramesNameTheirModule) {
  struct Case {
    const char* path;
    const char* module;
    const char* identifier;
  };
  // The module is the file name without its last extension, and the identifier turns each byte
  // unfit for a Lua name into an underscore. In the last path 0x5C is the second byte of a
  // double-byte character, not a separator. The literal is split before "a" because the hex escape
  // would otherwise take it in as a digit.
  const Case cases[] = {{"Z:\\game\\script\\start.scb", "start", "start"},
                        {"Z:\\game\\script\\ev-01.x.scb", "ev-01.x", "ev_01_x"},
                        {"Z:\\game\\script\\\x83\x5C"
                         "a.scb",
                         "\x83\x5C"
                         "a",
                         "__a"}};  // trail byte 0x5C
  for (const Case& c : cases) {
    const ScriptFrame frame = MakeScriptFrame(c.path, "top");
    EXPECT_EQ(frame.module, c.module) << c.path;
    EXPECT_EQ(frame.identifier, c.identifier) << c.path;
  }
}

TEST(ScriptNameTest, NamesFromOutsideDataAreChecked) {
  struct Case {
    const char* name;
    bool acceptable;
  };
  // Subdirectories are fine, but a parent step anywhere, a drive or a leading slash of either kind
  // is refused, as are empty and null names.
  const Case cases[] = {{"start", true},     {"ev\\ev01", true}, {"..\\x", false},
                        {"a\\..\\b", false}, {"C:start", false}, {"\\abs", false},
                        {"/abs", false},     {"", false},        {nullptr, false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsAcceptableScriptName(c.name), c.acceptable) << (c.name ? c.name : "null");
}

}  // namespace
