// What the field benches share: the sample pack mounted, paths under its mesh folder, and the
// meadow's camera at 1024 x 576.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "core/pack.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "platform/fs/paths.h"

// Mounts the built sample pack; false, with a line said, when it is not there.
inline bool MountBenchSamplePack() {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  if (MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str()) != 1) {
    std::printf("no sample pack\n");
    return false;
  }
  ThePack().JoinMergeThreads();
  return true;
}

inline std::string BenchMeshPath(const char* name) {
  char path[kPathBufferSize];
  BuildPathTo(PathKey::kMesh, path, name);
  return path;
}

// The meadow's camera: looking at the origin from 120 away, turned 45 degrees, 30 degrees down.
inline void PlaceMeadowCamera() {
  const float yaw = 0.785398f, pitch = 0.523599f, distance = 120;
  const D3DXVECTOR3 at{0, 0, 0};
  const D3DXVECTOR3 eye{-std::sin(yaw) * std::cos(pitch) * distance, std::sin(pitch) * distance,
                        -std::cos(yaw) * std::cos(pitch) * distance};
  D3D_SetView(eye, at, D3DXVECTOR3{0, 1, 0});
  D3D_SetProjection(0.523599f, 1024.0f / 576.0f, 1, 2000);
}
