// The headless device the dialog tests draw on, with one player whose screen states the dialogs
// write; every process left on the stack is released before the device goes.
#pragma once

#include <memory>

#include "core/process.h"
#include "gamedata/player/user.h"
#include "tests/media/graphic/graphic_device_fixture.h"

namespace modes_test {

class DialogDevice : public graphic_test::GraphicDevice {
 protected:
  void SetUp() override {
    GraphicDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    orvane::usual::clear_users();
    orvane::usual::users().push_back(std::make_shared<orvane::usual::user_t>());
  }
  void TearDown() override {
    ReleaseAllProcesses();
    orvane::usual::clear_users();
    GraphicDevice::TearDown();
  }
};

}  // namespace modes_test
