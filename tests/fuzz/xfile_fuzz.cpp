// Fuzzes the model file reader in all four forms: any bytes must parse or be refused without a
// fault, and every object of a parsed tree must be reachable with its data in bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/xfile/x_file.h"

namespace {

using platform::xfile::XDataObject;
using platform::xfile::XTemplateSet;

const XTemplateSet& Known() {
  static const XTemplateSet known = [] {
    XTemplateSet set;
    set.RegisterStandard();
    for (const char* text :
         {platform::xfile::kMeshMaterialNameTemplate, platform::xfile::kModelTransformTemplate,
          platform::xfile::kAnimationEventsTemplate})
      set.Register(text, std::strlen(text));
    return set;
  }();
  return known;
}

// Owned children are walked; references only checked for a target, since they may form cycles.
size_t Walk(const XDataObject& o) {
  size_t sum = o.data.empty() ? 0 : o.data.front() + o.data.back();
  for (const auto& child : o.children) {
    if (!child.object || !child.object->type) std::abort();
    if (!child.reference) sum += Walk(*child.object);
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Whole files as they come; anything else is a body behind a header the first byte picks.
  std::vector<uint8_t> file;
  if (size >= 4 && std::memcmp(data, "xof ", 4) == 0) {
    file.assign(data, data + size);
  } else if (size > 0) {
    static const char* const kHeaders[] = {"xof 0303txt 0032", "xof 0303bin 0032",
                                           "xof 0303bin 0064", "xof 0303tzip0032",
                                           "xof 0303bzip0032"};
    const char* header = kHeaders[data[0] % 5];
    file.assign(header, header + 16);
    file.insert(file.end(), data + 1, data + size);
  }
  std::unique_ptr<platform::xfile::XDocument> doc;
  if (platform::xfile::ParseXFile(file.data(), file.size(), Known(), &doc) != S_OK) return 0;
  volatile size_t sink = 0;
  for (const XDataObject* o : doc->TopLevel()) sink = sink + Walk(*o);
  return 0;
}
