// A device's hold on an interface object it was given: the slot keeps a reference of its own.
#pragma once

// Puts `value` in `slot` with a reference of its own, releasing what the slot held.
template <typename T>
void HoldInterface(T*& slot, T* value) {
  if (value != nullptr) value->AddRef();
  if (slot != nullptr) slot->Release();
  slot = value;
}
