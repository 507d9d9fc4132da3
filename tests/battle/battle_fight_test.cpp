// The sample fight fought to its end as a player fights it, frame by frame: each click on a kobold
// walks the swordsman up to it and swings his sword; each hit shows its number, the kobold's bites
// knock him back and make him cry out, his first blow splits the kobold in two, and once both
// halves have fallen the script reads a win, which pays them in experience. The hits show their
// effects with their sounds: the swordsman's a spark, the kobold's fire. A drain whose visual
// cannot be made heals the drainer once, at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/hud/hud.h"
#include "battle/mode/battle_system.h"
#include "battle/units/hit_record.h"
#include "battle/units/voice_samples.h"
#include "core/random.h"
#include "core/settings.h"
#include "efEffect/install_skill_effects.h"
#include "gamedata/player/unit.h"
#include "media/device/d3d_application.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "scenario/voice_groups.h"
#include "scene/effects/effect_sound.h"
#include "script/running_battle.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_road_fixture.h"
#include "tests/battle/recorded_popups.h"
#include "tests/battle/recording_skill_effects.h"
#include "tests/media/input/sdl_input_events.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

using orvane::battle::system_t;
using orvane::battle::unit_t;

constexpr int32_t kSwordsmansAttack = 1;
constexpr size_t kMixPerFrame = 735;  // 44.1 kHz over 1/60 s

// The sound layer on a device without an output, whose mix the test pulls frame by frame, with
// the sound-effect and voice levels the test sets and every voice group at full volume; all put
// back when it goes.
class PulledSound {
 public:
  PulledSound(HWND window, int32_t se_level, int32_t voice_level)
      : saved_se_(SeLevel), saved_voice_(VoiceLevel) {
    IDirectSound8* device = nullptr;
    made_ =
        CreatePulledDirectSound8(&device) == DS_OK && DirectSound::CreateOn(window, device) == S_OK;
    device_ = device;
    SeLevel = se_level;
    VoiceLevel = voice_level;
    for (int32_t group = 0; group < kVoiceGroupCount; ++group)
      VoiceGroupWords()[group] = MakeVoiceGroupWord(100, true, true);
  }
  ~PulledSound() {
    orvane::battle::voice_cache_clear();
    DirectSound::Destroy();
    ForgetVoiceGroups();
    SeLevel = saved_se_;
    VoiceLevel = saved_voice_;
  }
  PulledSound(const PulledSound&) = delete;
  PulledSound& operator=(const PulledSound&) = delete;

  bool made() const { return made_; }
  // How many sounds were ever started on the layer.
  static uint32_t Started() { return TheDirectSound->nextSoundId; }
  // The loudest sample of the next frames of the mix.
  int Peak(size_t frames) {
    std::vector<int16_t> mix(frames * 2);
    if (!device_->MixInto(mix.data(), frames)) return -1;
    int peak = 0;
    for (const int16_t s : mix) peak = std::max(peak, std::abs(int{s}));
    return peak;
  }

 private:
  bool made_ = false;
  IDirectSound8* device_ = nullptr;  // owned by the layer
  int32_t saved_se_, saved_voice_;
};

class BattleFight : public battle_test::BattleRoadFixture {
 protected:
  void SetUp() override { SetUpRoad("fight"); }

  // Where the unit's cell lies on the screen, as the frame drawn last shows it.
  POINT PointOn(system_t& battle, const unit_t& unit) {
    battle.Draw();
    const D3DXVECTOR3 at = battle.project_point(
        orvane::field::cell_centre(*battle.current_field->grid(), unit.cell, 0.0f));
    return {static_cast<LONG>(std::lround(at.x)), static_cast<LONG>(std::lround(at.y))};
  }
  // Frame `frame` of a click as a player makes it: the pointer moved onto the point in a frame of
  // its own, then the button held down for two frames and let go. True once the click is done.
  static bool ClickFrame(int frame, const POINT& at) {
    if (frame == 0) input_events::MoveTo(at.x, at.y);
    if (frame == 1 || frame == 3)
      input_events::MouseButton(SDL_BUTTON_LEFT, frame == 1, at.x, at.y);
    return frame == 3;
  }
};

// What a fight showed, frame by frame.
struct FightLog {
  int clicks = 0;
  bool walked = false;
  int player_attacks = 0, enemy_attacks = 0;
  int player_hits = 0, enemy_hits = 0;  // hits the player took, hits the kobolds took
  size_t most_kobolds = 0;
  size_t effects_seen = 0;   // effects recorded so far
  int sparks_on_felled = 0;  // a swing also caught a fallen kobold still reeling from its fall
  bool knocked_back = false;
  std::vector<uint32_t> sounds_at_player_hits, sounds_at_enemy_hits;
  std::vector<int> peaks_after_first_player_hit;
  int frames = 0;
};

constexpr int32_t kKobold = 101;
constexpr int32_t kSwordsman = 10;  // the player's race

// The kobolds of the fight that still stand: the first, and after its split both halves.
std::vector<std::shared_ptr<unit_t>> StandingKobolds(const system_t& battle) {
  std::vector<std::shared_ptr<unit_t>> kobolds;
  for (const auto& unit : battle.current_units->units())
    if (unit && unit->race_id() == kKobold && unit->is_alive() && !unit->dying)
      kobolds.push_back(unit);
  return kobolds;
}

// Where each kobold stands and whether it has already fallen, before a frame.
struct KoboldSpot {
  D3DXVECTOR3 at;
  bool felled;
};
std::vector<KoboldSpot> KoboldSpots(const system_t& battle) {
  std::vector<KoboldSpot> spots;
  for (const auto& unit : battle.current_units->units())
    if (unit && unit->race_id() == kKobold)
      spots.push_back({orvane::field::cell_centre(*battle.current_field->grid(), unit->cell, 0.0f),
                       unit->hp < 1.0f});
  return spots;
}
// Whether the spark recorded at `point` fell on the nearest of the kobolds, and that one had
// already fallen.
bool OnAFelledKobold(const std::vector<double>& point, const std::vector<KoboldSpot>& spots) {
  const KoboldSpot* nearest = nullptr;
  double best = 0;
  for (const KoboldSpot& spot : spots) {
    const double dx = point[0] - spot.at.x, dz = point[2] - spot.at.z;
    if (nearest == nullptr || dx * dx + dz * dz < best) {
      nearest = &spot;
      best = dx * dx + dz * dz;
    }
  }
  return nearest != nullptr && nearest->felled;
}

