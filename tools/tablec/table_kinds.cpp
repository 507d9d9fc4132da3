// The compiled tables: the FLD1 record tables, the raw ones the game reads without a header, the
// configuration numbers, the interface texts and the names of the input codes.
#include "tools/tablec/table_kinds.h"

#include <cstdint>

#include "gamedata/ability_records.h"
#include "gamedata/action_records.h"
#include "gamedata/btl_text.h"
#include "gamedata/field_voice_records.h"
#include "gamedata/guild_records.h"
#include "gamedata/item_records.h"
#include "gamedata/quest_title_records.h"
#include "gamedata/race_records.h"
#include "gamedata/skin_records.h"
#include "tools/tablec/table_source.h"

namespace tablec {
namespace {

using orvane::btl_texts_t;

// A name gets at most 15 bytes of Shift-JIS, because a text has to fit its record together with
// its terminator.
constexpr size_t kCodeNameSize = 16;  // the input codes' names, one a line from code 0

// Taking the layout as an array reference lets the kind's span learn its length from N; a plain
// pointer would lose it. `size` must be that of the struct the layout describes: the record buffer
// is allocated from it, and write_field adds a field's offset without comparing it with the
// buffer's end.
template <size_t N>
constexpr table_kind_t records(const char* name, table_form form,
                               const orvane::field_layout_t (&layout)[N], size_t size) {
  return {name, form, layout, size};
}

// Each row ties a source's name to its output form, and adding a row is enough for find_table_kind
// to accept a new name. Tables may share a layout, as the btlAction2 ones do. The numbers and
// texts forms have no named fields, so their layout is empty; for texts the last value is the size
// each line is padded to, while compile_numbers writes four bytes a value whatever stands here.
const table_kind_t kKinds[] = {
    records("btlRace", table_form::fld1, orvane::kRaceLayout, sizeof(orvane::raceinf_t)),
    records("btlPlayer", table_form::fld1, orvane::kPlayerLayout, sizeof(orvane::playerinf_t)),
    records("btlEnemy", table_form::fld1, orvane::kEnemyLayout, sizeof(orvane::enemyinf_t)),
    records("btlUnit", table_form::fld1, orvane::kUnitLayout, sizeof(orvane::battle::unitinf_t)),
    records("btlDrop", table_form::fld1, orvane::kDropLayout, sizeof(orvane::dropinf_t)),
    records("item", table_form::raw, orvane::kItemLayout, sizeof(orvane::iteminf_t)),
    records("icon", table_form::raw, orvane::kItemIconLayout, sizeof(orvane::itemiconinf_t)),
    records("btlRecipe", table_form::fld1, orvane::kRecipeLayout, sizeof(orvane::recipeinf_t)),
    records("btlWeapon", table_form::fld1, orvane::kWeaponLayout, sizeof(orvane::weaponinf_t)),
    records("btlDecor", table_form::fld1, orvane::kDecorLayout, sizeof(orvane::decorinf_t)),
    records("btlItem", table_form::fld1, orvane::kItemExLayout, sizeof(orvane::itemexinf_t)),
    records("btlAvail", table_form::fld1, orvane::kAvailLayout, sizeof(orvane::availinf_t)),
    records("btlAction", table_form::fld1, orvane::kActionLayout, sizeof(orvane::actioninf_t)),
    records("btlAction2p", table_form::fld1, orvane::kAction2SourceLayout,
            sizeof(orvane::action2inf_t)),
    records("btlAction2p1", table_form::fld1, orvane::kAction2SourceLayout,
            sizeof(orvane::action2inf_t)),
    records("btlAction2p2", table_form::fld1, orvane::kAction2SourceLayout,
            sizeof(orvane::action2inf_t)),
    records("btlAction2e", table_form::fld1, orvane::kAction2SourceLayout,
            sizeof(orvane::action2inf_t)),
    records("btlSeparator", table_form::fld1, orvane::kSeparatorLayout,
            sizeof(orvane::separatorinf_t)),
    records("btlOracle", table_form::fld1, orvane::kOracleLayout, sizeof(orvane::oracleinf_t)),
    records("btlQuest", table_form::fld1, orvane::kQuestLayout, sizeof(orvane::questinf_t)),
    records("btlQuestItem", table_form::fld1, orvane::kQuestItemLayout,
            sizeof(orvane::questiteminf_t)),
    records("btlTitle", table_form::fld1, orvane::kTitleLayout, sizeof(orvane::titleinf_t)),
    records("btlImage", table_form::fld1, orvane::kImageLayout, sizeof(orvane::imageinf_t)),
    records("gldFixture", table_form::raw, orvane::kFixtureLayout, sizeof(orvane::fixtureinf_t)),
    records("gldObject", table_form::raw, orvane::kGuildObjectLayout,
            sizeof(orvane::gldobjectinf_t)),
    records("gldMap", table_form::raw, orvane::kGuildMapLayout, sizeof(orvane::gldmapinf_t)),
    records("gldAreaChange", table_form::raw, orvane::kAreaChangeLayout,
            sizeof(orvane::gldareachangeinf_t)),
    records("gldEffect", table_form::raw, orvane::kGuildEffectLayout,
            sizeof(orvane::gldeffectinf_t)),
    records("alchemy", table_form::raw, orvane::kAlchemyLayout, sizeof(orvane::alchemyinf_t)),
    records("gldHarvest", table_form::raw, orvane::kHarvestLayout, sizeof(orvane::gldharvestinf_t)),
    records("gldDefine", table_form::raw, orvane::kGuildDefineLayout,
            sizeof(orvane::glddefineinf_t)),
    records("btlMap", table_form::fld1, orvane::kMapLayout, sizeof(orvane::field::mapinf_t)),
    records("btlBound", table_form::fld1, orvane::kBoundLayout, sizeof(orvane::field::boundinf_t)),
    records("btlVoice", table_form::fld1, orvane::kVoiceLayout, sizeof(orvane::sound::voiceinf_t)),
    records("btlSkin", table_form::raw, orvane::kSkinLayout, sizeof(orvane::battle::skin_record_t)),
    {"btlConfig", table_form::numbers, {}, 4},
    {"btlText", table_form::texts, {}, btl_texts_t::kRecordSize},
    {"btlCfgmouse", table_form::texts, {}, kCodeNameSize},
    {"btlCfgkey", table_form::texts, {}, kCodeNameSize},
    {"btlCfgpad", table_form::texts, {}, kCodeNameSize},
};

// Four words go before the records: the tag, the size of the whole file with these 16 bytes, the
// size of one record and the record count. Three records of 20 bytes give 76, 20 and 3; a source
// without records gives 16, the record size and 0. `record_size` must not be 0, and the division
// leaves no remainder because compile_records appends whole records only.
std::string fld1_header(size_t data_size, size_t record_size) {
  const uint32_t words[4] = {0x31444C46,  // "FLD1"
                             static_cast<uint32_t>(data_size + 16),
                             static_cast<uint32_t>(record_size),
                             static_cast<uint32_t>(data_size / record_size)};
  // The words are copied as they lie in memory, so the tag reads "FLD1" only on a little-endian
  // host. The length is passed explicitly because the words contain zero bytes that would
  // otherwise end the string.
  return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

}  // namespace

// A race's skin table is "btlSkin<skin name>": every name with that start is one.
const table_kind_t* find_table_kind(std::string_view name) {
  constexpr std::string_view kSkinTables = "btlSkin";
  // Cutting the name down to the bare prefix lets the one btlSkin row serve all skin tables. Other
  // names are compared whole, so "btlAction2p1" is not mistaken for "btlAction2p".
  if (name.starts_with(kSkinTables)) name = kSkinTables;
  for (const table_kind_t& kind : kKinds) {
    // The pointer leads into the static table, so it stays valid for the whole run and the caller
    // must not free it.
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

// Pass `out` in empty: the raw, numbers and texts forms append to it, while fld1 replaces it.
// After a failure its content is not a usable table, since the appending forms may already have
// added the records of earlier lines.
bool compile_table(const table_kind_t& kind, std::string_view source, std::string& out,
                   std::string& error) {
  switch (kind.form) {
    case table_form::numbers: return compile_numbers(source, out, error);
    case table_form::texts: return compile_texts(source, kind.record_size, out, error);
    case table_form::raw: return compile_records(source, kind.layout, kind.record_size, out, error);
    case table_form::fld1: {
      // The records are collected apart from `out` because the header stands first but needs their
      // total size, known only once the last line is compiled.
      std::string records;
      if (!compile_records(source, kind.layout, kind.record_size, records, error)) return false;
      out = fld1_header(records.size(), kind.record_size) + records;
      return true;
    }
  }
  // Reached only if `form` holds something other than the four enumerators, as each case above
  // returns. A new form needs its own case, or it fails here without a reason in `error`.
  return false;
}

}  // namespace tablec
