// The three record classes of the script API. Every record made for a script (by "new",
// "new_local", the call form or a game function) is deleted when its script value is collected:
// nothing in the program keeps a script's record, so a record no script can reach is only lost
// memory. An array field is a small table that holds its record's script value, so that a script
// keeping the array keeps the record alive.
//
// Lua raises its errors by longjmp: while it may raise, the frames here hold only plain values.
#include "gamedata/script_api/script_records.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "gamedata/player/record_texts.h"
#include "gamedata/player/user.h"
#include "script/script_binder.h"
#include "script/script_record_fields.h"
#include "script/script_value.h"

template <>
struct ScriptRecordName<orvane::item_count_t> {
  static constexpr char kName[] = "ITEMCOUNT";
};
template <>
struct ScriptRecordName<orvane::usual::dialog_state_t> {
  static constexpr char kName[] = "MENUSTATE";
};
template <>
struct ScriptRecordName<ITEMSTOCK> {
  static constexpr char kName[] = "ITEMSTOCK";
};

namespace orvane {

// Item keys cross through 64 bits and are read back unsigned.
static bool ScriptFieldFits(lua_State* L, int index, const item_id&, tolua_Error* err) {
  return tolua_isnumber(L, index, 0, err) != 0;
}
static void StoreScriptField(lua_State* L, int index, item_id& field) {
  field = item_id::from_bits(ScriptUintOf(lua_tonumber(L, index)));
}
static void PushScriptField(lua_State* L, item_id value) { lua_pushnumber(L, value.bits()); }

namespace {

using usual::dialog_state_t;

template <ScriptName Method>
inline constexpr auto kMethodSelfError =
    kScriptJoinedText<"invalid 'self' in function '", Method, "'">;

template <class Record>
Record* RecordAt(lua_State* L, int index) {
  return ScriptRecordAt<Record>(L, index);
}

template <class Record>
int CollectScriptObject(lua_State* L) {
  delete static_cast<Record*>(tolua_tousertype(L, 1, nullptr));
  return 0;
}

template <class Record>
int PushRecord(lua_State* L, const Record& value) {
  // The collector owns the record from here on.
  tolua_pushusertype(L, new Record(value), ScriptRecordName<Record>::kName);
  tolua_register_gc(L, lua_gettop(L));
  return 1;
}

template <class Record, ScriptName Name, auto Member>
using Field = ScriptRecordField<Record, Name, Member>;

// An array field: reading it gives a table whose ".self" is the record's script value and whose
// metatable indexes the record's elements from 0.
template <class Record, ScriptName Name, auto Member>
struct ArrayField {
  static constexpr int kSize =
      std::extent_v<std::remove_cvref_t<decltype(std::declval<Record&>().*Member)>>;

  static int Table(lua_State* L) {
    if (RecordAt<Record>(L, 1) == nullptr)
      tolua_error(L, kScriptFieldSelfError<Name>.data(), nullptr);
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, 1);
    lua_setfield(L, -2, ".self");
    PushElementMetatable(L);
    lua_setmetatable(L, -2);
    return 1;
  }
  static int Get(lua_State* L) {
    lua_pushnumber(L, *Element(L));
    return 1;
  }
  static int Set(lua_State* L) {
    int32_t* element = Element(L);
    tolua_Error err;
    if (!tolua_isnumber(L, 3, 0, &err)) tolua_error(L, kScriptAssignmentError, &err);
    *element = ScriptIntOf(lua_tonumber(L, 3));
    return 0;
  }
  static void Register(lua_State* L) { tolua_variable(L, Name.text, Table, nullptr); }

 private:
  // One metatable per state, kept in the registry under this function's address.
  static void PushElementMetatable(lua_State* L) {
    lua_pushlightuserdata(L, reinterpret_cast<void*>(&PushElementMetatable));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, Get);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, Set);
    lua_setfield(L, -2, "__newindex");
    lua_pushlightuserdata(L, reinterpret_cast<void*>(&PushElementMetatable));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  static int32_t* Element(lua_State* L) {
    Record* self = nullptr;
    if (lua_istable(L, 1)) {
      lua_pushliteral(L, ".self");
      lua_rawget(L, 1);
      self = RecordAt<Record>(L, -1);
      lua_pop(L, 1);
    }
    if (self == nullptr) tolua_error(L, kScriptFieldSelfError<Name>.data(), nullptr);
    tolua_Error err;
    if (!tolua_isnumber(L, 2, 0, &err)) tolua_error(L, "#vinvalid type in array indexing.", &err);
    const int32_t index = ScriptIntOf(lua_tonumber(L, 2));
    if (index < 0 || index >= kSize) tolua_error(L, "array indexing out of range.", nullptr);
    return &(self->*Member)[index];
  }
};