float HitPointsOf(const std::vector<std::shared_ptr<unit_t>>& units) {
  float sum = 0;
  for (const auto& unit : units) sum += unit->hp;
  return sum;
}

TEST_F(BattleFight, AClickingPlayerWalksUpFellsTheKoboldsAndIsKnockedBackByTheirBitesAndWins) {
  // Sound effects silent, voices full: every sound started is a unit's voice line.
  PulledSound sound(window_, 0, 10000);
  ASSERT_TRUE(sound.made());
  skill_effects_test::RecordingSkillEffects effects;
  popup_test::PopupRecorder popups;
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player && UnitOfRace(*battle, kFightRace));
  const orvane::usual::user_t& user = *orvane::usual::current_user();
  const int64_t money = user.money;
  const int32_t reliability = user.reliability;
  const std::shared_ptr<orvane::usual::unit_t> swordsman = user.find_unit(kSwordsman);
  ASSERT_TRUE(swordsman);
  const uint32_t experience = swordsman->level.exp;

  FightLog log;
  const orvane::actioninf_t* player_action = nullptr;
  float player_hp = player->hp, kobolds_hp = HitPointsOf(StandingKobolds(*battle));
  size_t kobolds_seen = 1;
  std::map<const unit_t*, const orvane::actioninf_t*> kobold_actions;
  int click_frame = -1;  // frames into the click under way
  POINT click_at{};
  for (; log.frames < 60 * 60 && current_battle_system() == battle; ++log.frames) {
    const auto kobolds = StandingKobolds(*battle);
    const bool idle = player->skill.action == nullptr && !player->is_moving() && !player->acting;
    // The player lets the kobold come and bite first, which throws the swordsman back; from then
    // on, whenever he stands idle, the player clicks a kobold: he walks up to it and swings.
    if (click_frame < 0 && log.knocked_back && idle && !kobolds.empty() && log.clicks < 40) {
      ++log.clicks;
      click_frame = 0;
      click_at = PointOn(*battle, *kobolds.front());
    }
    if (click_frame >= 0 && ClickFrame(click_frame++, click_at)) click_frame = -1;
    const std::vector<KoboldSpot> spots = KoboldSpots(*battle);
    const uint32_t started = PulledSound::Started();
    Frame();
    if (current_battle_system() != battle) break;
    for (const auto& effect :
         skill_effects_test::RecordedEffects() | std::views::drop(log.effects_seen)) {
      ++log.effects_seen;
      if (effect.creator == "CreateHitSpark" && OnAFelledKobold(effect.numbers, spots))
        ++log.sparks_on_felled;
    }
    const uint32_t made = PulledSound::Started() - started;
    const int peak = sound.Peak(kMixPerFrame);
    log.walked = log.walked || player->path.walking;
    log.knocked_back = log.knocked_back || player->knocked;
    if (player->skill.action != player_action) {
      player_action = player->skill.action;
      if (player_action != nullptr && player_action->id == kSwordsmansAttack) ++log.player_attacks;
    }
    const auto standing = StandingKobolds(*battle);
    log.most_kobolds = std::max(log.most_kobolds, standing.size());
    for (const auto& kobold : standing) {
      const orvane::actioninf_t*& seen = kobold_actions[kobold.get()];
      if (kobold->skill.action != seen && kobold->skill.action != nullptr) ++log.enemy_attacks;
      seen = kobold->skill.action;
    }
    if (player->hp < player_hp) {
      ++log.player_hits;
      log.sounds_at_player_hits.push_back(made);
    }
    // A kobold struck, or fallen, or split in two: their hit points dropped, or one more stands.
    const float now_hp = HitPointsOf(standing);
    if (now_hp < kobolds_hp || standing.size() < kobolds.size() || standing.size() > kobolds_seen) {
      ++log.enemy_hits;
      log.sounds_at_enemy_hits.push_back(made);
    }
    kobolds_seen = standing.size();
    if (log.player_hits > 0 && log.peaks_after_first_player_hit.size() < 6)
      log.peaks_after_first_player_hit.push_back(peak);
    player_hp = player->hp;
    kobolds_hp = now_hp;
  }
  const std::string summary =
      "clicks " + std::to_string(log.clicks) + ", attacks " + std::to_string(log.player_attacks) +
      "/" + std::to_string(log.enemy_attacks) + ", hits taken " + std::to_string(log.player_hits) +
      "/" + std::to_string(log.enemy_hits) + ", frames " + std::to_string(log.frames) +
      ", player hp " + std::to_string(player->hp);
  EXPECT_EQ(current_battle_system(), nullptr) << summary << "\n" << output_;
  EXPECT_LT(log.frames, 30 * 60) << "won by clicks in well under a minute: " << summary;
  EXPECT_TRUE(log.walked);
  EXPECT_GE(log.player_attacks, 2) << summary;
  EXPECT_GE(log.enemy_hits, 2) << summary;
  EXPECT_GE(log.enemy_attacks, 1) << summary;
  EXPECT_EQ(log.most_kobolds, 2u) << "the first blow that leaves the kobold standing splits it";
  ASSERT_GE(log.player_hits, 1) << summary;
  EXPECT_TRUE(log.knocked_back) << "the kobold's bite always knocks back";

  // The numbers over the player, in his party's colours, and over the kobolds.
  int party_numbers = 0, enemy_numbers = 0;
  for (const popup_test::Popup& popup : popup_test::Popups()) {
    if (!popup.damage) continue;
    EXPECT_GT(popup.amount, 0.0);
    ++(popup.party ? party_numbers : enemy_numbers);
  }
  EXPECT_EQ(party_numbers, log.player_hits) << summary;
  EXPECT_GE(enemy_numbers, 3) << "a number for each blow: the split, and each half felled";

  // Each of his hits on a standing kobold shows the swordsman's spark with its number (the kobold's
  // fire is the next test's); a swing that also catches a fallen kobold still reeling shows a spark
  // on it and takes nothing from it.
  const auto made = [](const char* creator) {
    return std::ranges::count(skill_effects_test::RecordedEffects(), std::string(creator),
                              &skill_effects_test::RecordedEffect::creator);
  };
  EXPECT_EQ(made("CreateHitSpark") - log.sparks_on_felled, enemy_numbers) << summary;

  // The swordsman cries out at the first bite and the mix carries his voice; the kobolds are
  // silent.
  EXPECT_GE(log.sounds_at_player_hits.front(), 1u);
  EXPECT_GT(*std::ranges::max_element(log.peaks_after_first_player_hit), 0);
  for (const uint32_t made_then : log.sounds_at_enemy_hits)
    EXPECT_EQ(made_then, 0u) << "the kobolds";

  EXPECT_TRUE(RunPastTheOutcome()) << "the quest result notice showed what the fight brought";
  // The fight is the kobold's-nest quest: its win pays that quest's money and reliability.
  EXPECT_EQ(user.money, money + 1500);
  EXPECT_EQ(user.reliability, reliability + 40);
  // The kobold and the half that split off it give experience, but not yet a level: a new
  // swordsman fights it at the level he began it with.
  EXPECT_GT(swordsman->level.exp, experience);
  EXPECT_EQ(swordsman->level.level, 1u);
  EXPECT_EQ(GetScriptVar("BtlResult"), 1) << output_;
  EXPECT_NE(output_.find("road: back with BtlResult 1"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

// A player who clicks every second to every six seconds, whatever the swordsman is doing, and not
// always on a kobold (some clicks land on the grass beside it, which walks him there), wins within a
// minute more often than not, whatever his rhythm.
struct Clicker {
  int period;  // frames between clicks
  int miss;    // every miss-th click falls beside the kobold; 0: none does
};

struct FightEnd {
  int32_t result = 0;
  int frames = 0, clicks = 0;
  float hp = 0;
};

class ClickingFight : public BattleFight, public testing::WithParamInterface<Clicker> {
 protected:
  static constexpr uint64_t kFightSeedTime = 0x01D9'0000'0000'0000;

  // One fight, the battle's caches (the enemies' shared action decks among them) emptied and the
  // random generator started from `seed`, so that it depends less on the tests run before; a new
  // player's, whom no earlier win has given a level.
  FightEnd Fight(const Clicker& clicker, uint32_t seed) {
    orvane::battle::clear_battle_caches();
    orvane::usual::clear_users();
    GetRandomState() = SeedStateFrom(kFightSeedTime + seed * 7919ull, seed);
    SetScriptVar("RoadCalled", 0);
    SetScriptVar("RoadDone", 0);
    SetScriptVar("BtlResult", 0);
    FightEnd end;
    system_t* battle = StartBattle();
    if (battle == nullptr) return end;
    const std::shared_ptr<unit_t> player = battle->player_control.unit();
    if (!player) return end;
    int click_frame = -1;
    POINT click_at{};
    for (; end.frames < 60 * 60 && current_battle_system() == battle; ++end.frames) {
      const auto kobolds = StandingKobolds(*battle);
      if (click_frame < 0 && end.frames % clicker.period == clicker.period - 1 &&
          !kobolds.empty()) {
        ++end.clicks;
        click_frame = 0;
        click_at = PointOn(*battle, *kobolds.front());
        if (clicker.miss > 0 && end.clicks % clicker.miss == 0) click_at.x += 90;
      }
      if (click_frame >= 0 && ClickFrame(click_frame++, click_at)) click_frame = -1;
      Frame();
    }
    end.hp = player->hp;
    RunPastTheOutcome();
    end.result = GetScriptVar("BtlResult");
    std::printf("clicker %d/%d seed %u: result %d after %d frames (%.1f s), %d clicks, hp %.0f\n",
                clicker.period, clicker.miss, seed, end.result, end.frames, end.frames / 60.0,
                end.clicks, end.hp);
    return end;
  }
};

TEST_P(ClickingFight, APlayerClickingEveryFewSecondsWinsWithinAMinute) {
  const Clicker clicker = GetParam();
  constexpr uint32_t kFights = 3;
  uint32_t won = 0;
  for (uint32_t seed = 1; seed <= kFights; ++seed) {
    const FightEnd end = Fight(clicker, seed);
    if (end.result == 1 && end.frames < 60 * 60) ++won;
  }
  EXPECT_GE(won, 2u) << "won more often than not";
}

INSTANTIATE_TEST_SUITE_P(Rhythms, ClickingFight,
                         testing::Values(Clicker{45, 0}, Clicker{60, 0}, Clicker{60, 3},
                                         Clicker{75, 4}, Clicker{90, 0}, Clicker{90, 2},
                                         Clicker{120, 0}, Clicker{120, 3}, Clicker{180, 0},
                                         Clicker{180, 3}, Clicker{240, 0}, Clicker{300, 0},
                                         Clicker{300, 3}, Clicker{360, 0}, Clicker{360, 3}));

// Each hit's effect through the skill effects, and the sounds that effect started.
struct ShownEffect {
  std::string creator;
  uint32_t sounds = 0;
};
std::vector<ShownEffect>& ShownEffects() {
  static std::vector<ShownEffect> shown;
  return shown;
}
skill_effects_services& RealEffects() {
  static skill_effects_services real;
  return real;
}

TEST_F(BattleFight, TheSwordsmansHitShowsASparkAndTheKoboldsFireEachWithItsSounds) {
  PulledSound sound(window_, 10000, 0);
  ASSERT_TRUE(sound.made());
  const skill_effects_services saved = SkillEffectsServices();
  InstallSkillEffectServices();
  ClearRecentSounds();  // no name is held back by an earlier test's sounds
  RealEffects() = SkillEffectsServices();
  ShownEffects().clear();
  SkillEffectsServices().CreateHitSpark = [](const D3DXVECTOR3& point, float power,
                                             uint32_t colour) {
    const uint32_t before = PulledSound::Started();
    const bool made = RealEffects().CreateHitSpark(point, power, colour);
    ShownEffects().push_back({"spark", PulledSound::Started() - before});
    return made;
  };
  SkillEffectsServices().CreateFire = [](const D3DXVECTOR3& point, float power) {
    const uint32_t before = PulledSound::Started();
    const bool made = RealEffects().CreateFire(point, power);
    ShownEffects().push_back({"fire", PulledSound::Started() - before});
    return made;
  };
  const auto [battle, player, enemy] = StartKoboldFight();
  ASSERT_TRUE(battle && player && enemy);

  // The kobold comes up to the idle player and bites; then he strikes back.
  int peak = 0;
  auto shown = [](const char* creator) {
    return std::ranges::count(ShownEffects(), std::string(creator), &ShownEffect::creator);
  };
  for (int frame = 0; frame < 1800 && shown("fire") == 0 && player->hp >= 1; ++frame) {
    Frame();
    peak = std::max(peak, sound.Peak(kMixPerFrame));
  }
  player->order_attack(enemy, nullptr, 0);
  for (int frame = 0; frame < 600 && shown("spark") == 0 && player->hp >= 1; ++frame) {
    Frame();
    peak = std::max(peak, sound.Peak(kMixPerFrame));
    if (player->skill.action == nullptr && !player->is_moving() && !player->acting)
      battle->player_control.command(1, false);
  }
  ASSERT_GE(shown("spark"), 1) << output_;
  ASSERT_GE(shown("fire"), 1) << output_;
  // The first spark plays its one sound, the first fire its two (a larger one more).
  const auto first = [](const char* creator) {
    return std::ranges::find(ShownEffects(), std::string(creator), &ShownEffect::creator)->sounds;
  };
  EXPECT_GE(first("spark"), 1u);
  EXPECT_GE(first("fire"), 2u);
  EXPECT_GT(peak, 0) << "heard in the mix";
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
  SkillEffectsServices() = saved;
}

// The battle quest the hall sets out on (quest 5, the slime nests and the golem): every enemy is
// drawn as a sprite and stands on the screen when the fight begins; a player who clicks the golem
// first, where it is drawn, and then the nests, wins within a minute whatever his rhythm (the golem
// is the stage's boss: its fall wins), with every enemy left on the screen at each of his clicks and
// each drawn where it stands; the win clears the quest and frees its slot, and the golem gives a new
// swordsman a level.
struct QuestClicker {
  int period;  // frames between clicks; 0: a click whenever the swordsman stands idle
  int miss;    // every miss-th click falls on the grass beside the enemy; 0: none does
};

class BattleQuestFight : public BattleFight {
 protected:
  void SetUp() override {
    SetUpRoad("quest");
    SetScriptVar("FightQuest", kQuest);
  }
  static constexpr int32_t kQuest = 5;
  static constexpr int32_t kGolem = 102;

  // The enemies that still stand, the golem first.
  static std::vector<std::shared_ptr<unit_t>> Standing(const system_t& battle) {
    std::vector<std::shared_ptr<unit_t>> enemies;
    for (const auto& unit : battle.current_units->units())
      if (unit && unit->side == 2 && unit->race_id() != orvane::battle::RACE_TreasureBox &&
          unit->is_alive() && !unit->dying)
        enemies.push_back(unit);
    std::ranges::stable_partition(enemies, [](const auto& e) { return e->race_id() == kGolem; });
    return enemies;
  }
  // The golem while it stands; none once it fell.
  static std::shared_ptr<unit_t> Golem(const system_t& battle) {
    const auto enemies = Standing(battle);
    return !enemies.empty() && enemies.front()->race_id() == kGolem ? enemies.front() : nullptr;
  }
  // The middle of the unit's figure on the screen, as the frame drawn last shows it: where a
  // player clicks it.
  static POINT FigureOn(system_t& battle, const unit_t& unit) {
    battle.Draw();
    const D3DXVECTOR3 at = battle.project_point(unit.body.skin->centre_point());
    return {static_cast<LONG>(std::lround(at.x)), static_cast<LONG>(std::lround(at.y))};
  }
  static bool OnScreen(const POINT& at) {
    const D3DPRESENT_PARAMETERS& view = TheD3DApplication->presentParameters;
    return at.x > 0 && at.y > 0 && at.x < static_cast<LONG>(view.BackBufferWidth) &&
           at.y < static_cast<LONG>(view.BackBufferHeight);
  }
  // How far the unit is drawn from the centre of the cell it stands on, in world units.
  static float DrawnAway(const system_t& battle, const unit_t& unit) {
    const D3DXVECTOR3 cell =
        orvane::field::cell_centre(*battle.current_field->grid(), unit.cell, 0.0f);
    const D3DXVECTOR3 drawn = unit.body.skin->position;
    return std::hypot(drawn.x - cell.x, drawn.z - cell.z);
  }
};

class ClickingQuestFight : public BattleQuestFight,
                           public testing::WithParamInterface<QuestClicker> {};

TEST_P(ClickingQuestFight, APlayerClickingTheGolemFirstFellsEveryEnemyOnTheScreenWithinAMinute) {
  const QuestClicker clicker = GetParam();
  orvane::usual::current_user()->quest_slots[1] = kQuest;
  const int64_t money = orvane::usual::current_user()->money;
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player);
  std::vector<int32_t> races;
  for (const auto& enemy : Standing(*battle)) {
    races.push_back(enemy->race_id());
    EXPECT_TRUE(enemy->body.sprite_skin) << enemy->race_id();
    const POINT at = FigureOn(*battle, *enemy);
    EXPECT_TRUE(OnScreen(at)) << "race " << enemy->race_id() << " at " << at.x << "," << at.y;
  }
  std::ranges::sort(races);
  EXPECT_EQ(races, (std::vector<int32_t>{102, 103, 103})) << "the golem and the two nests";
  const float cell_width = battle->current_field->grid()->cell_x;

  int frames = 0, clicks = 0, click_frame = -1, off_screen = 0, last_fell = -1;
  float farthest_drawn = 0;  // the farthest an idle enemy was drawn from its cell
  POINT click_at{};
  for (; frames < 60 * 60 && current_battle_system() == battle; ++frames) {
    const auto enemies = Standing(*battle);
    const bool idle = player->skill.action == nullptr && !player->is_moving() && !player->acting;
    const bool due = clicker.period == 0 ? idle : frames % clicker.period == clicker.period - 1;
    if (click_frame < 0 && due && !enemies.empty()) {
      ++clicks;
      click_frame = 0;
      // A player clicks only what the screen shows: the camera follows the swordsman, and every
      // enemy left stands within its view wherever he fights.
      for (const auto& enemy : enemies) {
        const POINT at = FigureOn(*battle, *enemy);
        if (!OnScreen(at) && ++off_screen <= 3)
          ADD_FAILURE() << "click " << clicks << ": race " << enemy->race_id() << " drawn at "
                        << at.x << "," << at.y;
        if (!enemy->is_moving())
          farthest_drawn = std::max(farthest_drawn, DrawnAway(*battle, *enemy));
      }
      click_at = FigureOn(*battle, *enemies.front());
      if (clicker.miss > 0 && clicks % clicker.miss == 0) click_at.x += 90;
    }
    if (click_frame >= 0 && ClickFrame(click_frame++, click_at)) click_frame = -1;
    if (enemies.empty() && last_fell < 0) last_fell = frames;
    Frame();
  }
  // The result notice opens once the win has shown for a few seconds, so that a click aimed at the
  // last enemy comes well before it (the notice drops only the rest of a double click) and cannot
  // close it unseen.
  int notice_frame = frames;
  while (FindProcess("quest_result") == nullptr && notice_frame < frames + 600) {
    Frame();
    ++notice_frame;
  }
  EXPECT_GE(notice_frame - last_fell, 3 * 60) << "the last enemy fell at frame " << last_fell;
  const std::string summary = "frames " + std::to_string(frames) + ", clicks " +
                              std::to_string(clicks) + ", player hp " + std::to_string(player->hp);
  std::printf("quest fight %d/%d: %s\n", clicker.period, clicker.miss, summary.c_str());
  EXPECT_EQ(off_screen, 0) << summary;
  EXPECT_LT(farthest_drawn, cell_width) << "an enemy that stands is drawn on its cell";
  EXPECT_EQ(current_battle_system(), nullptr) << summary;
  EXPECT_LT(frames, 60 * 60) << summary;
  EXPECT_TRUE(RunPastTheOutcome()) << "the quest result notice showed what the fight brought";
  EXPECT_EQ(GetScriptVar("BtlResult"), 1) << summary << "\n" << output_;
  EXPECT_EQ(orvane::usual::current_user()->money, money + 1200) << "the quest's reward";
  EXPECT_TRUE(orvane::usual::current_user()->quest_cleared(kQuest));
  const auto swordsman = orvane::usual::current_user()->find_unit(kSwordsman);
  ASSERT_TRUE(swordsman);
  EXPECT_GE(swordsman->level.level, 2u) << "the quest's enemies gave a new swordsman no level";
  EXPECT_EQ(orvane::usual::current_user()->quest_slots[1], 0);
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

INSTANTIATE_TEST_SUITE_P(Rhythms, ClickingQuestFight,
                         testing::Values(QuestClicker{0, 0}, QuestClicker{30, 0},
                                         QuestClicker{60, 0}, QuestClicker{75, 4},
                                         QuestClicker{90, 2}, QuestClicker{120, 0}));

// The golem walks up to a swordsman who stands idle and strikes him with its swing, again and again:
// each blow hurts him, none comes near felling him, and after twenty seconds of them he still
// stands.
TEST_F(BattleQuestFight, TheGolemStrikesAnIdleSwordsmanWithBlowsThatHurtButDoNotFellHim) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  const std::shared_ptr<unit_t> golem = Golem(*battle);
  ASSERT_TRUE(player && golem);
  constexpr int32_t kAttackMotion = 10;  // "ATTACK0_BEGIN"
  std::vector<float> blows;              // what each of the golem's landed blows took from him
  int swings = 0;
  const orvane::actioninf_t* running = nullptr;
  bool landed = false;
  for (int frame = 0; frame < 20 * 60 && player->hp >= 1; ++frame) {
    const float hp = player->hp;
    Frame();
    if (golem->skill.action != running && golem->skill.action != nullptr) {
      ++swings;
      EXPECT_EQ(golem->body.motion_index, kAttackMotion) << "its swing plays";
    }
    running = golem->skill.action;
    if (running != nullptr && golem->skill.hit_landed && !landed) blows.push_back(hp - player->hp);
    landed = running != nullptr && golem->skill.hit_landed;
  }
  std::string taken;
  for (const float blow : blows) taken += std::to_string(blow) + " ";
  EXPECT_GE(swings, 3) << taken;
  EXPECT_GE(blows.size(), 3u) << swings << " swings, blows " << taken;
  for (const float blow : blows) {
    EXPECT_GE(blow, 5.0f) << "a blow hurts: " << taken;
    EXPECT_LE(blow, 20.0f) << "no blow comes near felling him: " << taken;
  }
  EXPECT_GE(player->hp, 1.0f) << "he still stands after " << taken;
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

// What stands over a unit (the target marker, whose foot is the unit's overlay point, and the
// damage numbers) stands just above the top of its figure as drawn: over the tall golem, the
// squat nests and the swordsman alike, neither sunk into the figure nor afloat over empty ground.
TEST_F(BattleQuestFight, WhatStandsOverEachUnitStandsJustAboveTheTopOfItsFigure) {
  system_t* battle = StartSettledBattle();
  ASSERT_NE(battle, nullptr);
  const auto width = static_cast<size_t>(TheD3DApplication->presentParameters.BackBufferWidth);
  const auto plainly_differ = [](D3DCOLOR a, D3DCOLOR b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
          48)
        return true;
    return false;
  };
  // The first screen row, above the unit's feet and within 60 pixels of them across, that plainly
  // changes when its figure is left out of the frame.
  const auto figure_top = [&](unit_t& unit) {
    battle->Draw();
    const std::vector<D3DCOLOR> with = headless_device::ReadBackBuffer(D3DDevice());
    unit.body.skin->shown = false;
    battle->Draw();
    const std::vector<D3DCOLOR> without = headless_device::ReadBackBuffer(D3DDevice());
    unit.body.skin->shown = true;
    const D3DXVECTOR3 feet = battle->project_point(unit.body.skin->position);
    const auto x0 = static_cast<size_t>(std::max(0.0f, feet.x - 60));
    const size_t x1 = std::min(width, static_cast<size_t>(std::max(0.0f, feet.x + 60)));
    for (size_t y = 0; y < static_cast<size_t>(std::max(0.0f, feet.y)); ++y)
      for (size_t x = x0; x < x1; ++x)
        if (plainly_differ(with[y * width + x], without[y * width + x])) return static_cast<int>(y);
    return -1;
  };
  std::vector<int32_t> races;
  for (const auto& unit : battle->current_units->units()) {
    // Only the figures on the screen are measured.
    if (!unit || !unit->body.skin || !OnScreen(FigureOn(*battle, *unit))) continue;
    races.push_back(unit->race_id());
    const int top = figure_top(*unit);
    ASSERT_GE(top, 0) << "race " << unit->race_id() << " is drawn";
    // Ten pixels above the point its height lifts to, as the marker stands at the low end of its
    // bob.
    const float foot = battle->project_point(unit->get_overlay_position(0.0f)).y;
    EXPECT_GE(top - foot, 2.0f) << "race " << unit->race_id() << ": figure's top " << top
                                << ", marker's foot " << foot;
    EXPECT_LE(top - foot, 20.0f) << "race " << unit->race_id() << ": figure's top " << top
                                 << ", marker's foot " << foot;
  }
  std::ranges::sort(races);
  EXPECT_EQ(races, (std::vector<int32_t>{10, 102, 103, 103}))
      << "the swordsman, the golem, the nests";
}

// A slime nest is told apart from the slimes it sends out: standing, hit and sending a slime out it
// is drawn as a brown mound of earth with a dark hole, and only a little of it is slime blue.
TEST_F(BattleQuestFight, TheNestsAreDrawnAsEarthenMoundsInEachOfTheirMotions) {
  system_t* battle = StartSettledBattle();
  ASSERT_NE(battle, nullptr);
  const auto channels = [](D3DCOLOR c) {
    return std::array<int, 3>{static_cast<int>((c >> 16) & 0xff), static_cast<int>((c >> 8) & 0xff),
                              static_cast<int>(c & 0xff)};
  };
  int nests = 0;
  for (const auto& unit : battle->current_units->units()) {
    if (!unit || unit->race_id() != 103 || !unit->body.skin) continue;
    ++nests;
    for (const char* motion : {"STAND", "DAMAGE_BEGIN", "ATTACK0_BEGIN"}) {
      const std::string seen = "nest " + std::to_string(nests) + ", " + motion;
      ASSERT_TRUE(unit->body.skin->play_animation(motion, false)) << seen << " has frames";
      battle->Draw();
      const std::vector<D3DCOLOR> with = headless_device::ReadBackBuffer(D3DDevice());
      unit->body.skin->shown = false;
      battle->Draw();
      const std::vector<D3DCOLOR> without = headless_device::ReadBackBuffer(D3DDevice());
      unit->body.skin->shown = true;
      int changed = 0, earth = 0, hole = 0, blue = 0;
      for (size_t i = 0; i < with.size(); ++i) {
        const auto [r, g, b] = channels(with[i]);
        const auto [r0, g0, b0] = channels(without[i]);
        if (std::max({std::abs(r - r0), std::abs(g - g0), std::abs(b - b0)}) <= 48) continue;
        ++changed;
        if (r > g && g > b && r - b > 30 && r + g + b >= 150) ++earth;
        if (r + g + b < 160 && r >= b) ++hole;
        if (b > r + 40 && b > g) ++blue;
      }
      EXPECT_GT(changed, 200) << seen;
      EXPECT_GT(earth * 2, changed) << seen << ": " << earth << " of " << changed << " earth";
      EXPECT_GT(hole, 10) << seen;
      EXPECT_LT(blue * 4, changed) << seen << ": " << blue << " of " << changed << " slime blue";
    }
  }
  EXPECT_EQ(nests, 2);
}

// The grass above a nest stays plain wherever its figure falls between the screen's pixels: the
// figure is drawn scaled and filtered, which reads a texel past its frame's edge, and a frame cut
// against the earth of another showed as a brown line along the top of the figure's rectangle.
TEST_F(BattleQuestFight, TheGrassAboveTheNestsStaysPlainWhereverTheirFiguresFall) {
  system_t* battle = StartSettledBattle();
  ASSERT_NE(battle, nullptr);
  const auto width = static_cast<int>(TheD3DApplication->presentParameters.BackBufferWidth);
  std::vector<std::shared_ptr<unit_t>> nests;
  for (const auto& unit : battle->current_units->units())
    if (unit && unit->race_id() == 103 && unit->body.skin) nests.push_back(unit);
  ASSERT_EQ(nests.size(), 2u);
  const auto show = [&](bool shown) {
    for (const auto& nest : nests) nest->body.skin->shown = shown;
    battle->Draw();
    return headless_device::ReadBackBuffer(D3DDevice());
  };
  const auto difference = [](D3DCOLOR a, D3DCOLOR b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                     static_cast<int>((b >> shift) & 0xff)));
    return most;
  };
  // The columns of each nest, and the top of its mound: the first row the mound plainly changes.
  std::vector<std::pair<int, int>> columns;
  int mound_top = 1 << 30;
  {
    const std::vector<D3DCOLOR> with = show(true), without = show(false);
    for (const auto& nest : nests) {
      const float x = battle->project_point(nest->body.skin->position).x;
      columns.emplace_back(std::max(0, static_cast<int>(x) - 60),
                           std::min(width, static_cast<int>(x) + 60));
    }
    for (size_t i = 0; i < with.size(); ++i)
      if (difference(with[i], without[i]) > 48)
        mound_top = std::min(mound_top, static_cast<int>(i) / width);
  }
  ASSERT_LT(mound_top, 1 << 30) << "the nests are drawn";
  // Each step lifts the figures by about a third of a pixel; the rows from 20 above the mound's
  // top (its shadow's reach) up hold nothing of them.
  const int clear_below = mound_top - 20;
  for (int step = 0; step < 15; ++step) {
    for (const auto& nest : nests) nest->body.skin->position.y += 0.013f;
    const std::vector<D3DCOLOR> with = show(true), without = show(false);
    int changed = 0, first_row = -1;
    for (const auto& [x0, x1] : columns)
      for (int y = 0; y < clear_below; ++y)
        for (int x = x0; x < x1; ++x) {
          const size_t i = static_cast<size_t>(y) * width + x;
          if (difference(with[i], without[i]) <= 2) continue;
          if (changed++ == 0) first_row = y;
        }
    EXPECT_EQ(changed, 0) << "lift " << step << ": " << changed << " pixels above row "
                          << clear_below << " from row " << first_row;
  }
  show(true);
}

