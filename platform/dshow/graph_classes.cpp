// Making the graph's objects by class id, and the names of the graph's result codes for the log.
#include <cstdio>

#include "platform/dshow/dshow.h"
#include "platform/dshow/filter_graph.h"
#include "platform/dshow/video_renderer.h"

namespace {

// Hands out the asked interface of a new object and drops the creation reference.
template <typename T>
HRESULT Hand(T* object, REFIID iid, void** out) {
  const HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

}  // namespace

// The enhanced renderer has no counterpart here: asking for it answers as for a class that is not
// installed, and the caller takes the windowless renderer instead.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  (void)context;
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (clsid == CLSID_FilterGraph) return Hand(new FilterGraph(), iid, out);
  if (clsid == CLSID_VideoMixingRenderer9) return Hand(new VideoRenderer(), iid, out);
  if (clsid == CLSID_CaptureGraphBuilder2) return Hand(new CaptureGraphBuilder(), iid, out);
  return REGDB_E_CLASSNOTREG;
}

const char* MovieErrorText(HRESULT result) {
  struct Name {
    HRESULT code;
    const char* text;
  };
  static const Name names[] = {
      {S_OK, "S_OK"},
      {S_FALSE, "S_FALSE"},
      {E_FAIL, "E_FAIL"},
      {E_POINTER, "E_POINTER"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {E_NOTIMPL, "E_NOTIMPL"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_UNEXPECTED, "E_UNEXPECTED"},
      {E_ABORT, "E_ABORT"},
      {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
      {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
      {VFW_E_NOT_CONNECTED, "VFW_E_NOT_CONNECTED"},
      {VFW_E_NOT_FOUND, "VFW_E_NOT_FOUND"},
      {VFW_E_CANNOT_RENDER, "VFW_E_CANNOT_RENDER"},
      {VFW_E_INVALID_FILE_FORMAT, "VFW_E_INVALID_FILE_FORMAT"},
      {VFW_E_UNSUPPORTED_STREAM, "VFW_E_UNSUPPORTED_STREAM"},
      {VFW_E_WRONG_STATE, "VFW_E_WRONG_STATE"},
  };
  for (const Name& name : names) {
    if (name.code == result) return name.text;
  }
  static thread_local char unknown[24];
  std::snprintf(unknown, sizeof(unknown), "HRESULT(%08x)", static_cast<uint32_t>(result));
  return unknown;
}
