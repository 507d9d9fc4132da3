// The model file reader: templates, and the tree of data objects of a text, binary or
// block-compressed model file, each object's data laid out as the binary form lays it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

namespace platform::xfile {

// What the reader refuses to go beyond, whatever a file claims.
inline constexpr size_t kMaxNesting = 64;  // objects, template members and arrays in each other
inline constexpr size_t kMaxDecompressedBytes = 64u << 20;  // a compressed file's inflated size

bool SameGuid(const GUID& a, const GUID& b);
// The id's sixteen bytes in memory order: a key for maps of ids.
std::string IdKey(const GUID& g);
// "DC475F64-B932-4F21-95D2-9254B8D0157D", without braces; false when the text is not one.
bool ParseGuid(std::string_view text, GUID* out);

enum class XPrimitive : uint8_t {
  kWord,
  kDword,
  kFloat,
  kDouble,
  kChar,
  kUchar,
  kByte,
  kSword,
  kSdword,
  kString
};

// One array bound: a fixed number, or the name of an earlier integer member.
struct XArrayBound {
  uint32_t fixed = 0;
  std::string member;
};

struct XMember {
  bool primitive = true;
  XPrimitive type = XPrimitive::kDword;
  std::string typeName;             // the template's name, for a member that is a template
  std::string name;                 // may be empty
  std::vector<XArrayBound> bounds;  // empty for a single value
};

enum class XRestriction : uint8_t { kClosed, kOpen, kRestricted };

struct XTemplate {
  std::string name;
  GUID id{};
  std::vector<XMember> members;
  XRestriction restriction = XRestriction::kClosed;
  // For a restricted template: the child types it allows, by name and, where given, by id.
  std::vector<std::string> allowedNames;
  std::vector<GUID> allowedIds;
};

// The templates known to a parse. A template whose id is already known keeps its first
// definition, so a file cannot change the layout of a type a caller relies on.
class XTemplateSet {
 public:
  XTemplateSet() = default;
  XTemplateSet(const XTemplateSet& other) { *this = other; }
  XTemplateSet& operator=(const XTemplateSet& other);
  // False when the id was known already (the set is then unchanged).
  bool Add(XTemplate t);
  const XTemplate* FindByName(std::string_view name) const;  // ignoring case
  const XTemplate* FindById(const GUID& id) const;
  size_t Size() const { return templates_.size(); }
  // In the order they were added.
  const XTemplate& At(size_t i) const { return *templates_[i]; }

  // Parses a file of template declarations (any of the forms) and adds them; E_FAIL and a reason
  // when the bytes are not one.
  HRESULT Register(const void* bytes, size_t size, std::string* error = nullptr);
  // The standard model templates.
  HRESULT RegisterStandard();

 private:
  std::vector<std::unique_ptr<XTemplate>> templates_;
  std::map<std::string, const XTemplate*> byName_;  // lower-cased name
  std::map<std::string, const XTemplate*> byId_;    // the id's 16 bytes
};

// One data object. Children that are references point at an object elsewhere in the same document.
struct XDataObject {
  const XTemplate* type = nullptr;  // owned by the document
  std::string name;                 // empty when unnamed
  bool hasId = false;
  GUID id{};
  // Members in order, little-endian, unpadded: WORD and SWORD 2 bytes, DWORD and SDWORD 4, FLOAT 4,
  // DOUBLE 8, CHAR, UCHAR and BYTE 1, STRING its bytes and a zero byte.
  std::vector<uint8_t> data;
  struct Child {
    XDataObject* object = nullptr;
    bool reference = false;
  };
  std::vector<Child> children;

  const GUID& TypeId() const { return type->id; }
  bool IsType(const GUID& id) const { return SameGuid(type->id, id); }
};

// A parsed file. It owns every object and every template the file declared; references may form
// cycles, so walkers do not follow them recursively.
class XDocument {
 public:
  explicit XDocument(const XTemplateSet& known) : templates_(known) {}
  const std::vector<XDataObject*>& TopLevel() const { return top_; }
  const XTemplateSet& Templates() const { return templates_; }

 private:
  friend class XParser;
  XTemplateSet templates_;
  std::vector<std::unique_ptr<XDataObject>> objects_;
  std::vector<XDataObject*> top_;
};

// Reads a whole file ("xof " header; "txt ", "bin ", "tzip" or "bzip"; float size 32 or 64) with the
// given templates known in advance. S_OK and the document, or E_FAIL and a one-line reason.
HRESULT ParseXFile(const void* bytes, size_t size, const XTemplateSet& known,
                   std::unique_ptr<XDocument>* out, std::string* error = nullptr);

// The ids of the standard templates the mesh loader reads.
extern const GUID TID_D3DRMHeader;
extern const GUID TID_D3DRMVector;
extern const GUID TID_D3DRMCoords2d;
extern const GUID TID_D3DRMMatrix4x4;
extern const GUID TID_D3DRMColorRGBA;
extern const GUID TID_D3DRMColorRGB;
extern const GUID TID_D3DRMIndexedColor;
extern const GUID TID_D3DRMMaterial;
extern const GUID TID_D3DRMTextureFilename;
extern const GUID TID_D3DRMMeshFace;
extern const GUID TID_D3DRMMeshTextureCoords;
extern const GUID TID_D3DRMMeshNormals;
extern const GUID TID_D3DRMMeshVertexColors;
extern const GUID TID_D3DRMMeshMaterialList;
extern const GUID TID_D3DRMMesh;
extern const GUID TID_D3DRMFrameTransformMatrix;
extern const GUID TID_D3DRMFrame;
extern const GUID TID_D3DRMFloatKeys;
extern const GUID TID_D3DRMTimedFloatKeys;
extern const GUID TID_D3DRMAnimationKey;
extern const GUID TID_D3DRMAnimationOptions;
extern const GUID TID_D3DRMAnimation;
extern const GUID TID_D3DRMAnimationSet;
extern const GUID DXFILEOBJ_XSkinMeshHeader;
extern const GUID DXFILEOBJ_SkinWeights;
extern const GUID DXFILEOBJ_AnimTicksPerSecond;

// The game's own blocks: material names of a mesh, the model's base transform, and the events of
// an animation set.
extern const GUID TID_MeshMaterialName;
extern const GUID TID_ModelTransform;
extern const GUID TID_AnimationEvents;
// Text files declaring them, as the game's model files do.
extern const char kMeshMaterialNameTemplate[];
extern const char kModelTransformTemplate[];
extern const char kAnimationEventsTemplate[];

}  // namespace platform::xfile
