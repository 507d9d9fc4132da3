// The player the skill effects' display suites share: in the sample's "fight" battle it asks the
// dispatcher for each code in turn at the enemy (from the player's unit), keeps what the player
// sees a little after each in artefacts/ as <prefix><code>.png (or, for a code given several
// moments, <prefix><code>_<n>.png for the n-th), and then types "xwon" so that the
// battle ends. Its waits are in seconds of the effects' own time, read from a task of its own: a
// virtual display may run far more or far fewer than 60 frames a second, and a slow frame's step
// is cut short.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/effects/effect.h"
#include "scene/effects/effect_table.h"
#include "script/script_vars.h"
#include "services/scenario.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace display_test {

// A task that draws nothing and lives until it is told to end: its local time is the effects' time
// since it was made.
class EffectStopwatch : public CEffect {
 public:
  EffectStopwatch() : CEffect(kNeverDrawnLayer) {}
  bool Update(double) override { return running; }
  bool running = true;
};

enum EffectCodeStep { kStartFight, kEffect, kPicture, kTypeWord, kEnded, kDone };

class EffectCodesPlayer : public FightPlayer<EffectCodeStep> {
 public:
  // `spacing` seconds from one code to the next; the picture `pictureDelay` seconds after each.
  EffectCodesPlayer(std::vector<int32_t> codes, double spacing, double pictureDelay,
                    std::string prefix)
      : EffectCodesPlayer(codes, spacing,
                          std::vector<std::vector<double>>(codes.size(), {pictureDelay}),
                          std::move(prefix)) {}
  // The pictures of each code at its own moments, in seconds after it was asked for.
  EffectCodesPlayer(std::vector<int32_t> codes, double spacing,
                    std::vector<std::vector<double>> pictureDelays, std::string prefix)
      : FightPlayer(kStartFight, kDone, std::chrono::seconds(150)),
        codes_(std::move(codes)),
        spacing_(spacing),
        pictureDelays_(std::move(pictureDelays)),
        prefix_(std::move(prefix)) {}

  size_t codes() const { return codes_.size(); }
  size_t shots() const {
    size_t n = 0;
    for (const auto& delays : pictureDelays_) n += delays.size();
    return n;
  }
  int made = 0;
  int pictures = 0;

 private:
  static constexpr int kOneSecond = 60;  // frames

  // Whether the effects' time since the last code has reached `seconds` (or its stopwatch went).
  bool Passed(double seconds) const {
    const auto* watch = dynamic_cast<const EffectStopwatch*>(FindEffect(stopwatch_));
    return watch == nullptr || watch->localTime >= seconds;
  }
  // Starts the stopwatch anew.
  void Restart() {
    if (auto* watch = dynamic_cast<EffectStopwatch*>(FindEffect(stopwatch_)))
      watch->running = false;
    stopwatch_ = EffectHandleOf(*new EffectStopwatch());
  }

  // The player's unit: the first of the party.
  static std::shared_ptr<orvane::battle::unit_t> PartyUnit(const orvane::battle::system_t& b) {
    if (b.current_units == nullptr) return nullptr;
    for (const auto& unit : b.current_units->units())
      if (unit != nullptr && unit->is_party) return unit;
    return nullptr;
  }
  static orvane::field::field_location_t Above(const orvane::battle::unit_t& unit) {
    const D3DXVECTOR3 at = unit.get_overlay_position(0.0f);
    return {1, at.x, at.y, at.z};
  }

  void Step() override {
    switch (step_) {
      case kStartFight:
        if (!FightStarted()) return;
        // The kobold stands still: left to its controller it would fell the idle player before
        // the last code.
        FirstEnemy(*RunningBattle())->controller.reset();
        WaitFrames(kOneSecond);
        step_ = kEffect;
        return;
      case kEffect: {
        if (next_ > 0 && !Passed(spacing_)) return;
        orvane::battle::system_t* battle = RunningBattle();
        const auto enemy = battle != nullptr ? FirstEnemy(*battle) : nullptr;
        const auto player = battle != nullptr ? PartyUnit(*battle) : nullptr;
        if (enemy == nullptr || player == nullptr) return;
        made +=
            battle->create_action_effect(Above(*enemy), Above(*player), 8.0f, 0.5, codes_[next_]);
        Restart();
        step_ = kPicture;
        return;
      }
      case kPicture: {
        const std::vector<double>& delays = pictureDelays_[next_];
        if (!Passed(delays[shot_])) return;
        std::string name = prefix_ + std::to_string(codes_[next_]);
        if (delays.size() > 1) name += "_" + std::to_string(shot_ + 1);
        pictures += SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, (name + ".png").c_str());
        if (++shot_ < delays.size()) return;
        shot_ = 0;
        step_ = ++next_ < codes_.size() ? kEffect : kTypeWord;
        return;
      }
      case kTypeWord: Act("type xwon", kEnded); return;
      case kEnded:
        if (!FightOver()) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  std::vector<int32_t> codes_;
  double spacing_;
  std::vector<std::vector<double>> pictureDelays_;
  std::string prefix_;
  size_t next_ = 0;
  size_t shot_ = 0;
  effect_handle_t stopwatch_{-1, 0};
};

}  // namespace display_test
