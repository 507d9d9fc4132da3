// Loading a model file into a frame tree through the caller's allocator: frames with their
// transforms, meshes handed over as containers, unknown blocks to the user-data reader, and the
// animation sets registered with a new controller.
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_anim_from_x.h"
#include "platform/d3dx/d3dx_hierarchy.h"
#include "platform/d3dx/d3dx_mesh_from_x.h"
#include "platform/win32/debug_output.h"

namespace {

using platform::xfile::XDataObject;
namespace xf = platform::xfile;

// Used when the file has no tick-rate object, or only ones that are zero or shorter than four
// bytes.
constexpr double kDefaultTicksPerSecond = 4800.0;
// Passed with kEvents to D3DXCreateAnimationController as fixed capacities; MakeController itself
// only uses track 0.
constexpr uint32_t kTracks = 2;
constexpr uint32_t kEvents = 30;

// Reads one document in a single Load call. It has no destructor that frees the tree, so the
// caller must take Root() on success or destroy it on failure.
class HierarchyLoader {
 public:
  HierarchyLoader(uint32_t options, IDirect3DDevice9* device, ID3DXAllocateHierarchy* allocator,
                  ID3DXLoadUserData* userData)
      : options_(options), device_(device), allocator_(allocator), userData_(userData) {}

  HRESULT Load(const xf::XDocument& doc);
  D3DXFRAME* Root() const { return root_; }
  const std::vector<const XDataObject*>& Sets() const { return sets_; }
  double TicksPerSecond() const { return ticks_; }
  const std::string& Reason() const { return reason_; }

 private:
  HRESULT NewFrame(const char* name, D3DXFRAME** frame);
  HRESULT LoadFrame(const XDataObject& o, D3DXFRAME** slot);
  HRESULT LoadMesh(const XDataObject& o, D3DXFRAME* frame);
  // The end of a sibling or container chain, where the next one goes.
  static D3DXFRAME** SiblingEnd(D3DXFRAME** slot) {
    while (*slot) slot = &(*slot)->pFrameSibling;
    // What comes back is the address of a null pointer: the passed slot itself for an empty chain,
    // otherwise the last frame's pFrameSibling. Creating a frame through it links the frame in the
    // same step and keeps siblings in file order.
    return slot;
  }

