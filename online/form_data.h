// The body of a POST: text fields and file fields, in order. The form does not own what its fields
// point at; the caller keeps names, values and bytes alive until the POST returns.
#pragma once

#include <cstdint>
#include <vector>

struct FormList;

namespace online {

// A text field: the text, size 0. A file field in memory: its bytes and their count (not 0). A file
// field on disk: its path, size 0.
struct FormField {
  const char* name = "";
  const void* value = nullptr;
  uint32_t size = 0;
};

struct FormData {
  std::vector<FormField> texts;
  std::vector<FormField> files;
};

// A view of a form list's copies (file fields there are paths); valid while the list is.
FormData FormDataOf(const FormList& list);

}  // namespace online
