#include "media/fonts/cell_ages.h"

CellAges::CellAges(size_t cells) : takenAt_(cells, 0) {}

size_t CellAges::Take() {
  ++takings_;
  FreeExpired();
  size_t cell = 0;
  if (!free_.empty()) {  // each lies before the cells never taken
    cell = *free_.begin();
    free_.erase(free_.begin());
  } else if (neverTaken_ < takenAt_.size()) {
    cell = neverTaken_++;
  } else {
    cell = byAge_.front().second;
    byAge_.pop_front();
  }
  takenAt_[cell] = takings_;
  byAge_.emplace_back(takings_, cell);
  return cell;
}

void CellAges::Free(size_t cell) {
  if (takenAt_[cell] == 0) return;
  takenAt_[cell] = 0;
  free_.insert(cell);
}

uint32_t CellAges::Age(size_t cell) const {
  const uint64_t since = takings_ - takenAt_[cell];
  return takenAt_[cell] == 0 || since >= kNewAge ? 0 : static_cast<uint32_t>(kNewAge - since);
}

// Drops the entries of cells freed or taken again since, and frees the cells whose age has run
// down to 0, so that the front of the queue is the oldest cell still holding its glyph.
void CellAges::FreeExpired() {
  while (!byAge_.empty()) {
    const auto [takenAt, cell] = byAge_.front();
    if (takenAt_[cell] == takenAt && takings_ - takenAt < kNewAge) return;
    byAge_.pop_front();
    if (takenAt_[cell] == takenAt) Free(cell);
  }
}
