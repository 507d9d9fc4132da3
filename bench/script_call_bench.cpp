// Script calls: a function bound by its row against a hand-written Lua C function with the same
// body, and a call of a script function from C++; prints the ratio and the heap allocations of each
// path, counting operator new and Lua's allocator apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <lua.hpp>

#include "bench/heap_count.h"
#include "script/lua_scripter.h"
#include "script/script_vars.h"

namespace {

size_t g_luaAllocCount = 0;
lua_Alloc g_luaAlloc = nullptr;
void* g_luaAllocData = nullptr;

void* CountingLuaAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  if (nsize > osize) ++g_luaAllocCount;
  return g_luaAlloc(g_luaAllocData, ptr, osize, nsize);
}

// GetVar as one would write it without the binder: the same checks of the common path, the body,
// the result.
int HandWrittenGetVar(lua_State* L) {
  if (lua_gettop(L) != 1 || !(lua_isstring(L, 1) || lua_isnil(L, 1)))
    return luaL_error(L, "bad argument");
  lua_pushnumber(L, GetScriptVar(lua_tostring(L, 1)));
  return 1;
}

struct BenchState {
  LuaHolder lua;
  ScriptVariants args{ScriptVariant::Number(1.0)};
  ScriptVariants results;
  BenchState() {
    CreateLuaState(lua);
    g_luaAlloc = lua_getallocf(lua.state, &g_luaAllocData);
    lua_setallocf(lua.state, CountingLuaAlloc, nullptr);
    lua_register(lua.state, "HandGetVar", HandWrittenGetVar);
    const char* source =
        "function bound(n) for i = 1, n do GetVar('Result') end end\n"
        "function hand(n) for i = 1, n do HandGetVar('Result') end end\n"
        "function add_one(a) return a + 1 end\n";
    LoadScriptBuffer(lua, source, std::strlen(source), "bench");
    SetScriptVar("Result", 3);
    results.reserve(4);
  }
};

BenchState& State() {
  static BenchState state;
  return state;
}

constexpr int kCallsPerRun = 1000;

void CallLoop(const char* function) {
  BenchState& s = State();
  s.args[0].number = kCallsPerRun;
  CallScriptFunction(s.lua, function, &s.args, nullptr, 0);
}

void CallFromCpp() {
  BenchState& s = State();
  s.results.clear();
  CallScriptFunction(s.lua, "add_one", &s.args, &s.results, 1);
}

void BM_BoundFunction(benchmark::State& state) {
  for (auto _ : state) CallLoop("bound");
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_BoundFunction);

void BM_HandWrittenFunction(benchmark::State& state) {
  for (auto _ : state) CallLoop("hand");
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_HandWrittenFunction);

void BM_CallScriptFunction(benchmark::State& state) {
  for (auto _ : state) CallFromCpp();
}
BENCHMARK(BM_CallScriptFunction);

template <class F>
double SecondsOf(F f, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of many short rounds that alternate the two paths (A B B A ...), so that a busy machine
// slows both alike and neither always runs first.
double BoundToHandWrittenRatio() {
  double bound = 1e9, hand = 1e9;
  for (int round = 0; round < 100; ++round) {
    const bool boundFirst = round % 2 == 0;
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == boundFirst) {
        bound = std::min(bound, SecondsOf([] { CallLoop("bound"); }, 50));
      } else {
        hand = std::min(hand, SecondsOf([] { CallLoop("hand"); }, 50));
      }
    }
  }
  return bound / hand;
}

// Allocations of `runs` calls after a warm-up call.
template <class F>
void PrintAllocations(const char* what, F f) {
  f();
  const size_t news = OperatorNewCount(), luas = g_luaAllocCount;
  for (int i = 0; i < 100; ++i) f();
  std::printf("%s: %zu operator new, %zu Lua allocations in 100 runs\n", what,
              OperatorNewCount() - news, g_luaAllocCount - luas);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("bound / hand-written time: %.2f (goal 1.25 or less)\n", BoundToHandWrittenRatio());
  PrintAllocations("bound function (1000 calls a run)", [] { CallLoop("bound"); });
  PrintAllocations("CallScriptFunction", CallFromCpp);
  benchmark::Shutdown();
  return 0;
}
