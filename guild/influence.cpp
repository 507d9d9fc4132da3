// The influence of the studio's furniture and the alchemy rates.
#include "guild/influence.h"

#include <algorithm>
#include <map>

#include "gamedata/guild_tables.h"
#include "gamedata/item_id.h"
#include "gamedata/script_api/game_natives.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_records.h"

namespace pellix {
namespace {

// Works out what the furniture placed in the studio adds to alchemy, and applies it to a recipe's
// rates. The studio's objects are gathered into cell counts by influence kind and value, each kind
// is summed along a curve of falling returns, and the first two sums raise the success and rare
// rates. Everything is computed anew on each call, so a change of layout shows at once.
constexpr double kRateCap = 99.99;
constexpr int32_t kVeryEasy = -2;
constexpr int32_t kEasy = -1;

// Cells of influence per value, one table per kind.
using InfluenceCells = std::map<double, double>;

// A rare item's influence is one more than its row's.
double ItemInfluence(const orvane::alchemyinf_t& row, uint32_t key) {
  return row.influence + (orvane::item_id::from_bits(key).style != 0 ? 1.0 : 0.0);
}

// The kind is used as kind - 1 to index arrays of five, so rows outside 1..5 must be turned away
// first.
bool HasInfluenceKind(const orvane::alchemyinf_t& row) {
  return row.influence_kind >= 1 && row.influence_kind <= kInfluenceKinds;
}

// The lower values take the earlier, fuller units.
double SumOfCells(const InfluenceCells& cells) {
  double sum = 0.0;
  double before = 0.0;
  for (const auto& [value, count] : cells) {
    const double after = before + count;
    // Each value earns the units between the running counts. Two cells of value 1 and two of value
    // 2 give 1 * 1.890 + 2 * (3.407 - 1.890), about 4.92.
    sum += value * InfluenceUnits(after) - value * InfluenceUnits(before);
    before = after;
  }
  return sum;
}

}  // namespace

const orvane::alchemyinf_t* AlchemyRowOf(uint32_t key) {
  // Only the number is compared, so a rare item finds the same row as the plain one.
  const int16_t number = orvane::item_id::from_bits(key).id;
  for (const orvane::alchemyinf_t& row : orvane::guild_alchemy.rows) {
    if (row.item.id == number) return &row;
  }
  return nullptr;
}

bool IsEasyDifficulty() {
  const int32_t difficulty = orvane::script_difficulty();
  return difficulty == kEasy || difficulty == kVeryEasy;
}

double InfluenceUnits(double n) { return n < 2 ? n : n / ((n - 1) * 0.05803 + 1); }

bool GetInfluence(double values[kInfluenceKinds]) {
  std::fill_n(values, kInfluenceKinds, 0.0);
  InfluenceCells cells[kInfluenceKinds];
  const MapData* studio = FindMap(kStudioTag);
  // No studio counts as no furniture: the zeros stand and the call still succeeds.
  if (studio == nullptr) return true;
  for (const ObjData& object : studio->objects) {
    const uint32_t key = static_cast<uint32_t>(object.fixtureId);
    const orvane::alchemyinf_t* row = AlchemyRowOf(key);
    if (row == nullptr || !HasInfluenceKind(*row)) continue;
    const orvane::fixtureinf_t* fixture = FixtureOf(object.fixtureId);
    const double weight =
        fixture != nullptr ? static_cast<double>(fixture->width) * fixture->depth : 1.0;
    // Objects of equal value pool their cells, whatever their fixture; a 2 by 3 piece adds 6, one
    // without a fixture row adds 1.
    cells[row->influence_kind - 1][ItemInfluence(*row, key)] += weight;
  }
  for (int kind = 0; kind < kInfluenceKinds; ++kind) values[kind] = SumOfCells(cells[kind]);
  return true;
}

bool GetItemInf(uint32_t key, double* info, int32_t* size) {
  bool found = true;
  if (info != nullptr) {
    std::fill_n(info, kInfluenceKinds, 0.0);
    const orvane::alchemyinf_t* row = AlchemyRowOf(key);
    if (row != nullptr && HasInfluenceKind(*row))
      info[row->influence_kind - 1] += ItemInfluence(*row, key);
    // A row without a valid kind still counts as found, with all values 0.
    found = row != nullptr;
  }
  if (size != nullptr) {
    const orvane::fixtureinf_t* fixture = FixtureOf(static_cast<int32_t>(key));
    size[0] = fixture != nullptr ? fixture->width : 0;
    size[1] = fixture != nullptr ? fixture->depth : 0;
    found = found && fixture != nullptr;
  }
  return found;
}

bool GetAlchemyPer(uint32_t key, double rates[2]) {
  rates[0] = rates[1] = 0.0;
  const orvane::alchemyinf_t* row = AlchemyRowOf(key);
  if (row == nullptr) return false;
  double influence[kInfluenceKinds];
  GetInfluence(influence);
  rates[0] = std::min(row->success_rate + influence[0], kRateCap);
  // A recipe with no rare rate stays at 0, however high the studio's influence.
  if (row->rare_rate > 0) rates[1] = std::min(row->rare_rate + influence[1], kRateCap);
  // Set last, so that it overrides the 99.99 cap.
  if (IsEasyDifficulty()) rates[0] = 100.0;
  return true;
}

}  // namespace pellix
