// Every script function of the binder's rows, called by the running program (headless, on the
// sample's packs) with the arguments a careless or hostile script may pass: numbers at the ends of
// the integer range and beyond it, texts empty, long, leaving their folder or cut inside a
// character, nil where nil is allowed, one argument missing and one too many. A function must
// neither crash, trip a sanitizer, throw into the binding's frame nor hang.
//
// The calls run in child processes of this test, each the program with a frame hook that calls
// them in order and tells this process which call it is in. A child that dies or hangs is ended
// and the next child carries on after that call, so one run reports every fault.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"
#include "script/lua_scripter.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "tests/scenario/program_on_display.h"

namespace {

// Functions that must not run here, each with its reason.
const std::map<std::string, std::string> kNotRun = {
    {"_QuitGame", "ends the program"},
};

// --- The calls ---

struct Value {
  enum Kind { kNil, kNumber, kText, kBoolean } kind = kNil;
  double number = 0;
  std::string text;
  bool boolean = false;
};

Value Number(double n) { return {Value::kNumber, n, {}, false}; }
Value Text(std::string s) { return {Value::kText, 0, std::move(s), false}; }
Value Boolean(bool b) { return {Value::kBoolean, 0, {}, b}; }

std::vector<Value> HostileValues(char type) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  switch (type) {
    case 'n':
      return {Number(INT32_MIN), Number(INT32_MAX), Number(-1),     Number(0),
              Number(0.5),       Number(1e300),     Number(-1e300), Number(std::nan("")),
              Number(kInf),      Number(-kInf)};
    case 's':
      return {Text(""), Text(std::string(600, 'x')), Text("..\\..\\x"), Text("\x82"), Value{}};
    default: return {Value{}, Boolean(false), Boolean(true)};
  }
}

Value Ordinary(char type) {
  if (type == 'n') return Number(1);
  if (type == 's') return Text("a");
  return Boolean(true);
}

// The argument sets of a function with these declared types: each argument in turn takes each of
// its type's values with the others ordinary; every argument takes the k-th value of its type at
// once; then one argument missing and one too many.
std::vector<std::vector<Value>> ArgumentSets(const std::string& types) {
  std::vector<Value> ordinary;
  for (const char t : types) ordinary.push_back(Ordinary(t));
  std::vector<std::vector<Value>> sets;
  for (size_t i = 0; i < types.size(); ++i) {
    for (const Value& v : HostileValues(types[i])) {
      sets.push_back(ordinary);
      sets.back()[i] = v;
    }
  }
  for (size_t k = 0; k < 10 && !types.empty(); ++k) {
    std::vector<Value> all;
    for (const char t : types) {
      const std::vector<Value> values = HostileValues(t);
      all.push_back(values[k % values.size()]);
    }
    sets.push_back(all);
  }
  if (!types.empty()) sets.emplace_back(ordinary.begin(), ordinary.end() - 1);
  sets.push_back(ordinary);
  sets.back().push_back(Number(1));
  return sets;
}

struct Call {
  const ScriptRow* row;
  std::vector<Value> args;
};

// Every call of every function row, in the order of registration.
std::vector<Call> AllCalls(size_t* rowCount) {
  InstallGameScriptApi();
  std::vector<Call> calls;
  *rowCount = 0;
  for (const ScriptApiStep& step : ScriptApiSteps()) {
    if (step.rows == nullptr) continue;
    for (const ScriptRow& row : step.rows()) {
      if (row.kind != ScriptRow::kFunction || kNotRun.contains(row.name)) continue;
      ++*rowCount;
      for (std::vector<Value>& args : ArgumentSets(row.argTypes))
        calls.push_back({&row, std::move(args)});
    }
  }
  return calls;
}

std::string Describe(const std::vector<Call>& calls, size_t index) {
  const Call& call = calls[index];
  std::ostringstream out;
  out << "#" << index << " " << call.row->name << "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    const Value& v = call.args[i];
    if (i > 0) out << ", ";
    if (v.kind == Value::kNil) out << "nil";
    if (v.kind == Value::kNumber) out << v.number;
    if (v.kind == Value::kBoolean) out << (v.boolean ? "true" : "false");
    if (v.kind == Value::kText)
      out << '"' << (v.text.size() > 20 ? v.text.substr(0, 8) + "..." : v.text) << '"';
  }
  return out.str() + ")";
}

void Push(lua_State* L, const Value& v) {
  switch (v.kind) {
    case Value::kNil: lua_pushnil(L); break;
    case Value::kNumber: lua_pushnumber(L, v.number); break;
    case Value::kText: lua_pushlstring(L, v.text.data(), v.text.size()); break;
    case Value::kBoolean: lua_pushboolean(L, v.boolean ? 1 : 0); break;
  }
}

