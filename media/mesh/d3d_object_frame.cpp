// `D3DObjFrame`: construction, the combined matrices of a subtree and the search by name.
#include "media/mesh/d3d_object_frame.h"

#include <cstring>

#include "platform/text/cp932.h"

D3DObjFrame::D3DObjFrame(const char* name) : nameText(name ? name : "") {
  Name = nameText.data();
  D3DXMatrixIdentity(&TransformationMatrix);
  D3DXMatrixIdentity(&combined);
  pMeshContainer = nullptr;
  pFrameSibling = nullptr;
  pFrameFirstChild = nullptr;
}

void D3DObjFrame::UpdateMatrices(D3DObjFrame* frame, const D3DXMATRIX* parent) {
  // Siblings are walked in a loop and only children recurse: a long sibling chain costs no stack.
  for (; frame != nullptr; frame = frame->Sibling()) {
    D3DXMatrixMultiply(&frame->combined, &frame->TransformationMatrix, parent);
    UpdateMatrices(frame->FirstChild(), &frame->combined);
  }
}

namespace {

bool NameMatches(const char* frameName, const char* name, bool suffix) {
  if (frameName == nullptr) return false;
  if (!suffix) return lstrcmpiA(frameName, name) == 0;
  const size_t have = std::strlen(frameName);
  const size_t want = std::strlen(name);
  return have >= want && lstrcmpiA(frameName + (have - want), name) == 0;
}

}  // namespace

D3DObjFrame* D3DObjFrame::Find(D3DObjFrame* frame, const char* name, bool suffix) {
  if (name == nullptr) return nullptr;
  for (; frame != nullptr; frame = frame->Sibling()) {
    if (NameMatches(frame->Name, name, suffix)) return frame;
    if (D3DObjFrame* found = Find(frame->FirstChild(), name, suffix)) return found;
  }
  return nullptr;
}
