// The templates known to a parse: lookup by name (ignoring case) and by id, and the rule that a
// known id keeps its first definition.
#include <cctype>
#include <cstring>

#include "platform/d3dx/xfile/x_file.h"

namespace platform::xfile {
namespace {

// Keeps the template set and its two indexes, by lower-cased name and by the 16 bytes of the id,
// together with the parsing and comparing of ids. The set owns the templates while the indexes
// hold plain pointers to them, so all three must change together. Register parses text against the
// set as it stands and passes the new templates to Add, which settles duplicates.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool HexValue(char c, uint32_t* v) {
  if (c >= '0' && c <= '9')
    *v = static_cast<uint32_t>(c - '0');
  else if (c >= 'a' && c <= 'f')
    *v = static_cast<uint32_t>(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F')
    *v = static_cast<uint32_t>(c - 'A' + 10);
  else
    return false;
  return true;
}

bool Hex(std::string_view text, size_t at, size_t digits, uint32_t* out) {
  uint32_t v = 0;
  for (size_t i = 0; i < digits; ++i) {
    uint32_t d = 0;
    if (!HexValue(text[at + i], &d)) return false;
    v = (v << 4) | d;
  }
  *out = v;
  return true;
}

bool IsZero(const GUID& g) {
  static const GUID zero{};
  return SameGuid(g, zero);
}

}  // namespace

// std::string keeps its own length, so zero bytes inside an id do not cut the key short.
std::string IdKey(const GUID& g) {
  std::string key(16, '\0');
  std::memcpy(key.data(), &g.Data1, 4);
  std::memcpy(key.data() + 4, &g.Data2, 2);
  std::memcpy(key.data() + 6, &g.Data3, 2);
  std::memcpy(key.data() + 8, g.Data4, 8);
  return key;
}

bool SameGuid(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

bool ParseGuid(std::string_view text, GUID* out) {
  // 8-4-4-4-12 hexadecimal digits.
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
    return false;
  uint32_t d1 = 0, d2 = 0, d3 = 0, b = 0;
  if (!Hex(text, 0, 8, &d1) || !Hex(text, 9, 4, &d2) || !Hex(text, 14, 4, &d3)) return false;
  GUID g{};
  g.Data1 = d1;
  g.Data2 = static_cast<uint16_t>(d2);
  g.Data3 = static_cast<uint16_t>(d3);
  // Text positions of the eight byte pairs, stepping over the dashes at 18 and 23.
  static constexpr size_t kByteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (size_t i = 0; i < 8; ++i) {
    if (!Hex(text, kByteAt[i], 2, &b)) return false;
    g.Data4[i] = static_cast<uint8_t>(b);
  }
  *out = g;
  return true;
}

XTemplateSet& XTemplateSet::operator=(const XTemplateSet& other) {
  if (this == &other) return *this;
  templates_.clear();
  byName_.clear();
  byId_.clear();
  // Copied maps would point at the other set's templates, so each template is added afresh.
  for (const auto& t : other.templates_) Add(*t);
  return *this;
}

bool XTemplateSet::Add(XTemplate t) {
  // A zero id counts as none: such templates are not refused here and can be found by name alone.
  if (!IsZero(t.id) && FindById(t.id)) return false;
  auto owned = std::make_unique<XTemplate>(std::move(t));
  // A repeated name now finds the newer template; the older one stays in the list and under its
  // id.
  byName_[Lower(owned->name)] = owned.get();
  if (!IsZero(owned->id)) byId_[IdKey(owned->id)] = owned.get();
  templates_.push_back(std::move(owned));
  return true;
}

const XTemplate* XTemplateSet::FindByName(std::string_view name) const {
  const auto it = byName_.find(Lower(name));
  return it == byName_.end() ? nullptr : it->second;
}

const XTemplate* XTemplateSet::FindById(const GUID& id) const {
  const auto it = byId_.find(IdKey(id));
  return it == byId_.end() ? nullptr : it->second;
}

HRESULT XTemplateSet::Register(const void* bytes, size_t size, std::string* error) {
  std::unique_ptr<XDocument> document;
  const HRESULT hr = ParseXFile(bytes, size, *this, &document, error);
  if (hr != S_OK) return hr;
  const XTemplateSet& parsed = document->Templates();
  // Relies on the parsed set beginning with the templates already here. The start index is read
  // once, before Add grows the set.
  for (size_t i = Size(); i < parsed.Size(); ++i) Add(parsed.At(i));
  return S_OK;
}

}  // namespace platform::xfile
