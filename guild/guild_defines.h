// The names a map definition may write in place of a number (the gldDefine table).
#pragma once

#include <cstdint>

namespace pellix {

struct DefineLookup {
  int32_t value;  // -1 when not found
  bool found;
};

// The value of the row of that name (compared byte for byte); the table is read on first use.
DefineLookup FindDefine(const char* name);

// Forgets the rows read, so that the next lookup reads the table again.
void ForgetDefines();

}  // namespace pellix
