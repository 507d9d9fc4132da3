// Button keys that stand for records: a button's key is either a small number or the address of a
// record derived from `orvane::virtual_t`, whose kind a handler tells by its dynamic type.
#pragma once

#include "menu2/buttons.h"
#include "services/game_modes.h"

namespace orvane::usual {

// The key of a button that stands for the record; the record must outlive the button.
inline button_t::key_t button_key(const virtual_t& record) {
  return reinterpret_cast<button_t::key_t>(&record);
}

// The record a key stands for, or null for a plain number: no record lies in the lowest 64 KiB of
// the address space, which the system never maps.
inline virtual_t* key_record(button_t::key_t key) {
  constexpr button_t::key_t kLowestRecordAddress = 0x10000;
  return key < kLowestRecordAddress ? nullptr : reinterpret_cast<virtual_t*>(key);
}

// The record of the key as `Record`, or null when the key is a number or another kind of record.
template <typename Record>
Record* key_as(button_t::key_t key) {
  return dynamic_cast<Record*>(key_record(key));
}

}  // namespace orvane::usual