  uint32_t options_;
  IDirect3DDevice9* device_;
  ID3DXAllocateHierarchy* allocator_;
  ID3DXLoadUserData* userData_;
  // The first top-level frame; later top-level frames and meshes hang off it as siblings. After a
  // failed Load it may hold a partly built tree.
  D3DXFRAME* root_ = nullptr;
  // Borrowed pointers to objects of the document, which must therefore stay alive until
  // MakeController has read them.
  std::vector<const XDataObject*> sets_;
  double ticks_ = kDefaultTicksPerSecond;
  // Filled by the mesh builder only, so it stays empty when the allocator or the user-data reader
  // is what failed.
  std::string reason_;
};

// The allocator writes straight into the tree's slot, so a frame is linked the moment it exists.
// The three links are cleared here because SiblingEnd and LoadMesh walk them until they meet null,
// and a leftover value from the allocator would be followed as a pointer.
HRESULT HierarchyLoader::NewFrame(const char* name, D3DXFRAME** frame) {
  *frame = nullptr;
  const HRESULT hr = allocator_->CreateFrame(name, frame);
  if (FAILED(hr)) return hr;
  // Success without a frame counts as a failure, since the lines below write through the pointer.
  if (!*frame) return E_FAIL;
  (*frame)->pMeshContainer = nullptr;
  (*frame)->pFrameSibling = nullptr;
  (*frame)->pFrameFirstChild = nullptr;
  return S_OK;
}

HRESULT HierarchyLoader::Load(const xf::XDocument& doc) {
  // When several tick-rate objects are present, the last nonzero one wins.
  for (const XDataObject* o : doc.TopLevel())
    if (o->IsType(xf::DXFILEOBJ_AnimTicksPerSecond) && o->data.size() >= 4) {
      uint32_t ticks = 0;
      // Copied rather than cast, because the data bytes need not be aligned for a 32-bit read.
      std::memcpy(&ticks, o->data.data(), 4);
      if (ticks > 0) ticks_ = ticks;
    }
  for (const XDataObject* o : doc.TopLevel()) {
    HRESULT hr = S_OK;
    if (o->IsType(xf::TID_D3DRMFrame)) {
      hr = LoadFrame(*o, SiblingEnd(&root_));
    } else if (o->IsType(xf::TID_D3DRMMesh)) {
      // Containers can only hang on a frame, so a mesh outside any frame gets an unnamed one of
      // its own.
      D3DXFRAME** slot = SiblingEnd(&root_);
      hr = NewFrame("", slot);
      if (SUCCEEDED(hr)) hr = LoadMesh(*o, *slot);
    } else if (o->IsType(xf::TID_D3DRMAnimationSet)) {
      // Only noted here: the sets are built against the finished tree, and a set may stand in the
      // file before the frames it moves.
      sets_.push_back(o);
    } else if (o->IsType(xf::TID_D3DRMHeader) || o->IsType(xf::DXFILEOBJ_AnimTicksPerSecond) ||
               o->IsType(xf::TID_D3DRMMaterial)) {
      // Read where they are used, or not at all.
    } else if (userData_) {
      ID3DXFileData data(*o);
      hr = userData_->LoadTopLevelData(&data);
    }
    if (FAILED(hr)) return hr;
  }
  // A file without a top-level frame or mesh fails, even if it holds animation sets. A mesh with
  // no faces still counts, because its frame was made before the mesh was read.
  return root_ ? S_OK : E_FAIL;
}

// The frame is linked into the tree before its children are read, so that a failure further down
// gives everything back through the one destroy of the tree.
HRESULT HierarchyLoader::LoadFrame(const XDataObject& o, D3DXFRAME** slot) {
  HRESULT hr = NewFrame(o.name.c_str(), slot);
  if (FAILED(hr)) return hr;
  D3DXFRAME* frame = *slot;
  // The starting value for a frame with no matrix child, or with one too short to hold 16 floats
  // (64 bytes). If there are several matrices, the last one stays.
  D3DXMatrixIdentity(static_cast<D3DXMATRIX*>(&frame->TransformationMatrix));
  for (const auto& c : o.children) {
    const XDataObject& child = *c.object;
    if (child.IsType(xf::TID_D3DRMFrameTransformMatrix)) {
      if (child.data.size() >= 64)
        std::memcpy(&frame->TransformationMatrix.m[0][0], child.data.data(), 64);
    } else if (child.IsType(xf::TID_D3DRMFrame)) {
      // A frame that is only referred to is not loaded again at this place, which also keeps a
      // reference back to an ancestor from recursing without end.
      if (!c.reference) hr = LoadFrame(child, SiblingEnd(&frame->pFrameFirstChild));
    } else if (child.IsType(xf::TID_D3DRMMesh)) {
      // Unlike frames, meshes are loaded through references too, so each frame that refers to a
      // mesh gets a container built for it.
      hr = LoadMesh(child, frame);
    } else if (userData_ && !c.reference) {
      ID3DXFileData data(child);
      hr = userData_->LoadFrameChildData(frame, &data);
    }
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT HierarchyLoader::LoadMesh(const XDataObject& o, D3DXFRAME* frame) {
  XMeshParts parts;
  HRESULT hr = BuildMeshFromX(o, options_, device_, &parts, &reason_);
  if (FAILED(hr)) return hr;
  // S_FALSE is a success code, so the FAILED test above lets it through and it needs this check of
  // its own before the parts are used.
  if (hr == S_FALSE) return S_OK;  // no faces: nothing to draw, nothing to hand over
  const D3DXMESHDATA meshData{D3DXMESHTYPE_MESH, parts.mesh};
  D3DXMESHCONTAINER* container = nullptr;
  // The null argument is the effect instances, which this loader does not supply. `parts` is a
  // local that ends with this call, so whatever the container keeps from the material and
  // adjacency arrays has to be its own copy.
  hr = allocator_->CreateMeshContainer(o.name.c_str(), &meshData, parts.materials.data(), nullptr,
                                       static_cast<uint32_t>(parts.materials.size()),
                                       parts.adjacency.data(), parts.skin, &container);
  if (FAILED(hr)) return hr;
  // An allocator may succeed without giving a container; the mesh is then left out and its child
  // data is not offered to the user-data reader.
  if (!container) return S_OK;
  container->pNextMeshContainer = nullptr;
  // The container joins the end of the frame's chain before the user-data reader runs, so if that
  // reader fails, the destroy of the tree still reaches it.
  D3DXMESHCONTAINER** end = &frame->pMeshContainer;
  while (*end) end = &(*end)->pNextMeshContainer;
  *end = container;
  if (!userData_) return S_OK;
  for (const auto& c : o.children) {
    const XDataObject& child = *c.object;
    // References and the standard parts of a mesh are passed over; the reader gets only the other
    // blocks written inside this mesh.
    if (c.reference || child.IsType(xf::TID_D3DRMMeshNormals) ||
        child.IsType(xf::TID_D3DRMMeshTextureCoords) ||
        child.IsType(xf::TID_D3DRMMeshVertexColors) ||
        child.IsType(xf::TID_D3DRMMeshMaterialList) || child.IsType(xf::DXFILEOBJ_SkinWeights) ||
        child.IsType(xf::DXFILEOBJ_XSkinMeshHeader))
      continue;
    ID3DXFileData data(child);
    hr = userData_->LoadMeshChildData(container, &data);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Every set is built before the controller is made, because the controller's capacity for sets is
// fixed at creation from their count.
HRESULT MakeController(const HierarchyLoader& loader, ID3DXAnimationController** controller,
                       std::string* reason) {
  std::vector<ID3DXKeyframedAnimationSet*> sets;
  HRESULT hr = S_OK;
  for (const XDataObject* o : loader.Sets()) {
    ID3DXKeyframedAnimationSet* set = nullptr;
    hr = BuildAnimationSetFromX(*o, loader.TicksPerSecond(), loader.Root(), &set, reason);
    // Leaves the loop instead of returning, so the sets already built are still released further
    // down.
    if (FAILED(hr)) break;
    sets.push_back(set);
  }
  if (SUCCEEDED(hr))
    hr = D3DXCreateAnimationController(D3DXFrameNumNamedMatrices(loader.Root()),
                                       static_cast<uint32_t>(sets.size()), kTracks, kEvents,
                                       controller);
  // Registers the same named frames whose number sized the controller above, so the sets' outputs
  // have matrices to write to.
  if (SUCCEEDED(hr)) hr = D3DXFrameRegisterNamedMatrices(loader.Root(), *controller);
  // Runs on failure as well, to drop the references held here. A registered set lives on through
  // the controller's own reference; after a first failed registration the remaining sets are only
  // released.
  for (ID3DXKeyframedAnimationSet* set : sets) {
    if (SUCCEEDED(hr)) hr = (*controller)->RegisterAnimationSet(set);
    set->Release();
  }
  // Puts the first set on track 0 and enables it, so the controller can play without further setup
  // by the caller.
  if (SUCCEEDED(hr) && !sets.empty()) {
    ID3DXAnimationSet* first = nullptr;
    (*controller)->GetAnimationSet(0, &first);
    (*controller)->SetTrackAnimationSet(0, first);
    (*controller)->SetTrackEnable(0, TRUE);
    // GetAnimationSet added a reference, which is given back here.
    first->Release();
  }
  if (FAILED(hr) && *controller) {
    (*controller)->Release();
    *controller = nullptr;
  }
  return hr;
}

}  // namespace

HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* memory, uint32_t size, uint32_t options,
                                           IDirect3DDevice9* device,
                                           ID3DXAllocateHierarchy* allocator,
                                           ID3DXLoadUserData* userData, D3DXFRAME** frameHierarchy,
                                           ID3DXAnimationController** animationController) {
  // The device is not among the required arguments. Both outputs are cleared before any parsing,
  // so a later failure leaves the caller with null pointers.
  if (!memory || size == 0 || !allocator || !frameHierarchy) return D3DERR_INVALIDCALL;
  *frameHierarchy = nullptr;
  if (animationController) *animationController = nullptr;

  xf::XTemplateSet known;
  known.RegisterStandard();
  std::unique_ptr<xf::XDocument> doc;
  std::string reason;
  // Anything but S_OK is a refusal, other success codes included.
  if (xf::ParseXFile(memory, size, known, &doc, &reason) != S_OK) {
    OutputDebugStringA(("model file refused: " + reason + "\n").c_str());
    return E_FAIL;
  }
  HierarchyLoader loader(options, device, allocator, userData);
  HRESULT hr = loader.Load(*doc);
  ID3DXAnimationController* controller = nullptr;
  // A model without animation sets loads successfully with a null controller, and no set is built
  // if the caller did not ask for a controller.
  if (SUCCEEDED(hr) && animationController && !loader.Sets().empty())
    hr = MakeController(loader, &controller, &reason);
  if (FAILED(hr)) {
    // The mesh builder's reason goes first; otherwise `reason` holds what the animation step left.
    // When the allocator or the user-data reader failed, both can be empty and nothing is printed.
    const std::string why = loader.Reason().empty() ? reason : loader.Reason();
    if (!why.empty()) OutputDebugStringA(("model file refused: " + why + "\n").c_str());
    // Frames and containers came from the caller's allocator, so they must go back through the
    // same one.
    D3DXFrameDestroy(loader.Root(), allocator);
    return hr;
  }
  *frameHierarchy = loader.Root();
  if (animationController) *animationController = controller;
  return D3D_OK;
}
