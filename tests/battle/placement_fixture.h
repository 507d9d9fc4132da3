// What the placement tests share: a battle with the sample game's tables (enemy races 100 to 102,
// the treasure box 800, footprints of one, four and five cells), square fields written as side
// documents, a seeded generator and the log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "battle/mode/battle_system.h"
#include "core/random.h"
#include "script/script_vars.h"
#include "tests/battle/field_test_support.h"
#include "tests/battle/sample_battle_fixture.h"
#include "tests/battle/side_documents.h"

namespace placement_test {

using orvane::point_t;
using orvane::styled_race_id;
using orvane::battle::system_t;
using orvane::battle::unit_t;

inline constexpr styled_race_id kSlime{100};
inline constexpr styled_race_id kKobold{101};

class PlacementTest : public battle_test::SampleBattleFixture {
 protected:
  void SetUp() override {
    SampleBattleFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetScriptVar("ContinueFlag", 0);
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    LogEnabled = 1;
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    battle = new system_t("battle_test");
    // As while a stage loads: random cells come from its lists.
    battle->stage_context = std::make_unique<orvane::battle::stage_context_t>();
  }
  void TearDown() override {
    delete battle;
    SetDebugOutputSink({});
    SampleBattleFixture::TearDown();
  }

  // A field whose open cells are 1 to `cells` in both directions inside a closed border, with the
  // given sections.
  orvane::battle::field_t& AddField(
      int32_t number, int32_t cells = 10,
      std::initializer_list<std::pair<std::string, battle_test::value_t>> sections = {}) {
    const std::string name = "placed" + std::to_string(number);
    battle_test::value_t document = battle_test::Document(sections);
    battle_test::value_t range = battle_test::Numbers({0, 0, 2.5 * cells, 2.5 * cells});
    document.set_member("range", range);
    battle_test::WriteSideDocument(name, document);
    return dynamic_cast<orvane::battle::field_t&>(*battle->add_field(number, name).first->second);
  }
  orvane::battle::field_t& AddCurrentField(
      int32_t number, int32_t cells = 10,
      std::initializer_list<std::pair<std::string, battle_test::value_t>> sections = {}) {
    orvane::battle::field_t& field = AddField(number, cells, sections);
    EXPECT_TRUE(battle->switch_field(battle->fields.find(number)));
    return field;
  }

  bool Logged(const std::string& text) const { return log_.find(text) != std::string::npos; }
  size_t TimesLogged(const std::string& text) const {
    size_t times = 0;
    for (size_t at = log_.find(text); at != std::string::npos; at = log_.find(text, at + 1))
      ++times;
    return times;
  }

  system_t* battle = nullptr;
  std::string log_;
};

}  // namespace placement_test
