// A headless device for game modes, the scenario's and shell's services replaced by recorders, and
// a test mode that records what the base hands to its virtual operations.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/process.h"
#include "core/shell_state.h"
#include "media/device/d3d_application.h"
#include "modes/system.h"
#include "services/scenario.h"
#include "services/shell.h"
#include "tests/media/test_device.h"

namespace modes_test {

// What the fakes saw; one per test.
struct recorder_t {
  std::vector<std::string> calls;  // "module:label" of each CallScript
  std::vector<std::string> captured_layers;
  std::vector<int32_t> cursor_shapes;
  // What the CallScript fake returns; the call is recorded either way, so a test can check a
  // failed call too.
  bool call_succeeds = true;
};
// The fakes capture nothing and reach the running test's record through this pointer. They do not
// check it for null, so they may run only between SetUp and TearDown.
inline recorder_t* recorder = nullptr;

// Its overrides store or count what they are given and do not call the base versions.
class test_mode_t : public orvane::system::system_t {
 public:
  explicit test_mode_t(const char* name = "test_mode", const char* variable = "Result",
                       const char* module = "modes")
      : system_t(name, variable, module) {}

  bool update_mode(double step) override {
    steps.push_back(step);
    return update_result;
  }
  void on_dim(float amount) override { dims.push_back(amount); }
  void on_dim_changed() override { ++dim_changes; }
  void draw_scene() override { ++scenes; }

  std::vector<double> steps;
  std::vector<float> dims;
  int dim_changes = 0;
  int scenes = 0;
  // Returned by each update_mode call, so a test can choose the answer that the base acts on.
  bool update_result = true;
};

class ModeFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kWidth = 64;
  static constexpr uint32_t kHeight = 36;

  void SetUp() override {
    const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    recorder = &record_;
    saved_scenario_ = ScenarioServices();
    saved_shell_ = ShellServices();
    ScenarioServices().CallScript = [](const char* module, const char* label) {
      recorder->calls.push_back(std::string(module) + ":" + label);
      return recorder->call_succeeds;
    };
    ScenarioServices().CaptureLayer = [](const char* name, const char*, int32_t, float) {
      recorder->captured_layers.push_back(name);
      // Spelled as HRESULT so that the lambda's return type is not deduced as int.
      return HRESULT{0};
    };
    ShellServices().SetCursorShape = [](int32_t shape) {
      recorder->cursor_shapes.push_back(shape);
    };
    // A global that a mode may leave set; clearing it here and in TearDown keeps one test's pause
    // out of the next.
    LoopPaused = 0;
  }

  void TearDown() override {
    // Processes go first, while the fakes, the recorder and the device still exist, so a service
    // call made during their release still lands in a live record.
    ReleaseAllProcesses();
    ScenarioServices() = saved_scenario_;
    ShellServices() = saved_shell_;
    recorder = nullptr;
    LoopPaused = 0;
    D3D_DestroyApplication();
  }

  recorder_t record_;

 private:
  scenario_services saved_scenario_{};
  shell_services saved_shell_{};
};

}  // namespace modes_test
