// Guild scene objects: one frame of 300 objects each playing a schedule of six tweens, as a share
// of a 60 Hz frame, and OBJ_GetPosX called from Lua on one tag among 500 objects against a list of
// one object (the tag cache keeps runs of calls on one tag free of list searches).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "bench/best_ratio.h"
#include "guild/event_object.h"
#include "guild/install_guild.h"
#include "guild/object_list.h"
#include "guild/schedule.h"
#include "script/lua_scripter.h"

namespace {

using namespace pellix;

constexpr int kScheduledObjects = 300;
constexpr int kListedObjects = 500;
// One run makes this many calls of one tag, so the single list search that opens a run is spread
// over 1000 calls.
constexpr int kCallsPerRun = 1000;
constexpr int32_t kLookedUpTag = 4242;
constexpr double kFrame = 1.0 / 60;
constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

// An object whose schedule tweens all six of its values, long enough never to end.
void AddScheduledObject(int32_t tag) {
  auto object = std::make_shared<CEventObj>();
  object->tag = tag;
  AppendObject(object);
  ScheduleBegin(tag);
  ScheduleSetPos(0, 1000, "t_sin", 10, kKeep, 5);
  ScheduleSetOffset(0, 1000, "t_rsin", 0, 1, 0);
  ScheduleSetScale(0, 1000, "t_lerp", 2, 2, 2);
  ScheduleSetCenter(0, 1000, "t_cos", 1, 0, 1);
  ScheduleSetAngle(0, 1000, "t_pow2", 0, 6.28f, 0);
  ScheduleSetColor(0, 1000, "t_pi2", 1, 0.5f, 0.5f, 0.8f);
  ScheduleEnd(2000);
}

// Hands back the object count so that the timing code has a result to keep.
size_t UpdateFrame() {
  for (const auto& object : GuildObjects()) object->Update(kFrame);
  return GuildObjects().size();
}

// Makes count - 1 fillers tagged from 1 up, then the target last: 500 gives tags 1 to 499 and the
// target, 1 gives the target alone. A count above 4242 would give a filler the target's tag.
ObjectList MakeList(int count) {
  ClearObjects();
  for (int i = 1; i < count; ++i) {
    auto filler = std::make_shared<CEventObj>();
    filler->tag = i;
    AppendObject(filler);
  }
  auto target = std::make_shared<CEventObj>();
  target->tag = kLookedUpTag;
  target->SetPos(3, 0, 0);
  AppendObject(target);
  ObjectList list;
  // Takes the objects out of the global list, leaving it empty, so the ClearObjects of the next
  // MakeList cannot reach them.
  list.swap(GuildObjects());
  return list;
}

struct LuaLookup {
  LuaHolder lua;
  ObjectList many = MakeList(kListedObjects);
  ObjectList one = MakeList(1);

  LuaLookup() {
    InstallGuildScriptApi();
    CreateLuaState(lua);
    const std::string source = "function look(n) local s = 0 for i = 1, n do s = s + OBJ_GetPosX(" +
                               std::to_string(kLookedUpTag) + ") end return s end";
    LoadScriptBuffer(lua, source.data(), source.size(), "bench");
  }
  // Lends the list to the global one for the length of the call; the second swap gives it back and
  // restores what the global list held before.
  size_t Run(ObjectList& list) {
    GuildObjects().swap(list);
    // Must follow the swap: both lists hold an object of their own under this tag, and the lookup
    // has to find the one now installed.
    ForgetCachedObject(GetObjectById(kLookedUpTag));  // each run searches once
    const ScriptVariants args{ScriptVariant::Number(kCallsPerRun)};
    ScriptVariants results;
    CallScriptFunction(lua, "look", &args, &results, 1);
    GuildObjects().swap(list);
    return results.size();
  }
};

LuaLookup& Lookup() {
  static LuaLookup lookup;
  return lookup;
}

void BM_ScheduledFrame(benchmark::State& state) {
  // The library may call this function several times with growing iteration counts; without
  // clearing, a second call would update 600 objects.
  ClearSchedules();
  ClearObjects();
  for (int i = 0; i < kScheduledObjects; ++i) AddScheduledObject(i + 1);
  for (auto _ : state) benchmark::DoNotOptimize(UpdateFrame());
  ClearSchedules();
  ClearObjects();
}
BENCHMARK(BM_ScheduledFrame)->Unit(benchmark::kMicrosecond);

void BM_LookupAmong500(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Lookup().Run(Lookup().many));
}
BENCHMARK(BM_LookupAmong500)->Unit(benchmark::kMicrosecond);

void BM_LookupAlone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Lookup().Run(Lookup().one));
}
BENCHMARK(BM_LookupAlone)->Unit(benchmark::kMicrosecond);

void PrintFigures() {
  ClearSchedules();
  ClearObjects();
  for (int i = 0; i < kScheduledObjects; ++i) AddScheduledObject(i + 1);
  double best = 1e9;
  // The fastest of 200 rounds counts, which drops rounds the system disturbed. A best of 83.3 us
  // would print as 0.50 % of the 16.67 ms frame.
  for (int round = 0; round < 200; ++round) best = std::min(best, SecondsOf(UpdateFrame));
  ClearSchedules();
  ClearObjects();
  std::printf("frame of %d scheduled objects: %.1f us, %.2f %% of a 60 Hz frame (goal 1 %%)\n",
              kScheduledObjects, best * 1e6, best / kFrame * 100);
  // Fetched only after the scheduled objects are done with, as a first call builds the lists and
  // so clears the global one.
  LuaLookup& lookup = Lookup();
  const double ratio =
      BestRatio([&] { return lookup.Run(lookup.many); }, [&] { return lookup.Run(lookup.one); });
  std::printf("OBJ_GetPosX among %d objects / alone: %.3f (goal 1.2)\n", kListedObjects, ratio);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintFigures();
  return 0;
}
