// The OBJ_ functions: one guild scene object, found by its tag, set or read at once. An unknown tag
// leaves setters silent and getters at their defaults (-1 for the direction, else 0).
#include "guild/guild_object.h"
#include "guild/object_list.h"
#include "guild/script_api/guild_script_functions.h"

namespace pellix {

namespace {

// Every setter here goes through this lookup. The work runs before the call returns and the
// pointer is not kept, so the lambdas may capture their arguments by reference.
template <typename Work>
void OnObject(int32_t tag, Work&& work) {
  if (CObject* object = GetObjectById(tag)) work(*object);
}

// The result type R is deduced from none, so the default's literal matters: 0.0f makes the getter
// a float, 0.0 a double. The reader sees a const object and can only call const methods.
template <typename R, typename Read>
R FromObject(int32_t tag, R none, Read&& read) {
  const CObject* object = GetObjectById(tag);
  return object != nullptr ? read(*object) : none;
}

// With the flag as a template argument, each flag yields a plain function of tag and bool that a
// ScriptFunction row can name. Bit is a constant, so the lambda needs no capture for it.
template <uint32_t Bit>
void SetFlag(int32_t tag, bool on) {
  OnObject(tag, [on](CObject& o) { o.SetFlag(Bit, on); });
}

// One body for the setters that take three floats; the row in kRows picks the method, and the
// arguments are passed on in the script's order.
template <void (CObject::*Set)(float, float, float)>
void SetVector(int32_t tag, float x, float y, float z) {
  OnObject(tag, [&](CObject& o) { (o.*Set)(x, y, z); });
}

// Get picks the vector and Axis the component, so OBJ_GetYaw is GetAngle().y. Axis is a member of
// D3DVECTOR because D3DXVECTOR3 inherits x, y and z from it, and a template argument is not
// converted from a base's member pointer to a derived one.
template <D3DXVECTOR3 (CObject::*Get)() const, float D3DVECTOR::*Axis>
float VectorComponent(int32_t tag) {
  return FromObject(tag, 0.0f, [](const CObject& o) { return (o.*Get)().*Axis; });
}

// D3DXVECTOR4 declares its own four components, so Channel names that type directly. Red, green,
// blue and alpha are x, y, z and w.
template <float D3DXVECTOR4::*Channel>
float ColorComponent(int32_t tag) {
  return FromObject(tag, 0.0f, [](const CObject& o) { return o.GetColor().*Channel; });
}

void SetParam(int32_t tag, int32_t index, int32_t value) {
  OnObject(tag, [&](CObject& o) { o.SetParam(index, value); });
}

void SetColor(int32_t tag, float r, float g, float b, float a) {
  OnObject(tag, [&](CObject& o) { o.SetColor(r, g, b, a); });
}

void SetDirID(int32_t tag, int32_t direction) {
  OnObject(tag, [direction](CObject& o) { o.SetDirID(direction); });
}

void SetAnime(int32_t tag, const char* name, bool loop) {
  OnObject(tag, [&](CObject& o) {
    // The stop has to come first: in the other order it would be aimed at the animation just
    // started.
    o.StopAnime();
    o.StartAnime(name, loop, 0);
  });
}

void SetTimeRate(int32_t tag, double rate) {
  OnObject(tag, [rate](CObject& o) { o.SetTimeRate(rate); });
}

void Backup(int32_t tag) {
  OnObject(tag, [](CObject& o) { o.Backup(); });
}

void Restore(int32_t tag) {
  OnObject(tag, [](CObject& o) { o.Restore(); });
}

// A 0 can mean either an unknown tag or a parameter that holds 0; the script cannot tell them
// apart.
int32_t GetParam(int32_t tag, int32_t index) {
  return FromObject(tag, 0, [index](const CObject& o) { return o.GetParam(index); });
}

int32_t GetDirID(int32_t tag) {
  return FromObject(tag, -1, [](const CObject& o) { return o.GetDirID(); });
}

// Looks the object up itself instead of using FromObject, which would hand over a const object,
// while this call goes through a non-const one.
double GetAnimeTime(int32_t tag, const char* name) {
  CObject* object = GetObjectById(tag);
  return object != nullptr ? object->GetAnimeTime(name) : 0.0;
}

// An unknown tag reads as rate 0, not as a normal rate of 1.
double GetTimeRate(int32_t tag) {
  return FromObject(tag, 0.0, [](const CObject& o) { return o.GetTimeRate(); });
}

// The script names are bound here to the template instances, so a new flag, vector or component
// needs just a row. Mind the angle: the setter takes yaw first, but the getters read pitch from x
// and yaw from y, so argument order and component order differ.
constexpr ScriptRow kRows[] = {
    ScriptFunction<"OBJ_SetActive", SetFlag<CObject::kActive>>,
    ScriptFunction<"OBJ_SetVisible", SetFlag<CObject::kShown>>,
    ScriptFunction<"OBJ_SetParam", SetParam>,
    ScriptFunction<"OBJ_SetPos", SetVector<&CObject::SetPos>>,
    ScriptFunction<"OBJ_SetOffset", SetVector<&CObject::SetOffset>>,
    ScriptFunction<"OBJ_SetScale", SetVector<&CObject::SetScale>>,
    ScriptFunction<"OBJ_SetCenter", SetVector<&CObject::SetCenter>>,
    ScriptFunction<"OBJ_SetAngle", SetVector<&CObject::SetAngle>>,  // yaw, pitch, roll
    ScriptFunction<"OBJ_SetColor", SetColor>,
    ScriptFunction<"OBJ_SetDirID", SetDirID>,
    ScriptFunction<"OBJ_SetAnime", SetAnime>,
    ScriptFunction<"OBJ_SetTimeRate", SetTimeRate>,
    ScriptFunction<"OBJ_Backup", Backup>,
    ScriptFunction<"OBJ_Restore", Restore>,
    ScriptFunction<"OBJ_GetParam", GetParam>,
    ScriptFunction<"OBJ_GetPosX", VectorComponent<&CObject::GetPos, &D3DVECTOR::x>>,
    ScriptFunction<"OBJ_GetPosY", VectorComponent<&CObject::GetPos, &D3DVECTOR::y>>,
    ScriptFunction<"OBJ_GetPosZ", VectorComponent<&CObject::GetPos, &D3DVECTOR::z>>,
    ScriptFunction<"OBJ_GetOffsetX", VectorComponent<&CObject::GetOffset, &D3DVECTOR::x>>,
    ScriptFunction<"OBJ_GetOffsetY", VectorComponent<&CObject::GetOffset, &D3DVECTOR::y>>,
    ScriptFunction<"OBJ_GetOffsetZ", VectorComponent<&CObject::GetOffset, &D3DVECTOR::z>>,
    ScriptFunction<"OBJ_GetScaleX", VectorComponent<&CObject::GetScale, &D3DVECTOR::x>>,
    ScriptFunction<"OBJ_GetScaleY", VectorComponent<&CObject::GetScale, &D3DVECTOR::y>>,
    ScriptFunction<"OBJ_GetScaleZ", VectorComponent<&CObject::GetScale, &D3DVECTOR::z>>,
    ScriptFunction<"OBJ_GetCenterX", VectorComponent<&CObject::GetCenter, &D3DVECTOR::x>>,
    ScriptFunction<"OBJ_GetCenterY", VectorComponent<&CObject::GetCenter, &D3DVECTOR::y>>,
    ScriptFunction<"OBJ_GetCenterZ", VectorComponent<&CObject::GetCenter, &D3DVECTOR::z>>,
    ScriptFunction<"OBJ_GetPitch", VectorComponent<&CObject::GetAngle, &D3DVECTOR::x>>,
    ScriptFunction<"OBJ_GetYaw", VectorComponent<&CObject::GetAngle, &D3DVECTOR::y>>,
    ScriptFunction<"OBJ_GetRoll", VectorComponent<&CObject::GetAngle, &D3DVECTOR::z>>,
    ScriptFunction<"OBJ_GetColorR", ColorComponent<&D3DXVECTOR4::x>>,
    ScriptFunction<"OBJ_GetColorG", ColorComponent<&D3DXVECTOR4::y>>,
    ScriptFunction<"OBJ_GetColorB", ColorComponent<&D3DXVECTOR4::z>>,
    ScriptFunction<"OBJ_GetColorA", ColorComponent<&D3DXVECTOR4::w>>,
    ScriptFunction<"OBJ_GetDirID", GetDirID>,
    ScriptFunction<"OBJ_GetAnimeTime", GetAnimeTime>,
    ScriptFunction<"OBJ_GetTimeRate", GetTimeRate>,
};

}  // namespace

// The span refers to a constexpr array with static lifetime, so it stays valid after the return.
std::span<const ScriptRow> ObjectFunctionRows() { return kRows; }

}  // namespace pellix
