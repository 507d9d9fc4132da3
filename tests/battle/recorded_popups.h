// The numbers hits show, caught in place of the damage and heal popups while a recorder lives.
#pragma once

#include <vector>

#include "services/skill_effects.h"

namespace popup_test {

struct Popup {
  bool damage;
  double amount;
  bool party = false;  // shown over a unit of the player's party
};

inline std::vector<Popup>& Popups() {
  static std::vector<Popup> popups;
  return popups;
}

class PopupRecorder {
 public:
  PopupRecorder() : saved_(SkillEffectsServices()) {
    Popups().clear();
    SkillEffectsServices().CreateDamagePopup = [](const D3DXVECTOR3&, double amount, bool party) {
      Popups().push_back({true, amount, party});
      return true;
    };
    SkillEffectsServices().CreateHealPopup = [](const D3DXVECTOR3&, double amount) {
      Popups().push_back({false, amount});
      return true;
    };
  }
  ~PopupRecorder() { SkillEffectsServices() = saved_; }
  PopupRecorder(const PopupRecorder&) = delete;
  PopupRecorder& operator=(const PopupRecorder&) = delete;

 private:
  skill_effects_services saved_;
};

}  // namespace popup_test