// The swordsman is drawn looking where he faces, toward the cell his swing reaches: his face (the
// yellow of his figure) shows on the side of the figure that cell lies on across the screen, shows
// when he faces the camera and is hidden when he turns his back on it.
TEST_F(BattleQuestFight, TheSwordsmanIsDrawnLookingTowardTheCellAheadOfHim) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player && player->body.sprite_skin);
  for (int frame = 0; frame < 10; ++frame) Frame();
  const auto width = static_cast<size_t>(TheD3DApplication->presentParameters.BackBufferWidth);
  const auto yellow = [](D3DCOLOR c) {
    const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    return r > 150 && g > 120 && b < r / 2;
  };
  // The grid step of each facing: the cell ahead.
  constexpr int32_t kAhead[8][2] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                    {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  orvane::battle::skin_t& skin = *player->body.skin;
  for (int32_t facing = 0; facing < 8; ++facing) {
    player->set_facing(facing, true, true);
    Frame();
    battle->Draw();  // the first frame drawn after an update settles what the next ones show
    battle->Draw();
    const std::vector<D3DCOLOR> with = headless_device::ReadBackBuffer(D3DDevice());
    skin.shown = false;
    battle->Draw();
    const std::vector<D3DCOLOR> without = headless_device::ReadBackBuffer(D3DDevice());
    skin.shown = true;
    const auto& grid = *battle->current_field->grid();
    const D3DXVECTOR3 feet =
        battle->project_point(orvane::field::cell_centre(grid, player->cell, 0));
    const orvane::point_t next{player->cell.x + kAhead[facing][0],
                               player->cell.y + kAhead[facing][1]};
    const D3DXVECTOR3 ahead = battle->project_point(orvane::field::cell_centre(grid, next, 0));
    double face_x = 0;
    int face = 0;
    for (size_t i = 0; i < with.size(); ++i)
      if (with[i] != without[i] && yellow(with[i])) {
        face_x += static_cast<double>(i % width);
        ++face;
      }
    const float across = ahead.x - feet.x;
    const std::string seen = "facing " + std::to_string(facing) + ": the cell ahead " +
                             std::to_string(across) + "," + std::to_string(ahead.y - feet.y) +
                             " px from his feet, " + std::to_string(face) + " face pixels";
    if (std::abs(across) > 30) {
      ASSERT_GT(face, 0) << seen;
      EXPECT_GT((face_x / face - feet.x) * across, 0) << seen << " around x " << face_x / face;
    } else if (ahead.y < feet.y) {
      EXPECT_EQ(face, 0) << seen << ": his back is to the camera";
    } else {
      EXPECT_GT(face, 0) << seen << ": he faces the camera";
    }
  }
}

