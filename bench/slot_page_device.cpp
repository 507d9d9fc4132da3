// The slot page bench's device, apart from the saves' headers, whose names the GL device's own
// headers also use.
#include "bench/bench_device.h"

IDirect3DDevice9* OpenSlotPageDevice() { return OpenBenchDevice(true); }

void FinishSlotPageDrawing() { FinishBenchDrawing(); }
