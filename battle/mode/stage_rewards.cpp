// The expected rewards of a stage file.
#include "battle/mode/stage_rewards.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "battle/mode/stage_counts.h"
#include "battle/mode/stage_record.h"
#include "core/path_table.h"
#include "core/random.h"
#include "core/whole_file.h"
#include "gamedata/ability_records.h"
#include "gamedata/ability_tables.h"
#include "gamedata/action_records.h"
#include "gamedata/action_tables.h"
#include "gamedata/race_records.h"
#include "gamedata/race_tables.h"

namespace orvane::battle {
namespace {

constexpr int32_t kEnemy = 10, kEnemyGroup = 11, kDropEntry = 12, kRandomBoxes = 13,
                  kTreasureBox = 14, kSummonLevel = 21;

// A drop entry's key, and a spawn's: the first word low, the second high.
uint64_t key_of(int32_t low, int32_t high) {
  // The low word goes through uint32_t first, so a negative one cannot spill into the high half:
  // low -1 and high 2 give 0x00000002FFFFFFFF.
  return static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
}

// A value of the effect table as a whole number; 0 for one no integer holds.
int32_t truncated(double value) {
  // The limit of 2.0e9 stays under the int32_t maximum of 2147483647, so the cast is defined. It
  // drops the fraction: 7.9 gives 7 and -7.9 gives -7.
  return std::isfinite(value) && std::fabs(value) < 2.0e9 ? static_cast<int32_t>(value) : 0;
}

drop_items_t drops_of(const stageinf_t& record) {
  std::array<uint8_t, 56> bytes;
  std::copy(std::begin(record.payload), std::end(record.payload), bytes.begin());
  return drop_items_t::from_bytes(bytes);
}

// Adds up expected drops in two passes over the same bytes. It borrows both the bytes and the
// rewards, so they must outlive the walk.
class walker_t {
 public:
  walker_t(std::span<const uint8_t> bytes, stage_rewards_t& rewards)
      : bytes_(bytes), rewards_(rewards) {}

  void run() {
    // All drop entries are gathered before any enemy is counted, so an entry also serves enemies
    // placed earlier in the file.
    for_each([this](const stageinf_t& record) { first(record); });
    for_each([this](const stageinf_t& record) { second(record); });
  }

 private:
  template <class Visit>
  void for_each(Visit visit) {
    for (size_t at = 0; at + stageinf_t::kSize <= bytes_.size(); at += stageinf_t::kSize)
      visit(read_stageinf(bytes_.data() + at));
  }

  void first(const stageinf_t& record) {
    expected_drops_t& into = rewards_.drops;
    switch (record.command) {
      case kDropEntry:
        // Records with the same key add up in one list, which the first of them creates.
        dropinf_t::accumulate_expected(lists_[key_of(record.a0, record.a1)], 1.0f,
                                       drops_of(record));
        break;
      case kRandomBoxes: {
        float left = bounded_stage_count(record.n, "random treasure");
        // A count of 2.5 adds the drops with weights 1, 1 and 0.5; zero or less adds nothing.
        for (; left >= 1.0f; left -= 1.0f)
          dropinf_t::accumulate_expected(into, 1.0f, drops_of(record));
        if (left > 0.0f) dropinf_t::accumulate_expected(into, left, drops_of(record));
        break;
      }
      case kTreasureBox: dropinf_t::accumulate_expected(into, 1.0f, drops_of(record)); break;
      // The last such record in the file decides the level.
      case kSummonLevel: rewards_.level = record.a0 > 0 ? record.a0 : 1; break;
      default: break;
    }
  }