// The mark on the ground under a picked enemy is a ring round the ground it stands on: it shows
// all round its middle, on the near side as on the far, and a one-cell enemy stands at that middle.
TEST_F(BattleQuestFight, ThePickedEnemysGroundMarkRingsTheGroundItStandsOn) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  for (int frame = 0; frame < 10; ++frame) Frame();
  const auto width = static_cast<size_t>(TheD3DApplication->presentParameters.BackBufferWidth);
  const auto height = static_cast<size_t>(TheD3DApplication->presentParameters.BackBufferHeight);
  // The figures are left out, so that none covers the ground the mark lies on.
  for (const auto& unit : battle->current_units->units())
    if (unit && unit->body.skin) unit->body.skin->shown = false;
  const float cell = battle->current_field->grid()->cell_x;
  orvane::battle::target_markers_t& markers = battle->hud->markers;
  for (const auto& enemy : Standing(*battle)) {
    // Measured where it stands still: a walking unit's mark waits on the cell it walks to.
    for (int frame = 0; frame < 600 && enemy->is_moving(); ++frame) Frame();
    ASSERT_FALSE(enemy->is_moving()) << "race " << enemy->race_id();
    markers.sync({enemy});
    battle->Draw();
    const std::vector<D3DCOLOR> with = headless_device::ReadBackBuffer(D3DDevice());
    ASSERT_EQ(markers.markers.size(), 1u);
    auto& marker = markers.markers.front();
    ASSERT_TRUE(marker.square_shown) << "race " << enemy->race_id();
    marker.square_shown = false;
    battle->Draw();
    const std::vector<D3DCOLOR> without = headless_device::ReadBackBuffer(D3DDevice());
    // The ground under a point of the texture, between the square's corners.
    const auto& v = marker.bright;
    const auto ground = [&](float u, float t) {
      return D3DXVECTOR3{v[0].x + u * (v[1].x - v[0].x) + t * (v[3].x - v[0].x), v[0].y,
                         v[0].z + u * (v[1].z - v[0].z) + t * (v[3].z - v[0].z)};
    };
    // A unit on one cell stands at its mark's middle; a larger one's mark covers its footprint.
    const D3DXVECTOR3 middle = ground(0.5f, 0.5f), stands = enemy->body.skin->position;
    if (enemy->footprint()->single) {
      EXPECT_LT(std::hypot(middle.x - stands.x, middle.z - stands.z), 0.25f * cell)
          << "race " << enemy->race_id() << " stands at " << stands.x << "," << stands.z
          << ", its mark's middle is " << middle.x << "," << middle.z;
    }
    int shown = 0;
    std::string missed;
    for (int step = 0; step < 8; ++step) {
      const double angle = step * 3.14159265358979 / 4;
      const D3DXVECTOR3 at =
          battle->project_point(ground(0.5f + 0.43f * static_cast<float>(std::cos(angle)),
                                       0.5f + 0.43f * static_cast<float>(std::sin(angle))));
      ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < width && at.y < height);
      const size_t i = static_cast<size_t>(at.y) * width + static_cast<size_t>(at.x);
      const int red =
          static_cast<int>((with[i] >> 16) & 0xff) - static_cast<int>((without[i] >> 16) & 0xff);
      if (red > 48)
        ++shown;
      else
        missed += " " + std::to_string(step * 45);
    }
    EXPECT_EQ(shown, 8) << "race " << enemy->race_id() << ": no mark at" << missed << " degrees";
  }
}

