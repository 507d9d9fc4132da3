// The GL 3.3 core context the device draws with: an EGL surfaceless context on Mesa (headless runs
// and tests), one per device type for the process, with its probed limits.
#pragma once

#include "platform/d3d9/caps.h"
#include "platform/d3d9/d3d9_types.h"

class GlContext {
 public:
  // HAL is the system's GL driver; REF asks for Mesa's software rasterizer. Null when no context
  // can be made; made once and kept for the process.
  static GlContext* ForDeviceType(D3DDEVTYPE type);

  // Makes the context current on the calling thread (the main thread).
  bool MakeCurrent();
  const GlLimits& Limits() const { return limits_; }

 private:
  GlContext() = default;
  bool Create(bool software);
  void Probe();

  void* display_ = nullptr;
  void* context_ = nullptr;
  GlLimits limits_;
};