// A method without arguments: a surplus argument is refused before a value that is no record.
template <class Record, ScriptName Name, int (*Body)(lua_State*, const Record&)>
struct Method {
  static int Entry(lua_State* L) {
    tolua_Error err;
    if (!tolua_isnoobj(L, 2, &err)) tolua_error(L, kScriptArgumentError<Name>.data(), &err);
    const Record* self = RecordAt<Record>(L, 1);
    if (self == nullptr) tolua_error(L, kMethodSelfError<Name>.data(), nullptr);
    return Body(L, *self);
  }
  static void Register(lua_State* L) { tolua_function(L, Name.text, Entry); }
};

// The record's text form through the temporary texts; nil when it cannot be made.
template <class Record, std::ostream& (*Write)(std::ostream&, const Record&)>
int PushText(lua_State* L, const Record& record) {
  const char* text = RunGameNative<const char*>(nullptr, [&] {
    std::ostringstream out;
    Write(out, record);
    return ScriptTempText(out.str().c_str());
  });
  lua_pushstring(L, text);
  return 1;
}

template <class Record, std::ostream& (*Write)(std::ostream&, const Record&)>
using ToString = Method<Record, "__tostring", PushText<Record, Write>>;

// Constructors: overloads by the Lua types of their arguments after the class table ('n' number,
// 'b' boolean or nil, '0' nil only), registered from the fewest arguments; one that does not match
// hands over to the one registered before it, and the first raises the runtime's error.
template <class Record>
struct Constructors {
  static bool Matches(lua_State* L, const char* kinds, tolua_Error* err) {
    if (!tolua_isusertable(L, 1, ScriptRecordName<Record>::kName, 0, err)) return false;
    int index = 2;
    for (const char* kind = kinds; *kind != '\0'; ++kind, ++index) {
      const bool fits = *kind == 'n'   ? tolua_isnumber(L, index, 0, err) != 0
                        : *kind == 'b' ? tolua_isboolean(L, index, 0, err) != 0
                                       : lua_isnil(L, index);
      if (!fits) return false;
    }
    return tolua_isnoobj(L, index, err) != 0;
  }

  template <const auto& Overloads, Record (*Make)(lua_State*), size_t I>
  static int Entry(lua_State* L) {
    tolua_Error err;
    if (Matches(L, Overloads[I], &err)) return PushRecord(L, Make(L));
    if constexpr (I == 0) {
      tolua_error(L, "#ferror in function 'new'.", &err);
      return 0;
    } else {
      return Entry<Overloads, Make, I - 1>(L);
    }
  }

  template <const auto& Overloads, Record (*Make)(lua_State*)>
  static void Register(lua_State* L) {
    [&]<size_t... I>(std::index_sequence<I...>) {
      for (lua_CFunction entry : {&Entry<Overloads, Make, I>...}) {
        tolua_function(L, "new", entry);
        tolua_function(L, "new_local", entry);
        tolua_function(L, ".call", entry);
      }
    }
    (std::make_index_sequence<std::size(Overloads)>{});
  }
};

// The number at `index`, or the fallback when the argument is missing or nil.
double NumberOr(lua_State* L, int index, double fallback) {
  return lua_isnumber(L, index) ? lua_tonumber(L, index) : fallback;
}

// ITEMCOUNT(), ITEMCOUNT(id) with a count of 1, ITEMCOUNT(id, count).
item_count_t MakeItemCount(lua_State* L) {
  const bool has_id = lua_isnumber(L, 2) != 0;
  return {item_id::from_bits(ScriptUintOf(NumberOr(L, 2, 0))),
          ScriptIntOf(NumberOr(L, 3, has_id ? 1 : 0))};
}

