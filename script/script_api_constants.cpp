// The script API's named numbers, in the order of registration, and the two ways to get a NaN.
#include <cstdint>
#include <cstring>

#include "script/script_api.h"
#include "script/script_binder.h"

namespace {

// Gives scripts their named numbers for game data, skills, curves, directions and the guild, plus
// a NaN as a variable and as a function. The values are compile-time tables, each handed out as a
// span by its own accessor at the end; only the NaN is produced by running code. The tables are
// split where the registration order demands it, so merging two of them or moving a row to another
// table changes when a name appears in the Lua state. The names are what scripts spell, so a row
// keeps its exact spelling, RACE_GoblinLoard included.
constexpr ScriptRow kGameCodes[] = {
    {"GINFID_SIZE", 2147483647}, {"GINF_None", 0}, {"GINF_Money", 1}, {"GINF_Reliability", 2}, {"GINF_Guild", 3},
    {"GINF_Quest", 4}, {"GINF_QuestVisible", 5}, {"GINF_QuestClear", 6}, {"GINF_QuestClearCount", 7},
    {"GINF_QuestMoney", 8}, {"GINF_QuestReliability", 9}, {"GINF_QuestType", 10}, {"GINF_QuestBattleStage", 11},
    {"GINF_QuestBattleSpot", 12}, {"GINF_QuestBattleTime", 13}, {"GINF_QuestItem", 14}, {"GINF_QuestItemCount", 15},
    {"GINF_RankClearCount", 16}, {"GINF_BattleUnit", 17}, {"GINF_Oracle", 18}, {"GINF_Title", 19},
    {"GINF__RESERVE", 20}, {"GINF_LatestBomb", 21}, {"GINF_LatestSkill", 22}, {"GINF_LatestFoodsCount", 23},
    {"GINF_LatestFoodID", 24}, {"GINF_LatestFoodCount", 25}, {"GINF_LatestZako", 26}, {"GINF_LatestDeadEnemy", 27},
    {"GINF_LatestAliveEnemy", 28}, {"GINF_LatestBother", 29}, {"GINF_TotalKill", 30}, {"GINF_TotalResurrect", 31},
    {"GINF_TotalHaunted", 32}, {"GINF_TotalPick", 33}, {"GINF_EnemyKill", 34}, {"GINF_EnemyMutation", 35},
    {"GINF__RESERVE2", 36}, {"GINF_WeaponUsed", 37}, {"GINF_TitleText", 38}, {"GINF_Myset", 39},
    {"GINF_MysetName", 40}, {"GINF_TitleComment", 41}, {"GINF_Time", 42}, {"GINF_Rank", 43}, {"GINF_OracleName", 44},
    {"GINF_OracleComment", 45}, {"GINF_IsPlus", 46}, {"GINF_Speed", 47}, {"GINF_Difficulty", 48},
    {"GINF_QuestIsUrgency", 49}, {"GINF_QuestIsFree", 50}, {"GINF_QuestIsBulk", 51}, {"GINF_EnemyBoss", 52},
    {"UINFID_SIZE", 2147483647}, {"UINF_None", 0}, {"UINF_Name", 1}, {"UINF_Level", 2}, {"UINF_Experience", 3},
    {"UINF_HP", 4}, {"UINF_Power", 5}, {"UINF__reserve_1", 6}, {"UINF__reserve_2", 7}, {"UINF_Equip", 8},
    {"UINF_CanEquip", 9}, {"UINF_Title", 10}, {"UINF_TitleText", 11}, {"UINF_Critical", 12},
    {"EQUIPTYPEID_SIZE", 2147483647}, {"EQUIPTYPE_None", -1}, {"EQUIPTYPE_Weapon", 0}, {"EQUIPTYPE_Decor", 1},
    {"EQUIPTYPE_Max", 2}, {"KINDID_SIZE", 2147483647}, {"KIND_None", 0}, {"KIND_Material", 1}, {"KIND_Food", 2},
    {"KIND_Equipment", 3}, {"KIND_Furniture", 4}, {"KIND_Outside", 5}, {"KIND_Catalog", 6}, {"KIND_RawWood", 100},
    {"KIND_Ore", 101}, {"KIND_Gemstone", 102}, {"KIND_Bone", 103}, {"KIND_Beast", 104}, {"KIND_Foodstuff", 105},
    {"KIND_Plant", 106}, {"KIND_Powder", 107}, {"KIND_Liquid", 108}, {"KIND_String", 109}, {"KIND_Wood", 110},
    {"KIND_Metal", 111}, {"KIND_Gem", 112}, {"KIND_Chemical", 113}, {"KIND_Cord", 114}, {"KIND_ProcessFood", 115},
    {"KIND_Hammer", 300}, {"KIND_Sword", 301}, {"KIND_Ax", 302}, {"KIND_TwinSword", 310}, {"KIND_Glove", 311},
    {"KIND_Tonfa", 312}, {"KIND_Armor", 320}, {"KIND_Decor", 330}, {"KIND_Poverty", 400}, {"KIND_European", 401},
    {"KIND_Japanese", 402}, {"KIND_Royal", 403}, {"KIND_School", 404}, {"KIND_Erotic", 405}, {"KIND_Gaiden", 406},
    {"KIND_Doll", 407}, {"KIND_Building", 500}, {"KIND_Tile", 501}, {"KIND_Weapon_Begin", 300},
    {"KIND_Weapon_End", 320}, {"KIND_Armor_Begin", 320}, {"KIND_Armor_End", 330}, {"KIND_Decor_Begin", 330},
    {"KIND_Decor_End", 340}, {"COLORID_SIZE", 2147483647}, {"COLOR_None", 0}, {"COLOR_Rare", 1},
    {"RACEID_SIZE", 2147483647}, {"RACE_None", 0}, {"RACE_Player1", 10}, {"RACE_Player2", 20},
    {"RACE_ClearSlime", 100}, {"RACE_LavaSlime", 101}, {"RACE_AcidSlime", 102}, {"RACE_BombSlime", 103},
    {"RACE_Kirikaboo", 110}, {"RACE_Sumikaboo", 111}, {"RACE_Akaboo", 112}, {"RACE_Kirikirikaboo", 113},
    {"RACE_PinkRabbit", 120}, {"RACE_BlackRabbit", 121}, {"RACE_WhiteRabbit", 122}, {"RACE_Aniki", 123},
    {"RACE_StoneGolem", 130}, {"RACE_IronGolem", 131}, {"RACE_GoldGolem", 132}, {"RACE_GuardianGolem", 133},
    {"RACE_GoblinWalker", 140}, {"RACE_GoblinFighter", 141}, {"RACE_GoblinWarrior", 142}, {"RACE_GoblinLoard", 143},
    {"RACE_GoblinKing", 144}, {"RACE_SexySkelton", 150}, {"RACE_PrisonSkelton", 151}, {"RACE_KillerBone", 152},
    {"RACE_BoneSoul", 153}, {"RACE_GreenElemental", 160}, {"RACE_RedElemental", 161}, {"RACE_BlueElemental", 162},
    {"RACE_DarkElemental", 163}, {"RACE_TigerBear", 170}, {"RACE_SaberTiger", 171}, {"RACE_BloodTiger", 172},
    {"RACE_WhiteTiger", 173}, {"RACE_WhitePanchu", 180}, {"RACE_P_and_W_Panchu", 181}, {"RACE_B_and_W_Panchu", 182},
    {"RACE_BlackPanchu", 183}, {"RACE_Wyburn", 190}, {"RACE_AssaultWing", 191}, {"RACE_BlueEyes", 192},
    {"RACE_RedHead", 193}, {"RACE_Chomor", 900}, {"RACE_Chomor2", 901}, {"RACE_Chomor3", 902},
    {"RACE_DragonKid", 910}, {"RACE_RedDragon", 911}, {"RACE_RedEyesBlackDragon", 912}, {"RACE_GreenDragon", 913},
    {"RACE_Raccoon", 300}, {"RACE_Slug", 310}, {"RACE_Satori", 320}, {"RACE_AzukiWasher", 330},
    {"RACE_SnowLady", 340}, {"RACE_Spider", 350}, {"RACE_Nepenthaceae", 360}, {"RACE_Snake", 370}, {"RACE_Cat", 380},
    {"RACE_Tengu", 390}, {"RACE_Preta", 400}, {"RACE_Nobusuma", 410}, {"RACE_Oily", 420}, {"RACE_Akaname", 430},
    {"RACE_Nurikabe", 440}, {"RACE_Suiyou", 450}, {"RACE_Kappa", 460}, {"RACE_Actinia", 470}, {"RACE_Toad", 480},
    {"RACE_Cyclops", 490}, {"RACE_Hanzaki", 500}, {"RACE_Eel", 510}, {"RACE_Muddy", 520}, {"RACE_Ogre", 530},
    {"RACE_Nurari", 540}, {"RACE_Nue", 550}, {"RACE_Dragon", 920}, {"RACE_Tiger", 930}, {"RACE_Quib", 940},
    {"RACE_Begin", 1}, {"RACE_End", 1000}, {"RACE_PlayerBegin", 1}, {"RACE_PlayerEnd", 100}, {"RACE_EnemyBegin", 100},
    {"RACE_EnemyEnd", 1000}, {"ITEMID_SIZE", 2147483647}, {"ITEM_None", 0}, {"MAPID_SIZE", 2147483647},
    {"MAP_None", 0}, {"MAP_Forest_d", 10}, {"MAP_Forest_n", 20}, {"MAP_Temple", 30}, {"MAP_Valley_d", 50},
    {"MAP_Valley_n", 60}, {"MAP_Volcano", 70}, {"MAP_Tower_d", 90}, {"MAP_Tower_n", 100}, {"MAP_BigTree_d", 110},
    {"MAP_BigTree_n", 120}, {"MAP_Garden", 200}, {"MAP_Studio_s", 210}, {"MAP_Studio_m", 211}, {"MAP_Studio_l", 212},
    {"MAP_Japan_s", 220}, {"MAP_Japan_m", 221}, {"MAP_Japan_l", 222}, {"MAP_Japan_l_2f", 223}, {"MAP_Europa_s", 230},
    {"MAP_Europa_m", 231}, {"MAP_Europa_l", 232}, {"MAP_Europa_l_2f", 233}, {"MAP_Royal", 240}, {"MAP_Royal_2f", 241},
    {"MAP_Youth", 250}, {"MAP_Youth_2f", 251}, {"ORACLE_None", 0}, {"ORACLE_MaxSP", 1}, {"ORACLE_MaxBomb", 2},
    {"ORACLE_SeePortal", 3}, {"ORACLE_ContactBoss", 4}, {"ORACLE_Invincibility", 5}, {"ORACLE_Rebirth", 6},
    {"ORACLE_ArmorUp", 7}, {"ORACLE_AutoHeal", 8}, {"ORACLE_SkillUp", 9}, {"ORACLE_BombUp", 10},
    {"ORACLE_OffenceUp", 11}, {"ORACLE_DefenceUp", 12}, {"ORACLE_QuickUp", 13}, {"ORACLE_SpeedUp", 14},
    {"ORACLE_CriticalUp", 15}, {"ORACLE_EnergyUp", 16}, {"ORACLE_PickUp", 17}, {"ORACLE_FoodUp", 18},
    {"ORACLE_KnockbackUp", 19}, {"ORACLE_MoneyUp", 20}, {"ORACLE_ReliabilityUp", 21}, {"ORACLE_ExperienceUp", 22},
    {"ORACLE_DropUp", 23}, {"ORACLE_HappenUp", 24}, {"ORACLE_HappenDown", 25}, {"ORACLE_OffenceUp_L", 65547},
    {"ORACLE_DefenceUp_L", 65548}, {"ORACLE_QuickUp_L", 65549}, {"ORACLE_SpeedUp_L", 65550},
    {"ORACLE_CriticalUp_L", 65551}, {"ORACLE_DropUp_L", 65559}, {"BTLDIR_UNKNOWN", -1}, {"BTLDIR_NORTH", 0},
    {"BTLDIR_NE", 1}, {"BTLDIR_EAST", 2}, {"BTLDIR_SE", 3}, {"BTLDIR_SOUTH", 4}, {"BTLDIR_SW", 5}, {"BTLDIR_WEST", 6},
    {"BTLDIR_NW", 7}, {"BTLDIR_MAX", 8}, {"BTLRSL_ERROR", -2}, {"BTLRSL_LOSE", -1}, {"BTLRSL_ESCAPE", 0},
    {"BTLRSL_WIN", 1}, {"BTLRENTAL_FIXTURE", 0}, {"BTLRENTAL_EQUIP", 1}, {"BTLRENTAL_BATTLE", 2},
    {"BTLRENTAL_MAX", 3}, {"TITLEPART_Combine", -1}, {"TITLEPART_Long1st", 0}, {"TITLEPART_Short1st", 1},
    {"TITLEPART_Long2nd", 2}, {"TITLEPART_Short2nd", 3}, {"TITLEPART_Max", 4}, {"QUESTTYPE_Auto", -2},
    {"QUESTTYPE_Delivered", -1}, {"QUESTTYPE_Deliver", 0}, {"QUESTTYPE_Battle", 1}, {"QUESTTYPE_Collect", 2},
    {"QUESTTYPE_Max", 3}, {"BTLSPOT_Unknown", 0}, {"BTLSPOT_Forest", 1}, {"BTLSPOT_Temple", 2}, {"BTLSPOT_Valley", 3},
    {"BTLSPOT__Reserved", 4}, {"BTLSPOT_Tower", 5}, {"BTLSPOT_Tree", 6}, {"BTLSPOT_Ruin", 7}, {"BTLSPOT_Arena", 8},
    {"BTLSPOT_JP_Cave", 9}, {"BTLSPOT_JP_Forest", 10}, {"BTLSPOT_JP_Marsh", 11}, {"BTLSPOT_JP_Castle", 12},
    {"BTLTIME_None", 0}, {"BTLTIME_Day", 1}, {"BTLTIME_Night", 2}, {"BTLRANK_Unknown", 0}, {"BTLRANK_S", 1},
    {"BTLRANK_A", 2}, {"BTLRANK_B", 3}, {"BTLRANK_C", 4}, {"BTLRANK_D", 5}, {"BTLRANK_E", 6}, {"BTLSPEED_Begin", -1},
    {"BTLSPEED_0_75", -1}, {"BTLSPEED_Normal", 0}, {"BTLSPEED_1_25", 1}, {"BTLSPEED_1_5", 2}, {"BTLSPEED_2", 3},
    {"BTLSPEED_3", 4}, {"BTLSPEED_End", 5}, {"BTLDIFFICULTY_Begin", -2}, {"BTLDIFFICULTY_VeryEasy", -2},
    {"BTLDIFFICULTY_Easy", -1}, {"BTLDIFFICULTY_Normal", 0}, {"BTLDIFFICULTY_End", 1}, {"MENUTYPE_Any", 0},
    {"MENUTYPE_ItemSelector", 1}, {"MENUTYPE_FixtureSelector", 2}, {"MENUTYPE_Status", 3}, {"MENUTYPE_Shop", 4},
    {"MENUTYPE_QuestOrder", 5}, {"MENUTYPE_QuestResult", 6}, {"MENUTYPE_HarvestResult", 7},
    {"MENUTYPE_SyntheticSelector", 8}, {"MENUTYPE_TitleSelector", 9}, {"MENUTYPE_Lacks", 10},
    {"MENUTYPE_TimeAttackResult", 11}, {"MENUTYPE_RoomSelector", 12}, {"MENUTYPE_Max", 13}, {"ITEMSEL_MODE_EQUIP", 0},
    {"ITEMSEL_MODE_FURNITURE", 1}, {"ITEMSEL_MODE_ALCHEMY", 2}, {"ITEM_MIN", 0}, {"ITEM_MAX", 999},
    {"MATERIAL_MAX", 9999}, {"MONEY_MIN", 0}, {"MONEY_MAX", 999999999999}, {"RELIABILITY_MIN", 0},
    {"RELIABILITY_MAX", 99999999}, {"ITEM_EXTERNAL_MAX", 4},
};

// SKILL_SIZE is the largest signed 32-bit value, 2147483647, like the other names ending in
// ID_SIZE or _SIZE in these tables. It is no count of entries, so a script must not loop up to it.
constexpr ScriptRow kSkillCodes[] = {
    {"SKILL_SIZE", 2147483647}, {"SKILL_NONE", 0},
};

// A table of a single row, so that the name can take its own place in the order, after the skill
// codes and before NaN().
constexpr ScriptRow kGameMarker[] = {
    {"MLUA_H", 1},
};

// The curve codes from T_RLERP to T_RPOW4 are the codes from T_LERP to T_POW4 plus 11: T_SIN is 2
// and T_RSIN is 13, T_POW4 is 11 and T_RPOW4 is 22. A curve added in the middle would break that
// spacing. Directions run clockwise from north in steps of one, so the opposite of d is (d + 4) %
// 8: DIR_NE, 1, gives DIR_SW, 5. DIR_NONE, -1, must be sorted out before such arithmetic. The
// short names are aliases: DIR_N and DIR_U are both 0, DIR_E and DIR_R both 2.
constexpr ScriptRow kCurvesAndDirections[] = {
    {"T_SIZE", 2147483647}, {"T_NONE", 0}, {"T_LERP", 1}, {"T_SIN", 2}, {"T_COS", 3}, {"T_SQRT", 4}, {"T_SQRT2", 5},
    {"T_SQRT3", 6}, {"T_SQRT4", 7}, {"T_POW", 8}, {"T_POW2", 9}, {"T_POW3", 10}, {"T_POW4", 11}, {"T_RLERP", 12},
    {"T_RSIN", 13}, {"T_RCOS", 14}, {"T_RSQRT", 15}, {"T_RSQRT2", 16}, {"T_RSQRT3", 17}, {"T_RSQRT4", 18},
    {"T_RPOW", 19}, {"T_RPOW2", 20}, {"T_RPOW3", 21}, {"T_RPOW4", 22}, {"T_PI", 23}, {"T_PI2", 24}, {"T_PI3", 25},
    {"T_PI4", 26}, {"DIRID_SIZE", 2147483647}, {"DIR_NONE", -1}, {"DIR_NORTH", 0}, {"DIR_NE", 1}, {"DIR_EAST", 2},
    {"DIR_SE", 3}, {"DIR_SOUTH", 4}, {"DIR_SW", 5}, {"DIR_WEST", 6}, {"DIR_NW", 7}, {"DIR_N", 0}, {"DIR_E", 2},
    {"DIR_S", 4}, {"DIR_W", 6}, {"DIR_U", 0}, {"DIR_R", 2}, {"DIR_D", 4}, {"DIR_L", 6},
};

// Stands alone for the same reason as MLUA_H: it is registered between the direction codes and the
// guild codes.
constexpr ScriptRow kGuildMarker[] = {
    {"GUILD_H", 1},
};

// The GLDRSL_ codes are not contiguous: 14 is unused and 99 stands apart, so they cannot be walked
// as a range. Among the TAG_ codes only TAG_Studio and TAG_Garden are positive; the others are
// negative, which keeps the two groups from colliding when numbers are added.
constexpr ScriptRow kGuildCodes[] = {
    {"GLDRSL_NONE", 0}, {"GLDRSL_MENU", 1}, {"GLDRSL_EVENT", 2}, {"GLDRSL_EXIT", 3}, {"GLDRSL_ALCHEMY", 4},
    {"GLDRSL_QUEST", 5}, {"GLDRSL_HARVEST", 6}, {"GLDRSL_STATUS", 7}, {"GLDRSL_JUKEBOX", 8}, {"GLDRSL_BOOK", 9},
    {"GLDRSL_CLOCK", 10}, {"GLDRSL_PHONE", 11}, {"GLDRSL_ESCAPE", 12}, {"GLDRSL_CHANGE", 13},
    {"GLDRSL_INICAMERA", 15}, {"GLDRSL_DEBUG", 99}, {"TAG_Out", -1}, {"TAG_Studio", 1}, {"TAG_Garden", 2},
    {"TAG_Pot", -5}, {"TAG_Book", -6}, {"TAG_Player", -10}, {"TAG_Camera", -20},
};

// Builds the NaN from its bit pattern, so the sign and payload are the same on every call. It
// serves both the variable QuietNaN and the function NaN(). A NaN compares unequal to everything,
// itself included, so a script detects it with x ~= x and not by comparing with QuietNaN.
double QuietNaN() {
  // In an IEEE 754 double this is sign 0, all eleven exponent bits set and the top fraction bit
  // set. The exponent alone, 0x7FF0000000000000, would be infinity; the fraction bit makes it a
  // NaN, and a quiet one.
  const uint64_t bits = 0x7FF8000000000000ull;
  double value;
  // Copying the bytes is the defined way to reinterpret the integer; reading it through a double
  // pointer would break the aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The row carries the function and not a value, unlike the plain number rows above. It has its own
// table because the skill codes and MLUA_H are registered between it and NaN().
constexpr ScriptRow kQuietNaN[] = {ScriptVariable<"QuietNaN", QuietNaN>};
// A NaN passed back into a script function survives in a double parameter, but ScriptArgInt turns
// it into -2147483648 and ScriptArgUint into 0.
constexpr ScriptRow kNaNFunction[] = {ScriptFunction<"NaN", QuietNaN>};

}  // namespace

// Begin and End names bound half-open ranges, with End excluded. Weapons are 300 to 319, armor 320
// to 329 and decor 330 to 339, so KIND_Tonfa, 312, is a weapon while KIND_Armor, 320, equals
// KIND_Weapon_End and is not. Likewise RACE_PlayerEnd and RACE_EnemyBegin are both 100, and
// RACE_ClearSlime, 100, counts as an enemy. The ORACLE_ names ending in _L are the plain code plus
// 65536: ORACLE_OffenceUp is 11 and ORACLE_OffenceUp_L is 65547. Rows are not sorted by number, so
// check the whole family before choosing a new one.
std::span<const ScriptRow> GameCodeConstantRows() { return kGameCodes; }
// Handed out separately from GameCodeConstantRows, which must be registered just before it.
std::span<const ScriptRow> QuietNaNRows() { return kQuietNaN; }
std::span<const ScriptRow> SkillConstantRows() { return kSkillCodes; }
std::span<const ScriptRow> GameMarkerRows() { return kGameMarker; }
std::span<const ScriptRow> NaNFunctionRows() { return kNaNFunction; }
// MONEY_MAX, 999999999999 in the game codes, does not fit in 32 bits, while every value in this
// table does. A Lua double holds it exactly, but an int32_t parameter would receive -2147483648.
std::span<const ScriptRow> CurveAndDirectionConstantRows() { return kCurvesAndDirections; }
std::span<const ScriptRow> GuildMarkerRows() { return kGuildMarker; }
// The last family of its registration step. Like the other accessors it returns a view of a static
// table, so nothing is copied and nothing has to be freed.
std::span<const ScriptRow> GuildConstantRows() { return kGuildCodes; }
