// What the furniture of the studio does for alchemy and the battle: the influence of the layout,
// of one item, and a recipe's success and rare rates with the studio's influence in them.
#pragma once

#include <cstdint>

namespace orvane {
struct alchemyinf_t;
}

namespace pellix {

inline constexpr int kInfluenceKinds = 5;  // alchemy, rare, hp, atk, crt

// The alchemy row of the key's 16-bit number, or null.
const orvane::alchemyinf_t* AlchemyRowOf(uint32_t key);

// The difficulty is easy or very easy: every alchemy attempt succeeds.
bool IsEasyDifficulty();

// Each further cell of one influence counts less: n below 2 counts n, else n / ((n - 1) 0.05803 + 1).
double InfluenceUnits(double n);

// The five influences of the objects placed in the studio; always true.
bool GetInfluence(double values[kInfluenceKinds]);
// The influence of one item (`info`, five values) and its footprint (`size`, width and depth);
// either may be null. False when a given output has no row to come from.
bool GetItemInf(uint32_t key, double* info, int32_t* size);
// The recipe's success and rare rates with the studio's influence, capped at 99.99; the success
// rate is 100 on the easy difficulties. False, with zeros, without an alchemy row.
bool GetAlchemyPer(uint32_t key, double rates[2]);

}  // namespace pellix