// A player who walked away from the fight holds the button on the grass toward it: the swordsman
// walks on while the button stays down, the pointer still and the camera following him, and stops
// once it is let go.
TEST_F(BattleQuestFight, AButtonHeldOnTheGrassWalksTheSwordsmanOnUntilItIsLetGo) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player);
  // Some 150 pixels below his feet, once the camera has come to him: about four cells towards it.
  for (int frame = 0; frame < 60; ++frame) Frame();
  battle->Draw();
  const D3DXVECTOR3 feet = battle->project_point(player->body.skin->position);
  const POINT below = {static_cast<LONG>(feet.x), static_cast<LONG>(feet.y) + 150};
  const orvane::point_t start = player->cell;
  input_events::MoveTo(below.x, below.y);
  Frame();
  input_events::MouseButton(SDL_BUTTON_LEFT, true, below.x, below.y);
  // Each frame drawn, as the game draws it: the ground under the pointer moves with the camera.
  for (int frame = 0; frame < 3 * 60; ++frame) Frame(), battle->Draw();
  const orvane::point_t held = player->cell;
  const int walked = std::max(std::abs(held.x - start.x), std::abs(held.y - start.y));
  std::printf("held 3 s: %d cells\n", walked);
  EXPECT_GE(walked, 5) << "from " << start.x << "," << start.y << " to " << held.x << "," << held.y;
  input_events::MouseButton(SDL_BUTTON_LEFT, false, below.x, below.y);
  for (int frame = 0; frame < 60; ++frame) Frame();
  const orvane::point_t let_go = player->cell;
  for (int frame = 0; frame < 60; ++frame) Frame();
  EXPECT_EQ(player->cell, let_go) << "stopped once the button was let go";
  EXPECT_FALSE(player->is_moving());
}

