// Counts the program's calls of operator new, for benchmarks that show a path allocates nothing.
#pragma once

#include <cstddef>

size_t OperatorNewCount();
