// A widget for tests of the tree: it records what the tree calls on it into a shared log and runs
// whatever the test hands it for input and drawing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu2/widget_tree.h"

namespace menu_test {

struct Probe : menu2::CWidget {
  explicit Probe(std::string name, bool tabStop = true)
      : CWidget(0.0f, 0.0f), name(std::move(name)), tabStop(tabStop) {}

  void Draw() override {
    ++draws;
    if (onDraw) onDraw();
  }
  uint32_t Input(const menu2::SInputEvent& event, uint32_t flags) override {
    events.push_back(event);
    return onInput ? onInput(event, flags) : flags;
  }
  void OnFocus(bool focused) override {
    if (log != nullptr) log->push_back(name + (focused ? " focus" : " blur"));
  }
  void OnTopGroup(bool inTopGroup) override {
    if (onTopGroup) onTopGroup(inTopGroup);
  }
  bool MovePointer(bool warp, bool force) override {
    moves.push_back(warp);
    return true;
  }
  bool IsTabStop() const override { return tabStop; }

  std::string name;
  bool tabStop;
  std::vector<std::string>* log = nullptr;
  int draws = 0;
  std::vector<menu2::SInputEvent> events;
  std::vector<bool> moves;
  std::function<void()> onDraw;
  std::function<void(bool)> onTopGroup;
  std::function<uint32_t(const menu2::SInputEvent&, uint32_t)> onInput;
};

// Every test leaves the one root empty, before the base fixture tears down.
template <typename Base>
class TreeTestOf : public Base {
 protected:
  void TearDown() override {
    probes.clear();
    menu2::GetMenuRoot()->ClearBalloon();
    EXPECT_TRUE(menu2::GetMenuRoot()->empty());
    Base::TearDown();
  }
  Probe* Make(const std::string& name, bool tabStop = true) {
    probes.push_back(std::make_unique<Probe>(name, tabStop));
    return probes.back().get();
  }
  // Groups set by hand, then the order sorted.
  static void Regroup(std::initializer_list<std::pair<Probe*, uint32_t>> groups) {
    for (const auto& [probe, group] : groups) probe->group = group;
    menu2::GetMenuRoot()->FrontGroup();
  }
  static std::vector<Probe*> Order() {
    std::vector<Probe*> order;
    menu2::CWidgets* root = menu2::GetMenuRoot();
    root->SortIfNeeded();
    for (const auto& entry : root->entries) order.push_back(static_cast<Probe*>(entry.first));
    return order;
  }

  std::vector<std::unique_ptr<Probe>> probes;
};
using TreeTest = TreeTestOf<::testing::Test>;

}  // namespace menu_test