// MENUSTATE(open, r0 .. r3): the results given, the rest 0; the range form takes only nil.
dialog_state_t MakeMenuState(lua_State* L) {
  dialog_state_t state;
  state.open = lua_toboolean(L, 2) != 0;
  for (int i = 0; i < 4; ++i) state.results[i] = ScriptIntOf(NumberOr(L, 3 + i, 0));
  return state;
}

ITEMSTOCK MakeItemStock(lua_State*) { return {}; }

constexpr const char* kItemCountOverloads[] = {"", "n", "nn"};
// The range form (open, first, last) reads no memory a script points at: a range of two nils,
// which gives all results 0, is the one it accepts.
constexpr const char* kMenuStateOverloads[] = {"", "b", "bn", "bnn", "bnnn", "bnnnn", "b00"};
constexpr const char* kItemStockOverloads[] = {""};

std::ostream& WriteMenuState(std::ostream& out, const dialog_state_t& state) {
  return dialog_state_text(out, state);
}
std::ostream& WriteItemStock(std::ostream& out, const ITEMSTOCK& stock) {
  return item_stock_text(out, stock);
}

int64_t RentalSum(const ITEMSTOCK& stock) {
  return int64_t{stock.rentals[0]} + stock.rentals[1] + stock.rentals[2];
}
int GetRentals(lua_State* L, const ITEMSTOCK& stock) {
  lua_pushnumber(L, static_cast<lua_Number>(RentalSum(stock)));
  return 1;
}
int CheckItemCount(lua_State* L, const ITEMSTOCK& stock) {
  lua_pushboolean(L, stock.count + RentalSum(stock) == stock.total);
  return 1;
}

template <class Record>
void BeginClass(lua_State* L) {
  tolua_cclass(L, ScriptRecordName<Record>::kName, ScriptRecordName<Record>::kName, "",
               CollectScriptObject<Record>);
  tolua_beginmodule(L, ScriptRecordName<Record>::kName);
}

void RegisterItemCount(lua_State* L) {
  BeginClass<item_count_t>(L);
  Constructors<item_count_t>::Register<kItemCountOverloads, MakeItemCount>(L);
  Field<item_count_t, "id", &item_count_t::item>::Register(L);
  Field<item_count_t, "count", &item_count_t::count>::Register(L);
  ToString<item_count_t, item_count_text>::Register(L);
  tolua_endmodule(L);
}

void RegisterMenuState(lua_State* L) {
  BeginClass<dialog_state_t>(L);
  Constructors<dialog_state_t>::Register<kMenuStateOverloads, MakeMenuState>(L);
  Field<dialog_state_t, "open", &dialog_state_t::open>::Register(L);
  ArrayField<dialog_state_t, "results", &dialog_state_t::results>::Register(L);
  ToString<dialog_state_t, WriteMenuState>::Register(L);
  tolua_endmodule(L);
}

void RegisterItemStock(lua_State* L) {
  BeginClass<ITEMSTOCK>(L);
  Constructors<ITEMSTOCK>::Register<kItemStockOverloads, MakeItemStock>(L);
  Field<ITEMSTOCK, "total", &ITEMSTOCK::total>::Register(L);
  Field<ITEMSTOCK, "count", &ITEMSTOCK::count>::Register(L);
  ArrayField<ITEMSTOCK, "rentals", &ITEMSTOCK::rentals>::Register(L);
  ArrayField<ITEMSTOCK, "external", &ITEMSTOCK::external>::Register(L);
  Field<ITEMSTOCK, "recipe", &ITEMSTOCK::recipe>::Register(L);
  Field<ITEMSTOCK, "had", &ITEMSTOCK::had>::Register(L);
  Method<ITEMSTOCK, "get_rentals", GetRentals>::Register(L);
  Method<ITEMSTOCK, "check_item_count", CheckItemCount>::Register(L);
  ToString<ITEMSTOCK, WriteItemStock>::Register(L);
  tolua_endmodule(L);
}

}  // namespace

void register_script_records(lua_State* L) {
  RegisterItemCount(L);
  RegisterMenuState(L);
  RegisterItemStock(L);
}

int PushScriptResult(lua_State* L, const item_count_t& count) { return PushRecord(L, count); }

int usual::PushScriptResult(lua_State* L, const usual::dialog_state_t& state) {
  return PushRecord(L, state);
}

}  // namespace orvane

int PushScriptResult(lua_State* L, const ITEMSTOCK& stock) { return orvane::PushRecord(L, stock); }
