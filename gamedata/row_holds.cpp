// The numbers of the game database's rows held to what the game can use, once, as each table is
// read: times to an hour, counts to a stack, percentages to 100, distances to the band around the
// largest grid, levels and ranks to what their curves and lists hold, the rest to finite values.
// Keys, flags, ids and kinds take any value: their readers look them up or test their bits.
#include <cmath>
#include <cstring>

#include "gamedata/ability_records.h"
#include "gamedata/action_records.h"
#include "gamedata/field_voice_records.h"
#include "gamedata/item_records.h"
#include "gamedata/quest_title_records.h"
#include "gamedata/race_records.h"
#include "gamedata/row_hold.h"

namespace orvane {

using namespace row_range;

namespace {

// Ten decimals at the most: the power rounding divides by 10^-digits.
constexpr usual::number_range_t kPowerDigits{0.0, 9.0, 0.0};
constexpr usual::number_range_t kCellsPerSecond{0.0, 100.0, 0.0};
// The summon races of an ability are styled race ids, up to 32 bits.
constexpr usual::number_range_t kAbilityValue{-4294967296.0, 4294967296.0, 0.0};
constexpr usual::number_range_t kAngle{-16.0, 16.0, 0.0};
// The clear counters are a list indexed by rank: the guild's ranks go to 99.
constexpr usual::number_range_t kQuestRank{-1.0, 99.0, 0.0};
constexpr usual::number_range_t kReliability{-99999999.0, 99999999.0, 0.0};
constexpr usual::number_range_t kMoney{-999999999999.0, 999999999999.0, 0.0};
constexpr usual::number_range_t kShareOfTargets{0.0, 1.0, 0.0};
constexpr usual::number_range_t kPixels{-65536.0, 65536.0, 0.0};
constexpr usual::number_range_t kScale{0.0, 100.0, 1.0};
constexpr usual::number_range_t kHeight{0.0, 1000.0, 0.0};
constexpr usual::number_range_t kCells{0.0, 1024.0, 0.0};
// The enemy's sight range is also its summon limit, where 0 is no limit: below 0 (and NaN) the
// enemy sees no one, summons nothing and adds no drop estimate, so the float keeps its sign rather
// than become the 0 that would lift the limit.
constexpr usual::number_range_t kSightRange{-1.0, 1024.0, -1.0};
constexpr usual::number_range_t kClockSeconds{-3600.0, 3600.0, 0.0};
constexpr usual::number_range_t kWeight{0.0, 1e6, 0.0};
constexpr usual::number_range_t kDropCount{0.0, 99.0, 0.0};
constexpr usual::number_range_t kGrade{0.0, 99.0, 0.0};
// A voice row's chance: its size is the chance to speak, its sign the kind (below 0: sound files).
constexpr usual::number_range_t kSignedPercent{-100.0, 100.0, 0.0};

void hold_prices(int32_t& grade, int32_t& buy, int32_t& sell, const char* file) {
  hold(grade, kGrade, file, "grade");
  hold(buy, kPrice, file, "buy price");
  hold(sell, kPrice, file, "sell price");
}

}  // namespace

void hold_row(raceinf_t& row, const char* file) {
  hold(row.walking_speed, kCellsPerSecond, file, "walking speed");
  for (float* value : {&row.hp_a, &row.hp_b, &row.hp_c, &row.hp_d})
    hold(*value, kFinite, file, "hit point growth");
  for (float* value : {&row.power_e, &row.power_f, &row.power_g, &row.power_h})
    hold(*value, kFinite, file, "power growth");
  hold(row.power_digits, kPowerDigits, file, "power digits");
  for (float* value :
       {&row.exp_cap, &row.exp_step_factor, &row.exp_step_offset, &row.exp_base, &row.exp_scale})
    hold(*value, {-1e9, 1e9, 0.0}, file, "experience growth");
}

void hold_row(playerinf_t& row, const char* file) {
  for (float* value : {&row.exp_start, &row.exp_growth, &row.exp_offset})
    hold(*value, {-1e9, 1e9, 0.0}, file, "experience curve");
}

void hold_row(enemyinf_t& row, const char* file) {
  hold(row.interval, kSeconds, file, "interval");
  hold(row.sight_range, kSightRange, file, "sight range");
  hold(row.alert_range, kCells, file, "alert range");
  for (float* weight : {&row.weight, &row.weight2, &row.weight3, &row.weight4})
    hold(*weight, kWeight, file, "action weight");
}

void hold_row(dropinf_t& row, const char* file) {
  hold(row.rates, kPercent, file, "drop rate");
  hold(row.smallest, kDropCount, file, "fewest drops");
  hold(row.largest, kDropCount, file, "most drops");
}

namespace battle {
void hold_row(unitinf_t& row, const char* file) {
  hold(row.scale, kScale, file, "scale");
  hold(row.height, kHeight, file, "height");
}
}  // namespace battle

void hold_row(actioninf_t& row, const char* file) {
  hold(row.cooldown, kSeconds, file, "cooldown");
  hold(row.range, kCells, file, "range");
  hold(row.power, kFinite, file, "power");
  hold(row.hit_time, kSeconds, file, "hit time");
  hold(row.sample_rate, kShareOfTargets, file, "sample rate");
}

// The clock's seconds keep NaN, which the timeline reader refuses with its own line; a hit's
// reaction rate keeps NaN, "not set".
void hold_row(action2inf_t& row, const char* file) {
  if (row.type == action2inf_t::kSetTime) hold_given(row.seconds, kClockSeconds, file, "time");
  if (!row.is_hit()) return;
  hold_at<float>(&row, offsetof(action2_hit_t, sample_rate), 1, kShareOfTargets, file,
                 "sample rate");
  if (!std::isnan(row.hit().reaction_rate))
    hold_at<float>(&row, offsetof(action2_hit_t, reaction_rate), 1, kFinite, file, "reaction rate");
}

void hold_row(separatorinf_t&, const char*) {}  // a kind and a record-number range

void hold_row(oracleinf_t& row, const char* file) {
  hold(row.value, {-1.0, 3600.0, 0.0}, file, "duration");
  hold(row.values, kFinite, file, "value");
}

void hold_row(availinf_t& row, const char* file) {
  hold_at<double>(&row, offsetof(availinf_t, values), availinf_t::kValueCount, kAbilityValue, file,
                  "value");
}

void hold_row(questinf_t& row, const char* file) {
  hold(row.rank, kQuestRank, file, "rank");
  hold_at<int64_t>(&row, offsetof(questinf_t, reward_money), 1, kMoney, file, "reward money");
  hold(row.reward_reliability, kReliability, file, "reward reliability");
}

void hold_row(questiteminf_t& row, const char* file) {
  for (item_count_t& reward : row.rewards) hold(reward.count, kItemCount, file, "reward count");
}

void hold_row(titleinf_t&, const char*) {}  // an id, a sort key and flags

// NaN in a source edge is the picture's edge.
void hold_row(imageinf_t& row, const char* file) {
  hold(row.origin_x, kPixels, file, "origin");
  hold(row.origin_y, kPixels, file, "origin");
  for (float* edge : {&row.left, &row.top, &row.right, &row.bottom})
    hold_given(*edge, kPixels, file, "source edge");
}

namespace field {
void hold_row(mapinf_t& row, const char* file) {
  hold(row.value68, kDistance, file, "camera height");
}
void hold_row(boundinf_t&, const char*) {}  // ids and a pattern of cells
}  // namespace field

namespace sound {
void hold_row(voiceinf_t& row, const char* file) {
  hold(row.chance, kSignedPercent, file, "chance");
}
}  // namespace sound

void hold_row(recipeinf_t& row, const char* file) {
  hold_prices(row.grade, row.buy_price, row.sell_price, file);
}

void hold_row(itemiconinf_t&, const char*) {}  // an id and a file name

void hold_row(weaponinf_t& row, const char* file) {
  for (float* value : {&row.attack, &row.gauge_factor, &row.critical, &row.charge, &row.value28})
    hold(*value, kFinite, file, "weapon value");
  hold(row.slot_poses, kAngle, file, "slot pose");
}

void hold_row(decorinf_t&, const char*) {}  // an id and an effect set

void hold_row(itemexinf_t& row, const char* file) {
  hold(row.count_limit, kItemCount, file, "count limit");
}

void hold_row(fixtureinf_t& row, const char* file) {
  // A footprint is laid cell by cell: a room is far smaller than this.
  constexpr usual::number_range_t kFootprint{0.0, 64.0, 0.0};
  hold(row.width, kFootprint, file, "width");
  hold(row.depth, kFootprint, file, "depth");
  hold(row.height, kHeight, file, "height");
}

}  // namespace orvane