// --- The child: the program, calling from its frame hook ---

constexpr const char* kFromVariable = "CORVALIS_HOSTILE_FROM";
constexpr const char* kReportVariable = "CORVALIS_HOSTILE_REPORT";
constexpr auto kFramePart =
    std::chrono::milliseconds(200);  // calls a frame, then the frame goes on

class ChildCaller {
 public:
  ChildCaller(size_t from, int report) : next_(from), report_(report) {
    size_t rows = 0;
    calls_ = AllCalls(&rows);
  }

  void Frame() {
    if (closing_) return;
    CLuaScripter* manager = ScriptManager();
    if (manager == nullptr || manager->lua.state == nullptr || GetCurrentScriptName() == nullptr)
      return;
    LogEnabled = 1;
    const auto until = std::chrono::steady_clock::now() + kFramePart;
    while (next_ < calls_.size() && std::chrono::steady_clock::now() < until) {
      lua_State* L = ScriptManager() != nullptr ? ScriptManager()->lua.state : nullptr;
      if (L == nullptr) return;
      RunCall(L, next_++);
    }
    if (next_ == calls_.size()) {
      Report("D\n");
      closing_ = true;
      PostMessageA(MainWindow, kMsgClose, 0, 0);
    }
  }

  // A log line of the binding's exception frame for the function being called.
  void Logged(std::string_view text) {
    if (current_ == nullptr) return;
    const std::string head = std::string("error: ") + current_;
    if (text.starts_with(head + ":") || text.starts_with(head + "\r"))
      Report("F " + std::string(text.substr(0, text.find('\r'))) + "\n");
  }

 private:
  void RunCall(lua_State* L, size_t index) {
    const Call& call = calls_[index];
    Report("S " + std::to_string(index) + "\n");
    const int top = lua_gettop(L);
    current_ = call.row->name;
    lua_pushcfunction(L, call.row->function);
    for (const Value& v : call.args) Push(L, v);
    lua_pcall(L, static_cast<int>(call.args.size()), LUA_MULTRET, 0);
    current_ = nullptr;
    // A function that reset the scenario leaves another state behind; the old one is gone.
    if (ScriptManager() != nullptr && ScriptManager()->lua.state == L) lua_settop(L, top);
    Report("E " + std::to_string(index) + "\n");
  }

  void Report(const std::string& line) {
    if (write(report_, line.data(), line.size()) < 0) std::_Exit(3);
  }

  std::vector<Call> calls_;
  size_t next_;
  int report_;
  const char* current_ = nullptr;
  bool closing_ = false;
};

TEST(HostileScriptsChild, Calls) {
  const char* from = std::getenv(kFromVariable);
  const char* report = std::getenv(kReportVariable);
  if (from == nullptr || report == nullptr) GTEST_SKIP() << "started by the check only";
  ChildCaller caller(std::stoul(from), std::atoi(report));
  SetDebugOutputSink([&caller](std::string_view text) {
    caller.Logged(text);
    std::fwrite(text.data(), 1, text.size(), stderr);
  });
  display_test::RunSampleProgram([&caller] { caller.Frame(); });
  SetDebugOutputSink({});
}

// --- The check: children started and watched ---

// A call is hung once it has taken this much of the child's processor time, which a loaded
// machine does not stretch, or this much time on the clock, for a call that waits on something.
constexpr double kMostCallSeconds = 2.0;
constexpr auto kMostCallWait = std::chrono::seconds(30);
constexpr auto kMostStartWait = std::chrono::seconds(180);

double ProcessorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);  // user and system time
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The sanitizer's report in the child's standard error, else its last lines.
std::string ChildReport(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* mark : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"}) {
    const size_t at = text.find(mark);
    if (at == std::string::npos) continue;
    const size_t start = text.rfind('\n', at);
    return text.substr(start == std::string::npos ? 0 : start + 1, 4000);
  }
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

struct ChildRun {
  bool finished = false;            // every call made and the program closed cleanly
  long lastStarted = -1;            // the call in progress when it stopped, -1 none
  std::string fault;                // why it stopped, empty when finished
  std::vector<std::string> thrown;  // exception lines of the binding's frame
};

