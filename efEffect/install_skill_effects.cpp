#include "efEffect/install_skill_effects.h"

#include "efEffect/action_effects.h"
#include "efEffect/effect_lights.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/hit_parts.h"
#include "efEffect/popup.h"
#include "services/skill_effects.h"

void InstallSkillEffectServices() {
  skill_effects_services& table = SkillEffectsServices();
  table.ApplyEffectLights = ApplyEffectLights;
  table.CreateActionEffect01 = CreateActionEffect01;
  table.CreateActionEffect02 = CreateActionEffect02;
  table.CreateActionEffect03 = CreateActionEffect03;
  table.CreateActionEffect05 = CreateActionEffect05;
  table.CreateActionEffect06 = CreateActionEffect06;
  table.CreateActionEffect07 = CreateActionEffect07;
  table.CreateActionEffect08 = CreateActionEffect08;
  table.CreateActionEffect09 = CreateActionEffect09;
  table.CreateActionEffect10 = CreateActionEffect10;
  table.CreateActionEffect11 = CreateActionEffect11;
  table.CreateBloodSplash = CreateBloodSplash;
  table.CreateBloodSplashLarge = CreateBloodSplashLarge;
  table.CreateBallBillboard = CreateBallBillboard;
  table.CreateBallFlash = CreateBallFlash;
  table.CreateCircleRings = CreateCircleRings;
  table.CreateHitFlash = [](const D3DXVECTOR3& point, float width, float length, uint32_t colour,
                            float life, float delay) {
    return CreateHitFlash(point, width, length, colour, life, delay);
  };
  table.CreatePopup = CreatePopup;
  table.CreateDamagePopup = CreateDamagePopup;
  table.CreateHealPopup = CreateHealPopup;
}
