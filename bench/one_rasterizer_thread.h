// The software rasterizer kept on the bench's own thread: for a bench whose figure compares two
// drawing paths, so that it times the drawing rather than how soon a loaded machine wakes the
// rasterizer's threads.
#pragma once

#include <stdlib.h>

// The software rasterizer draws on the thread that sends the draws instead of threads of its own.
// Before the device is made.
inline void RasterizeOnCallingThread() { setenv("LP_NUM_THREADS", "0", 1); }
