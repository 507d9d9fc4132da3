// The numbers of the guild hall's list rows held to what the hall can use, once, as each list is
// read: a harvest roll to what a plant can yield, alchemy rates to percentages, sizes and offsets
// to the room. Ids, kinds and the names of the map definitions take any value.
#include <cstddef>

#include "gamedata/guild_records.h"
#include "gamedata/row_hold.h"

namespace orvane {

using namespace row_range;

namespace {

// Crops one grown stage yields: ten stages give a thousand at the most.
constexpr usual::number_range_t kCropsPerStage{0.0, 99.0, 0.0};
constexpr usual::number_range_t kInfluence{-100.0, 100.0, 0.0};
// Cells in front of a door, as offsets within a room.
constexpr usual::number_range_t kCellOffset{-64.0, 64.0, 0.0};
constexpr usual::number_range_t kSize{0.0, 100.0, 1.0};
constexpr usual::number_range_t kRoomUnits{-1000.0, 1000.0, 0.0};

}  // namespace

void hold_row(gldobjectinf_t& row, const char* file) {
  hold(row.size, kSize, file, "size");
  hold(row.shadow_radius, {0.0, 100.0, 0.0}, file, "shadow radius");
  hold(row.lift, kRoomUnits, file, "lift");
  hold(row.height, kRoomUnits, file, "height");
}

void hold_row(gldmapinf_t&, const char*) {}  // ids and the definition's name

void hold_row(gldareachangeinf_t& row, const char* file) {
  hold(row.cells, kCellOffset, file, "cell");
}

void hold_row(gldeffectinf_t& row, const char* file) {
  hold(row.offset, kRoomUnits, file, "offset");
  hold(row.size, kSize, file, "size");
}

void hold_row(alchemyinf_t& row, const char* file) {
  hold_at<double>(&row, offsetof(alchemyinf_t, success_rate), 1, kPercent, file, "success rate");
  hold_at<double>(&row, offsetof(alchemyinf_t, rare_rate), 1, kPercent, file, "rare rate");
  hold_at<double>(&row, offsetof(alchemyinf_t, influence), 1, kInfluence, file, "influence");
}

void hold_row(gldharvestinf_t& row, const char* file) {
  hold(row.bounds, kCropsPerStage, file, "crop bound");
}

}  // namespace orvane
