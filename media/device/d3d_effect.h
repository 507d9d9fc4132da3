// `D3DEffect`: a compiled effect loaded from the packs, shared by path, kept across device resets;
// at most one is active (begun) at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_effect.h"

class D3DEffect {
 public:
  // Count 1, no path, name or effect; appended to the effect list.
  D3DEffect();
  D3DEffect(const D3DEffect&) = delete;
  D3DEffect& operator=(const D3DEffect&) = delete;

  int32_t AddRef() { return ++count; }
  // Drops one count; at 0 destroys and frees the record. Returns the new count.
  int32_t Release();

  // Reads and compiles the effect file; the record keeps the path and, unless named, its file name.
  HRESULT Load(const char* path);
  // Ends another active effect (logged), makes this one active and begins it.
  HRESULT Begin();

  int32_t count = 1;
  std::string path;  // empty: none
  std::string name;  // empty: none
  ID3DXEffect* effect = nullptr;

 private:
  ~D3DEffect();
};

// The effect between its `D3DEffect::Begin` and its end, or null. Its users end it: End on its
// effect object, then null here.
extern D3DEffect* ActiveEffect;

// A new effect loaded from the file; out stays null on failure.
HRESULT D3D_LoadEffect(D3DEffect** out, const char* path);
// The first effect whose path equals `path` ignoring case; no count is raised.
D3DEffect* D3D_FindEffect(const char* path);

// The effect list (creation order). Only under `GraphicsLock`.
std::vector<D3DEffect*>& EffectList();
