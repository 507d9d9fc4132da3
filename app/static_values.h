// What exists before `WinMain`: one list of rows, each making one of the program's shared values
// through its owner's accessor (a function-local static) and setting the values it starts with.
// The rows run in list order on the main thread before any other code of the program, so exit
// destroys what they made in the reverse order.
#pragma once

#include <span>

struct StaticValueRow {
  const char* section;  // the subsystem that owns the value
  const char* value;    // what the row makes
  // Makes the value and sets its starting values; null where the value needs no code of its own
  // (a constant, or an object the program makes where it is defined), or has no counterpart here.
  void (*make)();
};

std::span<const StaticValueRow> StaticValueRows();

// Runs the rows in order: the cache registry's purge thread starts at the first, the random
// generator is seeded at its row.
void MakeStaticValues();