// A swordsman walked away from the fight by four clicks on the grass is followed by the golem: it
// comes up to him where he stops and stands beside him on the screen, so that a player who left it
// behind finds it again without looking for it.
TEST_F(BattleQuestFight, TheGolemFollowsASwordsmanWhoWalksAwayAndComesUpToHimOnTheScreen) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  const std::shared_ptr<unit_t> golem = Golem(*battle);
  ASSERT_TRUE(player && golem);
  const auto apart = [](const orvane::point_t& a, const orvane::point_t& b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
  };
  const orvane::point_t start = player->cell;
  for (int click = 0; click < 4; ++click) {
    for (int frame = 0; frame < 60 || player->is_moving(); ++frame) Frame();
    // The grass below and right of his feet, away from the enemies before him.
    battle->Draw();
    const D3DXVECTOR3 feet = battle->project_point(player->body.skin->position);
    const POINT grass = {static_cast<LONG>(feet.x) + 200, static_cast<LONG>(feet.y) + 120};
    for (int frame = 0; !ClickFrame(frame, grass); ++frame) Frame();
  }
  for (int frame = 0; frame < 60 || player->is_moving(); ++frame) Frame();
  const int walked = apart(player->cell, start);
  EXPECT_GE(walked, 12) << "the clicks on the grass walked him away";
  int frames = 0;
  for (; frames < 15 * 60 && apart(golem->cell, player->cell) > 3 && player->hp >= 1; ++frames)
    Frame();
  std::printf("walked %d cells; the golem came up to him in %.1f s\n", walked, frames / 60.0);
  EXPECT_LE(apart(golem->cell, player->cell), 3)
      << "the golem at " << golem->cell.x << "," << golem->cell.y << ", he at " << player->cell.x
      << "," << player->cell.y;
  const POINT at = FigureOn(*battle, *golem);
  EXPECT_TRUE(OnScreen(at)) << "drawn at " << at.x << "," << at.y;
}

