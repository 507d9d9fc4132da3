// The slot page bench's device, apart from the saves' headers, whose names the GL device's own
// headers also use.
#include "bench/bench_device.h"

IDirect3DDevice9* OpenSlotPageDevice(bool null_device) {
  return OpenBenchDeviceOf(null_device, true);
}

void FinishSlotPageDrawing() { FinishBenchDrawing(); }