ChildRun RunChild(size_t from, const std::string& errorFile) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {false, -1, "no pipe", {}};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (error >= 0) dup2(error, 2);
    setenv(kFromVariable, std::to_string(from).c_str(), 1);
    setenv(kReportVariable, std::to_string(pipeEnds[1]).c_str(), 1);
    // No display: the program renders off-screen and its dialogs answer by themselves.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execl("/proc/self/exe", "hostile_child", "--gtest_filter=HostileScriptsChild.*", nullptr);
    std::_Exit(127);
  }
  close(pipeEnds[1]);
  ChildRun run;
  const auto started = std::chrono::steady_clock::now();
  auto callStart = started;
  double callCpuStart = 0;
  bool inCall = false, done = false;
  std::string pending;
  for (;;) {
    pollfd p{pipeEnds[0], POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    if (ready > 0) {
      char buffer[4096];
      const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got <= 0) break;  // the child is gone
      pending.append(buffer, static_cast<size_t>(got));
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        const std::string line = pending.substr(0, end);
        if (line.starts_with("S ")) {
          run.lastStarted = std::stol(line.substr(2));
          inCall = true;
          callStart = std::chrono::steady_clock::now();
          callCpuStart = ProcessorSeconds(pid);
        } else if (line.starts_with("E ")) {
          inCall = false;
        } else if (line.starts_with("F ")) {
          run.thrown.push_back(std::to_string(run.lastStarted) + ": " + line.substr(2));
        } else if (line == "D") {
          done = true;
        }
      }
    }
    const auto now = std::chrono::steady_clock::now();
    const bool hung = inCall && (ProcessorSeconds(pid) - callCpuStart > kMostCallSeconds ||
                                 now - callStart > kMostCallWait);
    const bool neverStarted = run.lastStarted < 0 && now - started > kMostStartWait;
    if (hung || neverStarted) {
      kill(pid, SIGKILL);
      run.fault = hung ? "did not return in time" : "the program did not start calling";
      break;
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!run.fault.empty()) return run;
  run.finished = done && !inCall && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.finished) {
    run.fault = (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                     : "exit status " + std::to_string(WEXITSTATUS(status))) +
                (inCall ? " during the call"
                 : done ? " after the last call"
                        : "") +
                "\n" + ChildReport(errorFile);
  }
  return run;
}

// The leak checker's own tracer can crash when a child exits with the GL driver's threads still
// ending, after its last call: such a child is run once more, as run_suite.sh does for a suite.
bool TracerCrashedAtExit(const ChildRun& run) {
  return !run.finished && run.fault.find(" after the last call") != std::string::npos &&
         (run.fault.find("Tracer caught signal") != std::string::npos ||
          run.fault.find("LeakSanitizer has encountered a fatal error") != std::string::npos);
}

TEST(HostileScripts, EveryFunctionSurvivesHostileArguments) {
  if (std::getenv(kFromVariable) != nullptr) GTEST_SKIP() << "a child runs its calls only";
  size_t rows = 0;
  const std::vector<Call> calls = AllCalls(&rows);
  std::printf("hostile script check: %zu function rows, %zu argument sets, %zu rows not run\n",
              rows, calls.size(), kNotRun.size());
  ASSERT_GT(rows, 150u);
  std::set<std::string> named;
  for (const ScriptApiStep& step : ScriptApiSteps())
    if (step.rows != nullptr)
      for (const ScriptRow& row : step.rows()) named.insert(row.name);
  for (const auto& [name, reason] : kNotRun)
    EXPECT_TRUE(named.contains(name)) << name << " is gone";
  const std::string errorFile =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/hostile_child_" +
      std::to_string(getpid()) + ".err";
  size_t from = 0, children = 0;
  std::vector<std::string> faults;
  while (from < calls.size()) {
    ++children;
    ChildRun run = RunChild(from, errorFile);
    if (TracerCrashedAtExit(run)) {
      std::printf(
          "hostile script check: the leak checker's tracer crashed at a child's exit; "
          "running it once more\n");
      run = RunChild(from, errorFile);
    }
    for (const std::string& line : run.thrown) {
      const size_t index = std::stoul(line.substr(0, line.find(':')));
      faults.push_back(Describe(calls, index) +
                       " threw into the binding: " + line.substr(line.find(':') + 2));
    }
    if (run.finished) break;
    if (run.lastStarted < 0 || static_cast<size_t>(run.lastStarted) < from) {
      faults.push_back("before any call: " + run.fault);
      break;
    }
    const auto index = static_cast<size_t>(run.lastStarted);
    faults.push_back(Describe(calls, index) + ": " + run.fault);
    from = index + 1;
  }
  std::remove(errorFile.c_str());
  std::printf("hostile script check: %zu child processes\n", children);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