// Where nobody clicks (a run without a window), the kobold comes up to the idle player and bites
// until he falls: a defeat within a minute, and the script goes on.
TEST_F(BattleFight, AnIdlePlayerIsDefeatedByTheKoboldWithinAMinute) {
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const int frames = FramesUntilTheBattleEnds();
  std::printf("idle: defeated after %d frames (%.1f s)\n", frames, frames / 60.0);
  EXPECT_GT(frames, 0) << "defeated within a minute";
  ExpectTheScriptWentOnWith(-1, 0);
}

TEST_F(BattleFight, ADrainWhoseVisualCannotBeMadeHealsTheDrainerOnceAndAtOnce) {
  const auto [battle, player, enemy] = StartKoboldFight();
  ASSERT_TRUE(battle && player && enemy);
  player->hp = 50;
  // The player's drain on the kobold: 12 taken, paid by the drain's factor when it closes.
  std::shared_ptr<int32_t> pending;
  orvane::battle::hit_record_t record = orvane::battle::open_hit_record(*player, *enemy, 0);
  ASSERT_TRUE(orvane::battle::add_absorb(pending, record, 12.0f));
  ASSERT_TRUE(record.start_drain());
  const float healed = player->hp - 50;
  EXPECT_GT(healed, 0.0f) << "paid at once";
  EXPECT_TRUE(battle->drain_queue.empty()) << "nothing waits for a visual";
  EXPECT_FALSE(record.start_drain());
  for (int frame = 0; frame < 30; ++frame) Frame();
  EXPECT_LE(player->hp, 50 + healed) << "paid once";
}

