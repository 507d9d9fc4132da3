// What the scenario, the title screen, the effect engine and the battle call of the skill effects:
// the effect lights, the camera key track and the effect creators. Each creator makes one effect task and answers whether
// it was made; the interim bodies make none.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "services/scene_renderer.h"

// A light flying from a unit to the item box panel of the battle's head-up display.
struct item_box_light_t {
  D3DXVECTOR3 start;
  float target_x = 0, target_y = 0;  // screen pixels
  float size = 0.18f;                // sizes the beam, its halo and its particles
};

struct skill_effects_services {
  // Sets and enables every light of the effect light list on the device, giving each a free light
  // index on first use.
  void (*ApplyEffectLights)();
  // Advances the camera key track by `step` seconds and applies its key; the effect engine's step
  // calls it first.
  void (*StepCameraTrack)(double step);
  // Empties the camera key track; clearing every effect calls it.
  void (*ClearCameraTrack)();

  // Effects at a world point of a given power (codes as the dispatcher numbers them).
  bool (*CreateBatFailItem)(const D3DXVECTOR3& point, float power);        // action-effect code 76
  bool (*CreateBatPoison)(const D3DXVECTOR3& point, float power);          // code 73
  bool (*CreateCircleModelEffect)(const D3DXVECTOR3& point, float power);  // code 17
  bool (*CreateCombo)(const D3DXVECTOR3& point, float power);              // code 57
  bool (*CreateConcentrate)(const D3DXVECTOR3& point, float power);        // code 39
  bool (*CreateDowner)(const D3DXVECTOR3& point, float power);             // code 77
  bool (*CreateDownerCode78)(const D3DXVECTOR3& point, float power);       // code 78
  bool (*CreateExplode)(const D3DXVECTOR3& point, float power);            // code 54
  bool (*CreateFire)(const D3DXVECTOR3& point, float power);               // code 58
  bool (*CreateFireBlue)(const D3DXVECTOR3& point, float power);           // code 59, the blue fire
  bool (*CreateKnifeHit)(const D3DXVECTOR3& point, float power);           // code 36
  bool (*CreateKnifeSkill)(const D3DXVECTOR3& point, float power);         // code 32
  bool (*CreateKnifeSkillRings)(const D3DXVECTOR3& point, float power);    // code 33
  // The last attacks answer the effect they made (serial 0: none), which the battle keeps.
  effect_handle_t (*CreateLastBomb)(const D3DXVECTOR3& point, float power);   // code 65
  effect_handle_t (*CreateLastCurse)(const D3DXVECTOR3& point, float power);  // code 66
  bool (*CreateQuennaSkill7)(const D3DXVECTOR3& point, float power);          // code 25
  bool (*CreateRisingSparks)(const D3DXVECTOR3& point, float power);          // code 74
  bool (*CreateRotateAttack)(const D3DXVECTOR3& point, float power);          // code 19
  bool (*CreateRotateBlow)(const D3DXVECTOR3& point, float power);            // code 34
  bool (*CreateRotateBlowBall)(const D3DXVECTOR3& point, float power);        // code 40
  bool (*CreateSakura)(const D3DXVECTOR3& point, float power);                // code 47
  bool (*CreateShearHit)(const D3DXVECTOR3& point, float power);              // code 38
  bool (*CreateSkillHit1)(const D3DXVECTOR3& point, float power);             // code 37
  bool (*CreateSkillHit10)(const D3DXVECTOR3& point, float power);            // code 18
  bool (*CreateSkillHit10Sound)(const D3DXVECTOR3& point, float power);       // code 21
  bool (*CreateSmoke)(const D3DXVECTOR3& point, float power);                 // code 56
  bool (*CreateSmokeBurst)(const D3DXVECTOR3& point, float power);            // code 20
  bool (*CreateSmokePuff)(const D3DXVECTOR3& point, float power);             // code 55
  bool (*CreateSwordSkill04)(const D3DXVECTOR3& point, float power);          // code 26
  bool (*CreateSwordSkill05)(const D3DXVECTOR3& point, float power);          // code 27
  bool (*CreateThunderBall)(const D3DXVECTOR3& point, float power);           // code 75
  bool (*CreateThunderStrike)(const D3DXVECTOR3& point, float power);         // code 31
  bool (*CreateTornado)(const D3DXVECTOR3& point, float power);               // code 70
  // Effects at a world point of a given size.
  bool (*CreateActionEffect01)(const D3DXVECTOR3& point, float size);  // code 1
  bool (*CreateActionEffect02)(const D3DXVECTOR3& point, float size);  // code 2
  bool (*CreateActionEffect03)(const D3DXVECTOR3& point, float size);  // code 3
  bool (*CreateActionEffect05)(const D3DXVECTOR3& point, float size);  // code 5
  bool (*CreateBallBillboard)(const D3DXVECTOR3& point, float size);   // the ball of codes 0 and 4
  bool (*CreateBallFlash)(const D3DXVECTOR3& point, float size);       // code 16
  bool (*CreateBallSpray)(const D3DXVECTOR3& point,
                          float size);  // the burst at a link marker when its fade starts
  bool (*CreateBloodSplash)(const D3DXVECTOR3& point, float size);       // code 14
  bool (*CreateBloodSplashLarge)(const D3DXVECTOR3& point, float size);  // code 15
  bool (*CreateCure)(const D3DXVECTOR3& point, float size);  // the cure of a healing cell event
  bool (*CreateFireStorm)(const D3DXVECTOR3& point, float size);   // code 71
  bool (*CreateGlaciation)(const D3DXVECTOR3& point, float size);  // code 68
  // Effects at a world point of a given power, turned to a yaw.
  bool (*CreateActionEffect06)(const D3DXVECTOR3& point, float power, float yaw);  // code 6
  bool (*CreateActionEffect07)(const D3DXVECTOR3& point, float power, float yaw);  // code 7
  bool (*CreateActionEffect08)(const D3DXVECTOR3& point, float power, float yaw);  // code 8
  bool (*CreateActionEffect09)(const D3DXVECTOR3& point, float power, float yaw);  // code 9
  bool (*CreateActionEffect10)(const D3DXVECTOR3& point, float power, float yaw);  // code 10
  bool (*CreateActionEffect11)(const D3DXVECTOR3& point, float power, float yaw);  // code 11
  bool (*CreateActionEffect12)(const D3DXVECTOR3& point, float power, float yaw);  // code 12
  bool (*CreateActionEffect13)(const D3DXVECTOR3& point, float power, float yaw);  // code 13
  bool (*CreateGodPower)(const D3DXVECTOR3& point, float power, float yaw);        // code 45
  bool (*CreateHitThrust2)(const D3DXVECTOR3& point, float power, float yaw);      // code 41
  bool (*CreateIceNeedle)(const D3DXVECTOR3& point, float power, float yaw);       // code 42
  bool (*CreateIceThrust)(const D3DXVECTOR3& point, float power, float yaw);       // code 43
  bool (*CreateLaser)(const D3DXVECTOR3& point, float power, float yaw);           // code 64
  bool (*CreateQuibStrike)(const D3DXVECTOR3& point, float power, float yaw);      // code 46
  bool (*CreateStoneThrust)(const D3DXVECTOR3& point, float power, float yaw);     // code 44
  bool (*CreateSwordSkill)(const D3DXVECTOR3& point, float power, float yaw);  // codes 23 and 24
  bool (*CreateSwordSkillShort)(const D3DXVECTOR3& point, float power, float yaw);  // code 22
  bool (*CreateWindBlade)(const D3DXVECTOR3& point, float power, float yaw);        // code 35
  // Effects at a world point with no further argument.
  bool (*CreatePirouBomb)(const D3DXVECTOR3& point);  // code 48
  bool (*CreateVessaBomb)(const D3DXVECTOR3& point);  // code 49
  // Fire breath from the source toward the target over `factor`.
  bool (*CreateFireBreath60)(const D3DXVECTOR3& target, double factor, const D3DXVECTOR3& source,
                             float power);  // code 60
  bool (*CreateFireBreath61)(const D3DXVECTOR3& target, double factor, const D3DXVECTOR3& source,
                             float power);  // code 61
  bool (*CreateFireBreath62)(const D3DXVECTOR3& target, double factor, const D3DXVECTOR3& source,
                             float power);  // code 62
  bool (*CreateFireBreath63)(const D3DXVECTOR3& target, double factor, const D3DXVECTOR3& source,
                             float power);  // code 63
  // The hits of codes 28 to 30: streaks stretched by `stretch`, smoke out to `smoke_radius`.
  bool (*CreateBurstHit)(const D3DXVECTOR3& point, float power, float angle, float stretch,
                         float smoke_radius, bool fire, bool ring);
  // Expanding ring billboards of codes 0 and 4.
  bool (*CreateCircleRings)(const D3DXVECTOR3& point, float size, uint32_t colour, int32_t count,
                            float scale);
  // Streaks of width factor `width` and length `length` living `life` x 0.35 seconds.
  bool (*CreateHitFlash)(const D3DXVECTOR3& point, float width, float length, uint32_t colour,
                         float life, float delay);
  bool (*CreateHitSpark)(const D3DXVECTOR3& point, float power, uint32_t colour);  // codes 50-53
  // Codes 69 and 72; the strike waits `delay` seconds.
  bool (*CreateThunderAttack)(const D3DXVECTOR3& point, float power, double delay);
  // The drain visual of code 67, flying from the source to a screen point; on arrival (or at once
  // when its beam cannot be made, or when it is deleted before arriving) it pays the battle's queued
  // drain of that id (0: none to pay).
  bool (*CreateDrain)(const D3DXVECTOR3& source, float target_x, float target_y, float size,
                      int64_t drain_id);
  // A light that delivers one item when it reaches the box, at once when its beam cannot be made;
  // whether a light was made (when not, the caller delivers the item itself).
  bool (*CreateItemBoxLight)(const item_box_light_t& light);
  // The level-up popup at the player's overlay point.
  bool (*CreatePopup)(const D3DXVECTOR3& point);
  // The number of a hit-point loss (a party unit's in its own colour) or gain above a unit; none
  // for an amount that is not finite.
  bool (*CreateDamagePopup)(const D3DXVECTOR3& point, double amount, bool party);
  bool (*CreateHealPopup)(const D3DXVECTOR3& point, double amount);
  // Crosses spiralling up around the point (radius and height of the spiral, cross scale), the
  // afterglow's ticks and the flash's size (0 none); the effect's handle, none when not made.
  effect_handle_t (*CreateHealing)(const D3DXVECTOR3& point, float radius, float height,
                                   float scale, int32_t afterglow_ticks, float flash_size);
  // The healing of variant `variant` (2 to 6 the stronger ones, any other the plain one) at the
  // point with that spiral radius and height; the effect's handle, none when not made.
  effect_handle_t (*CreateHealingVariant)(const D3DXVECTOR3& point, float radius, float height,
                                          int32_t variant);
  // The effects of conditions and gauges given to a unit, at its point; each answers the effect's
  // handle, none when not made. Upper: a buff's coloured bands and streaks (an RGB of 0 cycles
  // through a palette); cure: wind rings ending in a star (and a ring with `finish`); cure of a bad
  // status: rising crosses and balls; downer: streaks falling onto the unit; poison and failed
  // item: smoke, then (poison) bubbles.
  effect_handle_t (*CreateUpper)(const D3DXVECTOR3& point, float size, uint32_t colour);
  effect_handle_t (*CreateCureEffect)(const D3DXVECTOR3& point, float size, uint32_t colour,
                                      bool finish);
  effect_handle_t (*CreateCureBadStatus)(const D3DXVECTOR3& point, float strength, uint32_t colour);
  effect_handle_t (*CreateDownerEffect)(const D3DXVECTOR3& point, float size, uint32_t colour);
  effect_handle_t (*CreateBatPoisonEffect)(const D3DXVECTOR3& point, float size);
  effect_handle_t (*CreateBatFailItemEffect)(const D3DXVECTOR3& point, float size);
  // The streams a unit's conditions keep up while they are on, each called every step with the
  // condition's own clock after the step; the paralysis sparks live `life` seconds.
  void (*SpawnPoisonBubbles)(const D3DXVECTOR3& point, float size, double clock, double step);
  void (*SpawnConfusionMarks)(const D3DXVECTOR3& point, float size, double clock, double step);
  void (*SpawnParalysisSparks)(const D3DXVECTOR3& point, float size, double life);
  void (*SpawnStatusSmoke)(float size, double clock, double step, const D3DXVECTOR3& point);
  void (*SpawnStatDownStreaks)(const D3DXVECTOR3& point, float size, uint32_t colour, double clock,
                               double step);
  // One rising streak of a buff's colour ring (an RGB of 0 takes the next palette colour).
  void (*SpawnStatusSparkle)(uint32_t colour, const D3DXVECTOR3& point, float size);
  // The battle's markers, made every frame: the pulse of a link, the trail of a treasure box;
  // `time` is the marker's own clock after this frame's `step`.
  bool (*CreateRingPulse)(const D3DXVECTOR3& point, float size, double time, double step);
  bool (*CreateRingTrail)(const D3DXVECTOR3& point, float size, double time, double step);
  // Ten fire embers thrown around the point at `radius` times 0.6, each of the size; whether they
  // were made.
  bool (*SpawnEmberRing)(const D3DXVECTOR3& point, float radius, float size);
};

// The one table; interim bodies until the skill effects install their own.
skill_effects_services& SkillEffectsServices();
