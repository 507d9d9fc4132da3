// Processor skinning per frame: 10,000 vertices with a position and a normal, 30 bones, four
// influences a vertex, bone matrices changed every frame. Judged by the time of one frame against 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/d3dx/d3dx_skin.h"

namespace {

constexpr uint32_t kVertices = 10000;
constexpr uint32_t kBones = 30;
constexpr uint32_t kInfluences = 4;

struct Vertex {
  float p[3], n[3];
};

// Vertex v is moved by bones v, v+7, v+14 and v+21 (mod 30), with weights that sum to 1.
ID3DXSkinInfo* MakeSkin() {
  ID3DXSkinInfo* skin = nullptr;
  D3DXCreateSkinInfoFVF(kVertices, D3DFVF_XYZ | D3DFVF_NORMAL, kBones, &skin);
  std::vector<std::vector<uint32_t>> vertices(kBones);
  std::vector<std::vector<float>> weights(kBones);
  const float share[kInfluences] = {0.4f, 0.3f, 0.2f, 0.1f};
  for (uint32_t v = 0; v < kVertices; ++v)
    for (uint32_t k = 0; k < kInfluences; ++k) {
      const uint32_t bone = (v + 7 * k) % kBones;
      vertices[bone].push_back(v);
      weights[bone].push_back(share[k]);
    }
  for (uint32_t b = 0; b < kBones; ++b)
    skin->SetBoneInfluence(b, static_cast<uint32_t>(vertices[b].size()), vertices[b].data(),
                           weights[b].data());
  return skin;
}

void SkinOneFrame(benchmark::State& state) {
  ID3DXSkinInfo* skin = MakeSkin();
  std::vector<Vertex> rest(kVertices), out(kVertices);
  for (uint32_t v = 0; v < kVertices; ++v)
    rest[v] = {{v * 0.01f, 1.0f, -v * 0.02f}, {0.0f, 1.0f, 0.0f}};
  std::vector<D3DXMATRIX> bones(kBones);
  double seconds = 0;
  int frame = 0;
  for (auto _ : state) {
    for (uint32_t b = 0; b < kBones; ++b) {
      D3DXMATRIX turn, move;
      D3DXMatrixRotationY(&turn, 0.01f * static_cast<float>(frame + b));
      D3DXMatrixTranslation(&move, 0.0f, 0.1f * static_cast<float>(b), 0.0f);
      bones[b] = turn * move;
    }
    ++frame;
    const auto start = std::chrono::steady_clock::now();
    skin->UpdateSkinnedMesh(bones.data(), nullptr, rest.data(), out.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(out.data());
  }
  const double perFrame = seconds / static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = perFrame * 1000.0;
  std::printf(
      "skinning %u vertices, %u bones, %u influences each: %.3f ms a frame, %.2f of the 1 ms "
      "budget\n",
      kVertices, kBones, kInfluences, perFrame * 1000.0, perFrame / 0.001);
  skin->Release();
}

}  // namespace

BENCHMARK(SkinOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
