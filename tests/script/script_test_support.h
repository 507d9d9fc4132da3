// Shared fixture pieces of the script suites: script files beside the test program, the log lines
// and debugger output of a test, and a Lua state with the script API.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/log.h"
#include "core/path_table.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { output_ += text; });
  }
  void TearDown() override {
    SetDebugOutputSink({});
    for (const auto& file : written_) std::filesystem::remove(file);
  }

  // Writes script\<name>.scb beside the program.
  void WriteScript(const std::string& name, const std::string& source) {
    const std::string path = platform::ToDiskPath(ScriptPathOf(name.c_str()));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << source;
    written_.push_back(path);
  }

  std::string output_;  // the debugger output, which carries every log line too
  std::vector<std::string> written_;
};

// A Lua state with every library and the script API, closed at the end of the test.
struct LuaFixtureState {
  LuaHolder lua;
  LuaFixtureState() { CreateLuaState(lua); }
  ~LuaFixtureState() {
    CLuaScripter closer;
    closer.lua = lua;
  }
  bool Run(const std::string& source) {
    return LoadScriptBuffer(lua, source.data(), source.size(), "test");
  }
  // The value of a Lua expression (a function's results when it has several).
  ScriptVariants Eval(const std::string& expression, int wanted = 1) {
    Run("function __eval() return " + expression + " end");
    ScriptVariants results;
    CallScriptFunction(lua, "__eval", nullptr, &results, wanted);
    return results;
  }
  double Number(const std::string& expression) { return Eval(expression)[0].number; }
  std::string Text(const std::string& expression) { return Eval(expression)[0].text; }
};
