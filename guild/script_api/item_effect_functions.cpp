// The EFT_ functions of the guild's scripts: item icons thrown and popped, splashes, success and
// failure, through the guild's spawner table. The icon comes from the item key, never from a file
// name a script gives.
#include "guild/effect_spawners.h"
#include "guild/item_icon_texture.h"
#include "guild/script_api/guild_script_functions.h"

namespace pellix {
namespace {

void ItemThrow(uint32_t item, float x1, float y1, float z1, float x2, float y2, float z2,
               float size, double life) {
  const auto spawn = TheGuildEffectSpawners().SpawnItemThrow;
  if (spawn == nullptr) return;
  const std::shared_ptr<D3DTexture> icon = GetItemIconTexture(item);
  spawn(D3DXVECTOR3(x1, y1, z1), icon.get(), D3DXVECTOR3(x2, y2, z2), size, life);
}

void ItemPop(uint32_t item, float x, float y, float z, float lift, double size) {
  const auto spawn = TheGuildEffectSpawners().SpawnItemPop;
  if (spawn == nullptr) return;
  const std::shared_ptr<D3DTexture> icon = GetItemIconTexture(item);
  spawn(D3DXVECTOR3(x, y, z), icon.get(), lift, size);
}

void ReleaseItemPop() {
  if (const auto release = TheGuildEffectSpawners().ReleaseItemPop) release();
}

void Splash(float x, float y, float z, float scale) {
  if (const auto spawn = TheGuildEffectSpawners().CreateSplash) spawn(D3DXVECTOR3(x, y, z), scale);
}

void Succeed(float x, float y, float z) {
  if (const auto spawn = TheGuildEffectSpawners().CreateSucceed) spawn(D3DXVECTOR3(x, y, z));
}

void Failed(float x, float y, float z) {
  if (const auto spawn = TheGuildEffectSpawners().CreateFailed) spawn(D3DXVECTOR3(x, y, z));
}

constexpr ScriptRow kItemEffectFunctionsRows[] = {
    ScriptFunction<"EFT_ItemThrow", ItemThrow>,
    ScriptFunction<"EFT_ItemPop", ItemPop>,
    ScriptFunction<"EFT_ReleaseItemPop", ReleaseItemPop>,
    ScriptFunction<"EFT_Splash", Splash>,
    ScriptFunction<"EFT_Succeed", Succeed>,
    ScriptFunction<"EFT_Failed", Failed>,
};

}  // namespace

std::span<const ScriptRow> ItemEffectFunctionRows() { return kItemEffectFunctionsRows; }

}  // namespace pellix
