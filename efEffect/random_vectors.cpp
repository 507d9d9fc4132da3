// Random vectors over the shared generator.
#include "efEffect/random_vectors.h"

#include <cmath>
#include <numbers>

#include "core/random.h"

namespace {

// Each vector is one drawn length laid along one drawn direction. The public functions work out
// the length as an argument, so that draw is finished before the helper draws its angles, which
// fixes the order in which the shared generator is used up. The result is written to the caller's
// vector and returned by reference.
D3DXVECTOR3& Along(D3DXVECTOR3& out, float length) {
  RandomDirection(out);
  out *= length;
  return out;
}

D3DXVECTOR3& Flat(D3DXVECTOR3& out, float length) {
  const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
  out = D3DXVECTOR3(std::cos(a) * length, 0, std::sin(a) * length);
  return out;
}

}  // namespace

D3DXVECTOR3& RandomVectorInBall(D3DXVECTOR3& out, float max) {
  return Along(out, RandomFloatClosed() * max);
}

D3DXVECTOR3& RandomVectorInShell(D3DXVECTOR3& out, float a, float b) {
  // A draw of 0 gives b and a draw of 1 gives a: with a = 2, b = 6 and a draw of 0.25 the length
  // is 5.
  return Along(out, b + RandomFloatClosed() * (a - b));
}

D3DXVECTOR3& RandomFlatVector(D3DXVECTOR3& out, float max) {
  return Flat(out, RandomFloatClosed() * max);
}

D3DXVECTOR3& RandomFlatVectorInRing(D3DXVECTOR3& out, float a, float b) {
  return Flat(out, b + RandomFloatClosed() * (a - b));
}
