// The quit question's answer with a farewell voice: the "system" script's hook after the answer
// plays it, and the window pauses for as long as it lasts before it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/shell_state.h"
#include "media/input/input.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "saveload/confirmations.h"
#include "saveload/menu_layer.h"
#include "saveload/menu_sound.h"
#include "saveload/message_box.h"
#include "script/script_stack.h"
#include "services/scenario.h"
#include "tests/scenario/voice_fixture.h"

namespace {

class QuitVoiceTest : public voice_test::VoiceFixture {
 protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    if (HasFatalFailure()) return;
    saved_ = ScenarioServices();
    ScenarioServices().PlayVoice = PlayVoice;
    MainWindow = window_;
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    menu_sound_output = [this](const char* name) { sounds_.emplace_back(name); };
    for (const char* name : {"_cmdlist", "_variable", "_macro"}) WriteScript(name, "");
    WriteScript("system", R"(
function _system_jump_(label)
  if label == "voice_post_quit" then _playvoice("Vs0001") end
end
function _system_loop_(label)
  return "r", nil, nil
end)");
  }
  void TearDown() override {
    close_all_menus();
    while (!TakeQueued().empty()) {
    }
    menu_sound_output = nullptr;
    DIApplication::Destroy();
    MainWindow = nullptr;
    ScenarioServices() = saved_;
    VoiceFixture::TearDown();
  }

  void WriteScript(const std::string& name, const std::string& source) {
    const std::string path = platform::ToDiskPath(ScriptPathOf(name.c_str()));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << source;
    written_.push_back(path);
  }

  std::vector<MSG> TakeQueued() {
    std::vector<MSG> queued;
    MSG msg{};
    while (PeekMessageA(&msg, MainWindow, 0, 0, PM_REMOVE)) queued.push_back(msg);
    return queued;
  }

  scenario_services saved_;
  std::vector<std::string> sounds_;
};

TEST_F(QuitVoiceTest, YesPausesForTheFarewellVoiceThenCloses) {
  WriteVoice("Vs0001", 2.5);
  confirm_quit();
  TakeQueued();
  std::static_pointer_cast<messagebox_t>(open_menus().back())->finish(IDYES);
  const std::vector<MSG> queued = TakeQueued();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].message, 0x40Cu) << "the pause";
  EXPECT_EQ(queued[0].wParam, 2500u) << "as long as the voice, in milliseconds";
  EXPECT_EQ(queued[1].message, 0x40Au) << "then the close";
  EXPECT_TRUE(sounds_.empty()) << "the hooks ran, so no sound stands in for them";
}

}  // namespace