// The nests never leave their cells, and a player who walks off across the wide meadow loses them
// from the screen; the golem, their guard, seeks him out wherever he went, and felling it wins the
// quest with both nests still standing.
TEST_F(BattleQuestFight, APlayerWhoWalkedOffFromTheNestsWinsByFellingTheGolemThatSeeksHimOut) {
  orvane::usual::current_user()->quest_slots[1] = kQuest;
  system_t* battle = StartBattle();
  ASSERT_NE(battle, nullptr);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  std::shared_ptr<unit_t> golem;
  std::vector<std::shared_ptr<unit_t>> nests;
  for (const auto& enemy : Standing(*battle))
    (enemy->race_id() == kGolem ? golem : nests.emplace_back()) = enemy;
  ASSERT_TRUE(player && golem);
  ASSERT_EQ(nests.size(), 2u);
  const orvane::point_t start = player->cell;
  // Both nests off the screen, and he 15 cells or more from where he stood.
  const auto nests_left_behind = [&] {
    if (std::hypot(player->cell.x - start.x, player->cell.y - start.y) < 15.0) return false;
    return std::ranges::none_of(nests,
                                [&](const auto& n) { return OnScreen(FigureOn(*battle, *n)); });
  };
  // Away from the fight, clicking the grass at the screen's edge, until the nests are left behind.
  int frames = 0, click_frame = -1;
  POINT at{};
  bool left_behind = false;
  for (; frames < 60 * 60 && !left_behind; ++frames) {
    if (click_frame < 0 && !player->is_moving()) {
      click_frame = 0;
      at = {60, 500};
    }
    if (click_frame >= 0 && ClickFrame(click_frame++, at)) click_frame = -1;
    Frame();
    left_behind = frames % 30 == 0 && nests_left_behind();
  }
  ASSERT_TRUE(left_behind) << "cell " << player->cell.x << "," << player->cell.y;
  // Then waiting where he stands, and striking the golem whenever it is on the screen.
  for (; frames < 150 * 60 && current_battle_system() == battle; ++frames) {
    const bool idle = player->skill.action == nullptr && !player->is_moving() && !player->acting;
    if (click_frame < 0 && idle && golem->is_alive() && OnScreen(FigureOn(*battle, *golem))) {
      click_frame = 0;
      at = FigureOn(*battle, *golem);
    }
    if (click_frame >= 0 && ClickFrame(click_frame++, at)) click_frame = -1;
    Frame();
  }
  EXPECT_FALSE(golem->is_alive());
  for (const auto& nest : nests) EXPECT_TRUE(nest->is_alive()) << "no nest was struck";
  EXPECT_EQ(current_battle_system(), nullptr) << "frames " << frames << ", hp " << player->hp;
  EXPECT_TRUE(RunPastTheOutcome());
  EXPECT_EQ(GetScriptVar("BtlResult"), 1) << output_;
  EXPECT_TRUE(orvane::usual::current_user()->quest_cleared(kQuest));
}

}  // namespace
