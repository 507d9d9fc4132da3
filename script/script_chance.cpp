// Random numbers between bounds and the lottery. Spans are computed in 64 bits, so the widest
// bounds neither overflow nor reach a modulo by zero.
#include "script/script_chance.h"

#include <utility>
#include <vector>

#include "core/random.h"

namespace {

std::vector<std::pair<int32_t, int32_t>>& LotteryList() {
  static std::vector<std::pair<int32_t, int32_t>> list;
  return list;
}

// A value in [0, span): the shared generator's integer form while the span fits it, the whole
// 32-bit draw beyond.
int64_t DrawBelow(int64_t span) {
  if (span <= INT32_MAX) return RandomInt(static_cast<int32_t>(span));
  return static_cast<int64_t>(NextRandom() % static_cast<uint64_t>(span));
}

}  // namespace

int32_t RandomBetween(int32_t a, int32_t b) {
  // Equal bounds: the generator's value modulo n keeps the value's sign, so a negative n gives
  // 0 .. |n| - 1 as a positive one does.
  if (a == b) return RandomInt(a);
  const int64_t low = a < b ? a : b;
  const int64_t high = a < b ? b : a;
  return static_cast<int32_t>(low + DrawBelow(high - low + 1));
}

float RandomRealBetween(double a, double b) {
  const float fa = static_cast<float>(a);
  const float fb = static_cast<float>(b);
  if (fa == fb) return RandomFloat() * fa;
  return fa + RandomFloat() * (fb - fa);
}

void ClearLottery() { LotteryList().clear(); }

void AddLottery(int32_t value, int32_t weight) { LotteryList().emplace_back(value, weight); }

int32_t DrawLottery() {
  const auto& list = LotteryList();
  int64_t sum = 0;
  for (const auto& [value, weight] : list) sum += weight;
  if (list.empty() || sum <= 0) return -1;
  const int64_t d = static_cast<int64_t>(NextRandom() >> 1) % sum;
  int64_t total = 0;
  for (const auto& [value, weight] : list) {
    if (weight == 0) continue;
    total += weight;
    if (d < total) return value;
  }
  return -1;
}