  void second(const stageinf_t& record) {
    int32_t count = 0;
    if (record.command == kEnemy) count = 1;
    if (record.command == kEnemyGroup) count = record.a5;
    if (count <= 0) return;
    // The race is the low 24 bits, sign-extended.
    const int32_t race = static_cast<int32_t>(static_cast<uint32_t>(record.a3) << 8) >> 8;
    // Race 0 places nothing. The sign extension matters for the key: an a3 of 0x01FFFFFF gives
    // race -1 and so matches a drop entry whose a0 is -1.
    if (race == 0) return;
    const enemyinf_t* enemy = find_enemyinf(static_cast<uint32_t>(race) & 0xFFFFFF);
    // All bits of the mask must be set; an unknown race or one with only some of them counts its
    // plain drops.
    if (enemy == nullptr ||
        (enemy->flags & enemyinf_t::kDropEstimateFlags) != enemyinf_t::kDropEstimateFlags) {
      spawn_drops(race, record.a4, count, rewards_.drops);
      return;
    }
    // An enemy that summons others: the drops of the races its action summons, shared between them
    // and weighed by the enemy's factor.
    if (!(enemy->drop_estimate_factor() > 0.0f)) return;
    const actioninf_t* action = find_actioninf(enemy->action);
    const availinf_t* effect = action != nullptr ? find_availinf(action->ability) : nullptr;
    if (effect == nullptr) return;
    // Collected apart from the stage's totals, because the sum is still to be divided and weighed.
    expected_drops_t summoned;
    int32_t races = 0;
    // The effect's first value is added to the enemy's a4 to form the second key word of the
    // summoned: 5 and 10 give 15. Unsigned addition wraps on overflow where a signed one would be
    // undefined.
    const int32_t low = static_cast<int32_t>(
        static_cast<uint32_t>(truncated(effect->first_value())) + static_cast<uint32_t>(record.a4));
    for (int i = 0; i < availinf_t::kSummonRaceCount; ++i) {
      const int32_t summoned_race = truncated(effect->summon_race(i));
      if (summoned_race == 0) continue;
      // Empty slots are left out of the divisor, while a race listed twice counts twice.
      ++races;
      spawn_drops(summoned_race, low, count, summoned);
    }
    for (const auto& [item, amount] : summoned) {
      // Two races with a summed amount of 3 and a factor of 0.5 add 3 / 2 x 0.5 = 0.75.
      const float share = races > 1 ? amount / static_cast<float>(races) : amount;
      float& total = rewards_.drops[item];
      total = static_cast<float>(total + share * enemy->drop_estimate_factor());
    }
  }

  // The drops of `count` enemies of the race: the stage's drop entry under their key, else the
  // race's own drops.
  void spawn_drops(int32_t race, int32_t low, int32_t count, expected_drops_t& into) {
    // Both words must match, so an entry for the same race with another second word is passed over
    // and the race's own drops count.
    const auto list = lists_.find(key_of(race, low));
    if (list != lists_.end()) {
      for (const auto& [item, amount] : list->second) {
        float& total = into[item];
        // The list holds the amount for one enemy: 0.25 for a count of 4 adds 1.
        total = static_cast<float>(total + amount * static_cast<float>(count));
      }
      return;
    }
    // This lookup uses the low 16 bits of the race, while the enemy lookup above uses 24.
    const dropinf_t* drop = find_dropinf(static_cast<uint32_t>(race) & 0xFFFF);
    if (drop != nullptr)
      dropinf_t::accumulate_expected(into, static_cast<float>(count), drop->drops());
  }

  std::span<const uint8_t> bytes_;
  stage_rewards_t& rewards_;
  std::map<uint64_t, expected_drops_t> lists_;
};

// Puts the shared generator back when the walk ends, also by an exception.
class random_state_guard_t {
 public:
  // The state is saved before it is overwritten. Starting from fixed values makes draws during the
  // walk repeat from one call to the next.
  random_state_guard_t() : saved_(GetRandomState()) {
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
  }
  ~random_state_guard_t() { GetRandomState() = saved_; }
  random_state_guard_t(const random_state_guard_t&) = delete;
  random_state_guard_t& operator=(const random_state_guard_t&) = delete;

 private:
  RandomState saved_;
};

}  // namespace

// Drops are added to what the rewards already hold, so several files can be summed; the level is
// replaced, not added.
void add_stage_rewards(std::span<const uint8_t> bytes, stage_rewards_t& rewards) {
  walker_t(bytes, rewards).run();
}

void add_stage_rewards_quietly(std::span<const uint8_t> bytes, stage_rewards_t& rewards) {
  // Must stand before the walk and live to the end of the function, so that no draw reaches the
  // saved state.
  const random_state_guard_t guard;
  add_stage_rewards(bytes, rewards);
}

std::optional<std::vector<uint8_t>> read_stage_file(int32_t stage) {
  char name[64];
  std::snprintf(name, sizeof name, "btl%05d", stage);
  char path[kPathBufferSize];
  uint32_t size = 0;
  if (BuildPathTo(PathKey::kData, path, name) == nullptr) return std::nullopt;
  const FileBlock file = ReadWholeFile(0, path, &size);
  // A missing or empty file gives no value, where load_stage throws. A file shorter than one
  // record is still returned, and the walker finds nothing in it.
  if (!file || size == 0) return std::nullopt;
  return std::vector<uint8_t>(file.get(), file.get() + size);
}

}  // namespace orvane::battle
