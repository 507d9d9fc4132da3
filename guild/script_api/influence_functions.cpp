// The GLD_ functions of influence and alchemy, and the record pellix::INFINFO through which
// scripts read influence values.
#include "guild/alchemy_luck.h"
#include "guild/influence.h"
#include "guild/script_api/guild_script_functions.h"
#include "platform/win32/types.h"
#include "script/script_record_fields.h"

// Gives scripts the guild's influence and alchemy queries as a table of function rows, and a
// record for the influence values. A query fills a local array through the guild's own function,
// and CopyInfluence then carries the values into the script's record by position. The record class
// itself is registered separately, by RegisterInfluenceRecordClass, field by field.
template <>
struct ScriptRecordName<pellix::INFINFO> {
  static constexpr char kName[] = "pellix::INFINFO";
};
template <>
struct ScriptRecordName<SIZE> {
  static constexpr char kName[] = "SIZE";
};

namespace pellix {
namespace {

// Members are filled in declaration order, so reordering INFINFO would silently swap values. The
// array reference lets only arrays of exactly kInfluenceKinds values through.
void CopyInfluence(const double (&values)[kInfluenceKinds], INFINFO& info) {
  info = {values[0], values[1], values[2], values[3], values[4]};
}

bool GetInfluenceOf(INFINFO* info) {
  double values[kInfluenceKinds];
  // Asked even without a record, since the script still gets the result.
  const bool found = GetInfluence(values);
  if (info != nullptr) CopyInfluence(values, *info);
  return found;
}

bool GetItemInfOf(uint32_t item, INFINFO* info, ScriptTrailingRecord<SIZE> size) {
  double values[kInfluenceKinds];
  int32_t footprint[2];
  // A null output stands for one the script left out; the copies below test the same conditions,
  // so an array that was not passed is not read.
  const bool found = GetItemInf(item, info != nullptr ? values : nullptr,
                                size.record != nullptr ? footprint : nullptr);
  if (info != nullptr) CopyInfluence(values, *info);
  if (size.record != nullptr)
    *size.record = {static_cast<LONG>(footprint[0]), static_cast<LONG>(footprint[1])};
  return found;
}

double GetAlhemyPer(uint32_t recipe) {
  double rates[2];
  // The call takes room for two rates, though the script receives just the first.
  GetAlchemyPer(recipe, rates);
  return rates[0];
}

void ResetAlchemyResultData(uint32_t item, uint32_t rare) {
  ResetAlchemyResult(item, 5);
  ResetAlchemyResult(rare, 3);
}

constexpr ScriptRow kInfluenceFunctionsRows[] = {
    ScriptFunction<"GLD_GetInfluence", GetInfluenceOf>,
    ScriptFunction<"GLD_GetItemInf", GetItemInfOf>,
    ScriptFunction<"GLD_GetAlhemyPer", GetAlhemyPer>,
    ScriptFunction<"GLD_ResetAlchemyResultData", ResetAlchemyResultData>,
    ScriptFunction<"GLD_CheckAlchemy", CheckAlchemy>,
};

template <ScriptName Name, auto Member>
using InfluenceField = ScriptRecordField<INFINFO, Name, Member>;

}  // namespace

std::span<const ScriptRow> InfluenceFunctionRows() { return kInfluenceFunctionsRows; }

// Each tolua_beginmodule needs its tolua_endmodule, innermost first, to keep the Lua stack
// balanced. The class must be declared before its own table is opened for the fields.
void RegisterInfluenceRecordClass(lua_State* L) {
  tolua_module(L, "pellix", 0);
  tolua_beginmodule(L, "pellix");
  tolua_cclass(L, "INFINFO", "pellix::INFINFO", "", nullptr);
  tolua_beginmodule(L, "INFINFO");
  InfluenceField<"alchemy", &INFINFO::alchemy>::Register(L);
  InfluenceField<"rare", &INFINFO::rare>::Register(L);
  InfluenceField<"hp", &INFINFO::hp>::Register(L);
  InfluenceField<"atk", &INFINFO::atk>::Register(L);
  InfluenceField<"crt", &INFINFO::crt>::Register(L);
  tolua_endmodule(L);
  tolua_endmodule(L);
}

}  // namespace pellix
