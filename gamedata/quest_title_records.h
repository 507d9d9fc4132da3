// The rows of the quest, quest reward, title and interface image tables as the memory images their
// files hold.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/item_id.h"
#include "gamedata/key_less.h"
#include "gamedata/record_layout.h"
#include "services/game_database.h"

namespace orvane {

#pragma pack(push, 4)

struct questinf_t {
  static constexpr int32_t kDelivery = 1;
  static constexpr int32_t kBattle = 2;
  static constexpr int32_t kOtherBattle = 3;
  static constexpr uint32_t kUrgent = 1u << 8;
  static constexpr uint32_t kFree = 1u << 9;
  static constexpr uint32_t kBulk = 1u << 14;

  int32_t id;
  int32_t order;  // the order number the board sorts by
  int32_t rank;
  char name[48];
  uint32_t kind_flags;  // the kind in the low byte
  int64_t reward_money;
  int32_t reward_reliability;
  int32_t target;  // delivery: the item to deliver; battle: the battle stage
  int32_t amount;  // delivery: the count to deliver; battle: the battle spot
  int32_t battle_time;
  // What the board shows of the quest beside its name.
  int32_t board_image;    // the picture's id in the interface image table
  char board_title[32];   // a short heading
  char board_client[64];  // the client's line
  char board_text[256];   // the description

  int32_t kind() const { return static_cast<int32_t>(kind_flags & 0xFF); }
  bool is_delivery() const { return kind() == kDelivery; }
  bool is_battle() const { return kind() == kBattle || kind() == kOtherBattle; }
  // The quest's slot among the player's three current quests: kind - 1, or 3 for any other kind.
  int32_t kind_index() const { return is_delivery() || is_battle() ? kind() - 1 : 3; }
  // Each field answers 0 for a quest of a kind it does not apply to.
  item_id delivery_item() const {
    return is_delivery() ? item_id::from_bits(static_cast<uint32_t>(target)) : item_id{};
  }
  int32_t delivery_count() const { return is_delivery() ? amount : 0; }
  int32_t battle_stage() const { return is_battle() ? target : 0; }
  int32_t battle_spot() const { return is_battle() ? amount : 0; }

  using _less_quest = key_less<&questinf_t::id>;
};

struct questiteminf_t {
  int32_t quest;
  item_count_t rewards[4];  // an empty entry rewards nothing

  // The entries that reward something, in order.
  std::vector<item_count_t> given() const;

  using _less_quest = key_less<&questiteminf_t::quest>;
};

struct titleinf_t {
  // The rows whose name and description are filled with a weapon's or an enemy's name.
  static constexpr uint32_t kWeaponTemplate = 0x1FFFFFF;
  static constexpr uint32_t kEnemyTemplate = 0x2FFFFFF;
  static constexpr uint32_t kOtherEnemyTemplate = 0x3FFFFFF;
  static constexpr uint32_t kAlwaysOwned = 0x10;

  uint32_t id;
  int32_t sort_key;
  uint32_t flags;
  char name[32];
  char description[128];

  using _less_title = key_less<&titleinf_t::id>;
};

#pragma pack(pop)

// The interface images in the signed order of their ids.
inline int32_t signed_image_id(const imageinf_t& row) { return static_cast<int32_t>(row.image_id); }
using imageinf_less = key_less<&signed_image_id>;

inline constexpr field_layout_t kQuestLayout[] = {
    ORVANE_FIELD(questinf_t, id),
    ORVANE_FIELD(questinf_t, order),
    ORVANE_FIELD(questinf_t, rank),
    ORVANE_FIELD(questinf_t, name),
    ORVANE_FIELD(questinf_t, kind_flags),
    ORVANE_FIELD(questinf_t, reward_money),
    ORVANE_FIELD(questinf_t, reward_reliability),
    ORVANE_FIELD(questinf_t, target),
    ORVANE_FIELD(questinf_t, amount),
    ORVANE_FIELD(questinf_t, battle_time),
    ORVANE_FIELD(questinf_t, board_image),
    ORVANE_FIELD(questinf_t, board_title),
    ORVANE_FIELD(questinf_t, board_client),
    ORVANE_FIELD(questinf_t, board_text),
};
static_assert(offsetof(questinf_t, board_text) + sizeof(questinf_t::board_text) -
                  offsetof(questinf_t, board_image) ==
              356);
static_assert(sizeof(questinf_t) == 444 && is_tight_layout(kQuestLayout, 444));

inline constexpr field_layout_t kQuestItemLayout[] = {
    ORVANE_FIELD(questiteminf_t, quest),
    ORVANE_FIELD(questiteminf_t, rewards),
};
static_assert(sizeof(questiteminf_t) == 36 && is_tight_layout(kQuestItemLayout, 36));

inline constexpr field_layout_t kTitleLayout[] = {
    ORVANE_FIELD(titleinf_t, id),          ORVANE_FIELD(titleinf_t, sort_key),
    ORVANE_FIELD(titleinf_t, flags),       ORVANE_FIELD(titleinf_t, name),
    ORVANE_FIELD(titleinf_t, description),
};
static_assert(sizeof(titleinf_t) == 172 && is_tight_layout(kTitleLayout, 172));

inline constexpr field_layout_t kImageLayout[] = {
    ORVANE_FIELD(imageinf_t, image_id), ORVANE_FIELD(imageinf_t, origin_x),
    ORVANE_FIELD(imageinf_t, origin_y), ORVANE_FIELD(imageinf_t, left),
    ORVANE_FIELD(imageinf_t, top),      ORVANE_FIELD(imageinf_t, right),
    ORVANE_FIELD(imageinf_t, bottom),   ORVANE_FIELD(imageinf_t, file),
};
static_assert(sizeof(imageinf_t) == 92 && is_tight_layout(kImageLayout, 92));

// The numbers of each row held to what the game can use, as its table is read (row_holds.cpp).
void hold_row(questinf_t& row, const char* file);
void hold_row(questiteminf_t& row, const char* file);
void hold_row(titleinf_t& row, const char* file);
void hold_row(imageinf_t& row, const char* file);

}  // namespace orvane
