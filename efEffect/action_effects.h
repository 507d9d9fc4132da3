// The creators of the common hit effects, codes 1 to 11, 14 and 15 of the action-effect
// dispatcher: each composes the hit parts from one row of a table, or spatters blood sprites.
// Each answers whether it made anything; a power that is not finite makes nothing.
#pragma once

#include "platform/d3dx/d3dx_math.h"

bool CreateActionEffect01(const D3DXVECTOR3& position, float power);
bool CreateActionEffect02(const D3DXVECTOR3& position, float power);
bool CreateActionEffect03(const D3DXVECTOR3& position, float power);
bool CreateActionEffect05(const D3DXVECTOR3& position, float power);
bool CreateActionEffect06(const D3DXVECTOR3& position, float power, float angle);
bool CreateActionEffect07(const D3DXVECTOR3& position, float power, float angle);
bool CreateActionEffect08(const D3DXVECTOR3& position, float power, float angle);
bool CreateActionEffect09(const D3DXVECTOR3& position, float power, float angle);
bool CreateActionEffect10(const D3DXVECTOR3& position, float power, float angle);
bool CreateActionEffect11(const D3DXVECTOR3& position, float power, float angle);
// 12 blood sprites; the large splash adds a 13th at the centre.
bool CreateBloodSplash(const D3DXVECTOR3& position, float power);
bool CreateBloodSplashLarge(const D3DXVECTOR3& position, float power);
