// The 3D math library: row-vector, left-handed vectors, quaternions, planes and matrices, computed
// in single precision as the game's data expects.
#include "platform/d3dx/d3dx_math.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

// Arguments come row by row, so the last four form the fourth row, where translation lives in this
// row-vector layout.
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                       float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                       float m43, float m44)
    : D3DMATRIX{} {
  _11 = m11;
  _12 = m12;
  _13 = m13;
  _14 = m14;
  _21 = m21;
  _22 = m22;
  _23 = m23;
  _24 = m24;
  _31 = m31;
  _32 = m32;
  _33 = m33;
  _34 = m34;
  _41 = m41;
  _42 = m42;
  _43 = m43;
  _44 = m44;
}

// With row vectors, a * b applies a first and then b.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& o) const {
  D3DXMATRIX out;
  D3DXMatrixMultiply(&out, this, &o);
  return out;
}

// Passing this as both input and output works because D3DXMatrixMultiply finishes its result in a
// local before storing it.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& o) {
  D3DXMatrixMultiply(this, this, &o);
  return *this;
}

// Exact comparison with no tolerance: a rounding difference makes matrices unequal, and so does a
// NaN in either one.
bool D3DXMATRIX::operator==(const D3DXMATRIX& o) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m[r][c] != o.m[r][c]) return false;
  return true;
}

// ---- vectors ----

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

// Treats the input as a point with z = 0 and w = 1, so translation applies. The result keeps its w
// undivided.
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DMATRIX* m) {
  const D3DXVECTOR4 in(v->x, v->y, 0.0f, 1.0f);
  return D3DXVec4Transform(out, &in, m);
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return D3DXVec3Dot(v, v); }
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

// The result is built in a local, so out may be a or b. Swapping a and b flips the sign: x cross y
// is +z, y cross x is -z.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  const D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                      a->x * b->y - a->y * b->x);
  *out = r;
  return out;
}

// A vector of length exactly zero yields zero instead of a division by zero. D3DXMatrixLookAtLH
// and D3DXPlaneFromPoints pass the same vector as input and output, which works because the length
// is taken first.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  const float length = D3DXVec3Length(v);
  if (length == 0.0f) {
    *out = D3DXVECTOR3(0, 0, 0);
    return out;
  }
  *out = *v / length;
  return out;
}

// The factor is not clamped: from 2 to 6, s = 0.25 gives 3 and s = 2 extrapolates to 10.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = *a + (*b - *a) * s;
  return out;
}

// Each output component is the row vector times one matrix column. The local lets out be the same
// object as v.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DMATRIX* m) {
  const D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
                      v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
                      v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
                      v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44);
  *out = r;
  return out;
}

// A w of 1 makes the fourth matrix row, the translation, count in full.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DMATRIX* m) {
  const D3DXVECTOR4 in(v->x, v->y, v->z, 1.0f);
  return D3DXVec4Transform(out, &in, m);
}

// Divides by the resulting w to return from homogeneous coordinates, which is what makes
// perspective work. For an affine matrix w is 1 and the division changes nothing. The point must
// not map to w = 0.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DMATRIX* m) {
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, v, m);
  *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
  return out;
}

// Leaves out the fourth row, as if w were 0, so translation has no effect on a direction. The
// length is not restored: a matrix that scales by 2 doubles it.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DMATRIX* m) {
  const D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31,
                      v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                      v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
  *out = r;
  return out;
}

namespace {

// world x view x projection, a missing matrix being the identity.
D3DXMATRIX CombinedTransform(const D3DMATRIX* projection, const D3DMATRIX* view,
                             const D3DMATRIX* world) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  // The order matters: with row vectors the world matrix has to be the leftmost factor, so it is
  // multiplied in first.
  for (const D3DMATRIX* part : {world, view, projection}) {
    if (!part) continue;
    // D3DXMatrixMultiply takes D3DXMATRIX, so the plain D3DMATRIX is converted by copying.
    const D3DXMATRIX next(*part);
    D3DXMatrixMultiply(&m, &m, &next);
  }
  return m;
}

// Maps clip x and y from -1..1 to the viewport rectangle, flipping y because screen rows grow
// downward, and z from 0..1 to MinZ..MaxZ. For an 800 by 600 viewport at the origin, clip (0, 1)
// lands at (400, 0). Without a viewport the clip position is returned as it is.
D3DXVECTOR3 ToViewport(const D3DXVECTOR3& clip, const D3DVIEWPORT9* viewport) {
  if (!viewport) return clip;
  return D3DXVECTOR3(static_cast<float>(viewport->X) +
                         (1.0f + clip.x) * static_cast<float>(viewport->Width) / 2.0f,
                     static_cast<float>(viewport->Y) +
                         (1.0f - clip.y) * static_cast<float>(viewport->Height) / 2.0f,
                     viewport->MinZ + clip.z * (viewport->MaxZ - viewport->MinZ));
}

}  // namespace

// Goes from object space to the screen: combined matrix, division by w, then the viewport mapping.
// D3DXVec3Unproject reverses it.
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                             const D3DMATRIX* projection, const D3DMATRIX* view,
                             const D3DMATRIX* world) {
  const D3DXMATRIX m = CombinedTransform(projection, view, world);
  D3DXVECTOR3 clip;
  D3DXVec3TransformCoord(&clip, v, &m);
  *out = ToViewport(clip, viewport);
  return out;
}

D3DXVECTOR3* D3DXVec3ProjectArray(D3DXVECTOR3* out, uint32_t outStride, const D3DXVECTOR3* v,
                                  uint32_t vStride, const D3DVIEWPORT9* viewport,
                                  const D3DMATRIX* projection, const D3DMATRIX* view,
                                  const D3DMATRIX* world, uint32_t count) {
  // Combined once outside the loop, so each point costs one transform.
  const D3DXMATRIX m = CombinedTransform(projection, view, world);
  auto* outBytes = reinterpret_cast<unsigned char*>(out);
  const auto* inBytes = reinterpret_cast<const unsigned char*>(v);
  for (uint32_t i = 0; i < count; ++i) {
    D3DXVECTOR3 in;
    // Strides count bytes, so positions can sit inside larger vertices. Copying just three floats
    // makes no demand on alignment and, on the write below, leaves the other vertex fields alone.
    // Each point is read before its result is written, so converting in place with equal strides
    // works.
    std::memcpy(&in.x, inBytes + static_cast<size_t>(i) * vStride, sizeof(float) * 3);
    D3DXVECTOR3 clip;
    D3DXVec3TransformCoord(&clip, &in, &m);
    const D3DXVECTOR3 r = ToViewport(clip, viewport);
    std::memcpy(outBytes + static_cast<size_t>(i) * outStride, &r.x, sizeof(float) * 3);
  }
  return out;
}

// Runs the projection backwards through the inverse of the combined matrix. If that matrix cannot
// be inverted, it returns null and leaves out untouched.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                               const D3DMATRIX* projection, const D3DMATRIX* view,
                               const D3DMATRIX* world) {
  const D3DXMATRIX m = CombinedTransform(projection, view, world);
  D3DXMATRIX inverse;
  if (!D3DXMatrixInverse(&inverse, nullptr, &m)) return nullptr;
  D3DXVECTOR3 clip = *v;
  if (viewport) {
    // Solves the ToViewport formulas for the clip position: x = 400 in an 800 wide viewport at 0
    // gives 2 * 400 / 800 - 1 = 0. Width and Height must be nonzero, and MinZ must differ from
    // MaxZ.
    clip.x = 2.0f * (v->x - static_cast<float>(viewport->X)) / static_cast<float>(viewport->Width) -
             1.0f;
    clip.y = 1.0f -
             2.0f * (v->y - static_cast<float>(viewport->Y)) / static_cast<float>(viewport->Height);
    clip.z = (v->z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ);
  }
  D3DXVec3TransformCoord(out, &clip, &inverse);
  return out;
}

// ---- matrices ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// Uses the exact operator==, so a matrix that is merely close to the identity does not count.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return *m == identity;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // The product needs all old elements until the end, so it is gathered here. CombinedTransform
  // and operator*= rely on this when they pass the same matrix as input and output.
  D3DXMATRIX r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r.m[row][col] = a->m[row][0] * b->m[0][col] + a->m[row][1] * b->m[1][col] +
                      a->m[row][2] * b->m[2][col] + a->m[row][3] * b->m[3][col];
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // Writing straight into out would overwrite elements still to be read when a matrix is
  // transposed in place.
  D3DXMATRIX r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row][col] = m->m[col][row];
  *out = r;
  return out;
}

namespace {

// The cofactor matrix's transpose (the adjugate), from 2x2 sub-determinants of the lower and
// upper halves.
D3DXMATRIX Adjugate(const D3DXMATRIX& a, float* determinant) {
  const float(&m)[4][4] = a.m;
  // The s values are the 2x2 determinants of the top two rows, one for each pair of columns.
  const float s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  const float s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
  const float s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
  const float s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  const float s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
  const float s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
  // The c values are the same for the bottom two rows. Each c goes with the s that uses the other
  // two columns, so s0 (columns 0 and 1) meets c5 (columns 2 and 3); the signed sum of these
  // products is the determinant.
  const float c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
  const float c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
  const float c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
  const float c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
  const float c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
  const float c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
  *determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  D3DXMATRIX r;
  // The first two result columns use the c values and the last two the s values, so that the
  // matrix times r is the determinant times the identity. For a diagonal of 2, 4, 5, 1: s0 = 8, c5
  // = 5, the determinant is 40 and this element is 4 * 5 = 20, which scales to 20 / 40 = 1/2.
  r.m[0][0] = m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3;
  r.m[0][1] = -m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3;
  r.m[0][2] = m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3;
  r.m[0][3] = -m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3;
  r.m[1][0] = -m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1;
  r.m[1][1] = m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1;
  r.m[1][2] = -m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1;
  r.m[1][3] = m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1;
  r.m[2][0] = m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0;
  r.m[2][1] = -m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0;
  r.m[2][2] = m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0;
  r.m[2][3] = -m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0;
  r.m[3][0] = -m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0;
  r.m[3][1] = m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0;
  r.m[3][2] = -m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0;
  r.m[3][3] = m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0;
  return r;
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  float determinant = 0.0f;
  // Only the determinant is wanted; the adjugate that comes with it is discarded.
  Adjugate(*m, &determinant);
  return determinant;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  float det = 0.0f;
  const D3DXMATRIX adjugate = Adjugate(*m, &det);
  // Stored before the test below, so the caller receives the determinant even when there is no
  // inverse.
  if (determinant) *determinant = det;
  // Only an exact zero, an infinity or a NaN is refused, with out left unchanged. A very small
  // determinant still goes through.
  if (det == 0.0f || !std::isfinite(det)) return nullptr;
  const float scale = 1.0f / det;
  // The adjugate is a separate copy, so out may be the matrix being inverted.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out->m[row][col] = adjugate.m[row][col] * scale;
  return out;
}

// The offsets go in the fourth row, which a row vector with w = 1 adds to its position.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

// Angles are in radians. A positive quarter turn takes +y to +z: the second row becomes (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

// A positive quarter turn takes +z to +x, so the minus sign sits in the first row, unlike in the X
// and Z versions.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

// A positive quarter turn takes +x to +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// Builds the rotation from the unit axis and the angle; for the axis (0, 0, 1) it reduces to
// D3DXMatrixRotationZ. The axis may have any nonzero length. A zero axis stays zero and leaves
// only cos(angle) on the diagonal, which is no rotation.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  D3DXVec3Normalize(&v, axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                    t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                    t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0,  //
                    0, 0, 0, 1);
  return out;
}

// Applies roll about z first, then pitch about x, then yaw about y.
// D3DXQuaternionRotationYawPitchRoll uses the same order, and the two must stay in step.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = z * x * y;
  return out;
}

// Expects a unit quaternion and does not normalize it. For (0, 0, 0.7071, 0.7071) the first row
// becomes about (0, 1, 0), the quarter turn that D3DXMatrixRotationZ gives.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  const float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,  //
                    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,  //
                    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                    0, 0, 0, 1);
  return out;
}

// Scales about the origin, then turns about the centre, then translates. With scaling 2, centre
// (1, 0, 0) and a half turn about z, the point (1, 0, 0) goes to (2, 0, 0) and then to (0, 0, 0).
// A null rotation makes the centre irrelevant, and a null translation adds nothing.
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling,
                                           const D3DXVECTOR3* rotationCenter,
                                           const D3DXQUATERNION* rotation,
                                           const D3DXVECTOR3* translation) {
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, scaling, scaling, scaling);
  if (rotation != nullptr) {
    const D3DXVECTOR3 centre = rotationCenter != nullptr ? *rotationCenter : D3DXVECTOR3(0, 0, 0);
    D3DXMATRIX toCentre, turn, back;
    D3DXMatrixTranslation(&toCentre, -centre.x, -centre.y, -centre.z);
    D3DXMatrixRotationQuaternion(&turn, rotation);
    D3DXMatrixTranslation(&back, centre.x, centre.y, centre.z);
    // Moving the centre to the origin and back makes the turn pivot on it; the scaling, being
    // leftmost, is not centred.
    m = m * toCentre * turn * back;
  }
  if (translation != nullptr) {
    // Adding to the fourth row equals multiplying by a translation on the right, because the last
    // column is still 0, 0, 0, 1.
    m._41 += translation->x;
    m._42 += translation->y;
    m._43 += translation->z;
  }
  *out = m;
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // Left-handed: the view looks along +z, so the axis points from the eye to the target.
  D3DXVECTOR3 zaxis = *at - *eye;
  D3DXVec3Normalize(&zaxis, &zaxis);
  D3DXVECTOR3 xaxis;
  // The order up cross z gives +x to the right; swapping the factors would mirror the picture. An
  // up vector parallel to the view direction gives a zero axis, so the two must differ in
  // direction.
  D3DXVec3Cross(&xaxis, up, &zaxis);
  D3DXVec3Normalize(&xaxis, &xaxis);
  D3DXVECTOR3 yaxis;
  // No normalization is needed, since z and x are already perpendicular unit vectors. The axes
  // then fill the matrix columns, and the negated dot products in the last row bring the eye to
  // the origin.
  D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
  *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z,
                    zaxis.z, 0, -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye),
                    -D3DXVec3Dot(&zaxis, eye), 1);
  return out;
}

// The field of view is the full vertical angle in radians, and aspect is width over height. The 1
// in the third row copies view z into w for the later division.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar) {
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  const float xScale = yScale / aspect;
  // Depth runs from 0 at zNear to 1 at zFar. For 1 and 101 the factor is 1.01: z = 1 gives 1.01 -
  // 1.01 = 0, and z = 101 gives (102.01 - 1.01) / 101 = 1.
  const float depth = zFar / (zFar - zNear);
  *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, depth, 1, 0, 0, -zNear * depth, 0);
  return out;
}

// The visible box is centred on the view axis, so x = width / 2 maps to 1. Depth maps linearly
// from zNear..zFar to 0..1, and w stays 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar) {
  *out =
      D3DXMATRIX(2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 1.0f / (zFar - zNear), 0,  //
                 0, 0, zNear / (zNear - zFar), 1);
  return out;
}

// The fourth row shifts an off-centre box into place: with left 0 and right 800, x = 0 gives -1
// and x = 800 gives 2 - 1 = 1. A box symmetric about the axis gives the same matrix as
// D3DXMatrixOrthoLH.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom,
                                       float top, float zNear, float zFar) {
  *out = D3DXMATRIX(2.0f / (right - left), 0, 0, 0, 0, 2.0f / (top - bottom), 0, 0, 0, 0,
                    1.0f / (zFar - zNear), 0, (left + right) / (left - right),
                    (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1);
  return out;
}

HRESULT D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                            const D3DXMATRIX* m) {
  const D3DXVECTOR3 rows[3] = {
      {m->_11, m->_12, m->_13}, {m->_21, m->_22, m->_23}, {m->_31, m->_32, m->_33}};
  // With row vectors and scaling applied before rotation, each of the first three rows is a
  // rotation axis times its scale, so the row length is the scale. A length has no sign, so no
  // scale comes back negative.
  const D3DXVECTOR3 s(D3DXVec3Length(&rows[0]), D3DXVec3Length(&rows[1]), D3DXVec3Length(&rows[2]));
  *translation = D3DXVECTOR3(m->_41, m->_42, m->_43);
  *scale = s;
  // A zero row has no direction to recover. Translation and scale have been stored by now, but the
  // rotation stays unwritten.
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return D3DERR_INVALIDCALL;
  D3DXMATRIX pure;
  D3DXMatrixIdentity(&pure);
  const float lengths[3] = {s.x, s.y, s.z};
  for (int r = 0; r < 3; ++r) {
    // Dividing out the lengths leaves unit rows, which the quaternion conversion expects.
    pure.m[r][0] = m->m[r][0] / lengths[r];
    pure.m[r][1] = m->m[r][1] / lengths[r];
    pure.m[r][2] = m->m[r][2] / lengths[r];
  }
  D3DXQuaternionRotationMatrix(rotation, &pure);
  return D3D_OK;
}

// ---- quaternions ----

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0, 0, 0, 1);
  return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

// A zero quaternion stays all zeros; it does not become the identity, whose w is 1.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float length = D3DXQuaternionLength(q);
  if (length == 0.0f) {
    *out = D3DXQUATERNION(0, 0, 0, 0);
    return out;
  }
  *out = D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length);
  return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b) {
  // The Hamilton product b a: rotating by a, then by b.
  const D3DXQUATERNION r(b->w * a->x + b->x * a->w + b->y * a->z - b->z * a->y,
                         b->w * a->y - b->x * a->z + b->y * a->w + b->z * a->x,
                         b->w * a->z + b->x * a->y - b->y * a->x + b->z * a->w,
                         b->w * a->w - b->x * a->x - b->y * a->y - b->z * a->z);
  *out = r;
  return out;
}

// Uses half the angle, as unit quaternions do: a quarter turn about z gives about (0, 0, 0.7071,
// 0.7071). The axis is normalized first and must not be zero.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis,
                                           float angle) {
  D3DXVECTOR3 v;
  D3DXVec3Normalize(&v, axis);
  const float s = std::sin(angle / 2.0f);
  *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
  return out;
}

// Expects a pure rotation without scale. The branches pick a component that is well away from zero
// to divide by, since the others come from sums and differences of mirrored elements over four
// times that component.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  const float trace = m->_11 + m->_22 + m->_33;
  if (trace > 0.0f) {
    // For a rotation the trace is 4w² - 1, so s equals 4w. The identity has trace 3, giving s = 4
    // and w = 1.
    const float s = 2.0f * std::sqrt(trace + 1.0f);
    *out = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s,
                          s / 4.0f);
  } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
    // Here x is the largest component and s equals 4x. A half turn about x has the diagonal 1, -1,
    // -1, so s = 2 * sqrt(4) = 4 and x = 1.
    const float s = 2.0f * std::sqrt(1.0f + m->_11 - m->_22 - m->_33);
    *out = D3DXQUATERNION(s / 4.0f, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s,
                          (m->_23 - m->_32) / s);
  } else if (m->_22 >= m->_33) {
    // The same with y as the largest component: s equals 4y.
    const float s = 2.0f * std::sqrt(1.0f + m->_22 - m->_11 - m->_33);
    *out = D3DXQUATERNION((m->_12 + m->_21) / s, s / 4.0f, (m->_23 + m->_32) / s,
                          (m->_31 - m->_13) / s);
  } else {
    // The same with z: s equals 4z.
    const float s = 2.0f * std::sqrt(1.0f + m->_33 - m->_11 - m->_22);
    *out = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, s / 4.0f,
                          (m->_12 - m->_21) / s);
  }
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll) {
  const D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1);
  D3DXQUATERNION qRoll, qPitch, qYaw;
  D3DXQuaternionRotationAxis(&qRoll, &zAxis, roll);
  D3DXQuaternionRotationAxis(&qPitch, &xAxis, pitch);
  D3DXQuaternionRotationAxis(&qYaw, &yAxis, yaw);
  D3DXQUATERNION r;
  // D3DXQuaternionMultiply applies its first argument first, so the turns run roll, pitch, yaw, as
  // in the matrix version.
  D3DXQuaternionMultiply(&r, &qRoll, &qPitch);
  D3DXQuaternionMultiply(out, &r, &qYaw);
  return out;
}

// Blends two unit quaternions along the arc between them, reaching a at t = 0 and b, possibly
// negated, at t = 1.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                    const D3DXQUATERNION* b, float t) {
  float dot = D3DXQuaternionDot(a, b);
  float sign = 1.0f;
  // A quaternion and its negative describe the same rotation. Flipping b when the dot product is
  // negative takes the shorter way round.
  if (dot < 0.0f) {
    dot = -dot;
    sign = -1.0f;
  }
  // These linear weights stand when the rotations nearly coincide; the limit below also keeps acos
  // away from arguments above 1 caused by rounding.
  float wa = 1.0f - t, wb = t;
  // Nearly equal rotations: the arc is too short for sin() to divide by.
  if (dot < 0.9999f) {
    const float theta = std::acos(dot);
    const float sinTheta = std::sin(theta);
    // For rotations a quarter turn apart the dot product is 0.7071 and theta is 45 degrees, so at
    // t = 0.5 both weights are sin(22.5°) / sin(45°), about 0.541.
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  // Applied after the weights are chosen, so the flip covers both the linear and the arc case.
  wb *= sign;
  const D3DXQUATERNION r(wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z,
                         wa * a->w + wb * b->w);
  *out = r;
  return out;
}

// ---- planes ----

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
  // The normal follows the order of the points, and swapping two of them reverses it. The points
  // (0, 0, 5), (1, 0, 5) and (0, 1, 5) give the normal (0, 0, 1) and d = -5. Points on one line
  // give a plane of zeros.
  const D3DXVECTOR3 e1 = *p2 - *p1, e2 = *p3 - *p1;
  D3DXVECTOR3 normal;
  D3DXVec3Cross(&normal, &e1, &e2);
  D3DXVec3Normalize(&normal, &normal);
  *out = D3DXPLANE(normal.x, normal.y, normal.z, -D3DXVec3Dot(&normal, p1));
  return out;
}

// With a unit normal this is the signed distance, positive on the side the normal points to;
// otherwise it is scaled by the normal's length.
float D3DXPlaneDotCoord(const D3DXPLANE* plane, const D3DXVECTOR3* v) {
  return plane->a * v->x + plane->b * v->y + plane->c * v->z + plane->d;
}

// Treats v1 and v2 as two points on an endless line, so the hit may lie outside the segment. A
// line parallel to the plane returns null and leaves out unwritten.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2) {
  const D3DXVECTOR3 direction = *v2 - *v1;
  const D3DXVECTOR3 normal(plane->a, plane->b, plane->c);
  const float along = D3DXVec3Dot(&normal, &direction);
  if (along == 0.0f) return nullptr;
  // For the plane z = 5 and a line from z = 1 to z = 3, along is 2 and t is 4 / 2 = 2, which lands
  // on z = 5.
  const float t = -D3DXPlaneDotCoord(plane, v1) / along;
  *out = *v1 + direction * t;
  return out;
}

// ---- bounds ----

namespace {

// The stride is in bytes, and copying the floats reads a position from any vertex layout without
// relying on alignment.
D3DXVECTOR3 PositionAt(const D3DXVECTOR3* first, uint32_t stride, uint32_t i) {
  D3DXVECTOR3 v;
  std::memcpy(&v.x, reinterpret_cast<const unsigned char*>(first) + static_cast<size_t>(i) * stride,
              sizeof(float) * 3);
  return v;
}

}  // namespace

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, uint32_t count, uint32_t stride,
                               D3DXVECTOR3* min, D3DXVECTOR3* max) {
  if (!first || !min || !max) return D3DERR_INVALIDCALL;
  // Starting inside out lets the first vertex replace both corners. With a count of 0 the call
  // still succeeds and returns this inverted box, with min above max.
  D3DXVECTOR3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  for (uint32_t i = 0; i < count; ++i) {
    const D3DXVECTOR3 v = PositionAt(first, stride, i);
    lo = D3DXVECTOR3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
    hi = D3DXVECTOR3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
  }
  *min = lo;
  *max = hi;
  return D3D_OK;
}

// Centres the sphere on the average position, then makes a second pass for the farthest point. It
// encloses the points but need not be the smallest: x values 0, 0 and 3 give centre 1 and radius
// 2, where 1.5 would do. An empty set is refused, as the average divides by count.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* first, uint32_t count, uint32_t stride,
                                  D3DXVECTOR3* center, float* radius) {
  if (!first || !center || !radius || count == 0) return D3DERR_INVALIDCALL;
  D3DXVECTOR3 sum;
  for (uint32_t i = 0; i < count; ++i) sum += PositionAt(first, stride, i);
  const D3DXVECTOR3 mid = sum / static_cast<float>(count);
  float farthest = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    const D3DXVECTOR3 d = PositionAt(first, stride, i) - mid;
    farthest = std::max(farthest, D3DXVec3Length(&d));
  }
  *center = mid;
  *radius = farthest;
  return D3D_OK;
}

// Solves for the ray distance and the weights u and v of the hit point p0 + u * e1 + v * e2. Both
// faces count, because the sign of the determinant is not tested. The outputs may be null and are
// written only on a hit.
BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* rayPosition, const D3DXVECTOR3* rayDirection, float* u,
                      float* v, float* distance) {
  const D3DXVECTOR3 e1 = *p1 - *p0, e2 = *p2 - *p0;
  D3DXVECTOR3 p;
  D3DXVec3Cross(&p, rayDirection, &e2);
  const float determinant = D3DXVec3Dot(&e1, &p);
  // A determinant this near zero means that the ray runs parallel to the triangle or that the
  // triangle has no area. The squared epsilon keeps small triangles hittable.
  if (std::fabs(determinant) < FLT_EPSILON * FLT_EPSILON) return FALSE;
  const D3DXVECTOR3 s = *rayPosition - *p0;
  const float hitU = D3DXVec3Dot(&s, &p) / determinant;
  if (hitU < 0.0f || hitU > 1.0f) return FALSE;
  D3DXVECTOR3 q;
  D3DXVec3Cross(&q, &s, &e1);
  const float hitV = D3DXVec3Dot(rayDirection, &q) / determinant;
  // The third corner's weight is 1 - u - v, so a sum above 1 lies beyond the far edge. Points
  // exactly on an edge count as hits.
  if (hitV < 0.0f || hitU + hitV > 1.0f) return FALSE;
  // Measured in multiples of rayDirection, so it is a true length only if that vector has unit
  // length. Hits behind the start are negative and rejected below.
  const float hitDistance = D3DXVec3Dot(&e2, &q) / determinant;
  if (hitDistance < 0.0f) return FALSE;
  if (u != nullptr) *u = hitU;
  if (v != nullptr) *v = hitV;
  if (distance != nullptr) *distance = hitDistance;
  return TRUE;
}

// Narrows the stretch of the ray lying between each pair of box faces, axis by axis; the box is
// hit if a stretch remains and is not wholly behind the start.
BOOL D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max,
                       const D3DXVECTOR3* rayPosition, const D3DXVECTOR3* rayDirection) {
  const float lo[3] = {min->x, min->y, min->z}, hi[3] = {max->x, max->y, max->z};
  const float p[3] = {rayPosition->x, rayPosition->y, rayPosition->z};
  const float d[3] = {rayDirection->x, rayDirection->y, rayDirection->z};
  float near = -FLT_MAX, far = FLT_MAX;
  for (int axis = 0; axis < 3; ++axis) {
    // The ray never crosses this axis's faces, so it must already start between them. Handling
    // this apart also avoids dividing by zero.
    if (d[axis] == 0.0f) {
      if (p[axis] < lo[axis] || p[axis] > hi[axis]) return FALSE;
      continue;
    }
    float t1 = (lo[axis] - p[axis]) / d[axis], t2 = (hi[axis] - p[axis]) / d[axis];
    // A negative direction meets the upper face first; the swap keeps t1 as the entry.
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) return FALSE;
  }
  // Only the exit must lie ahead, so a ray starting inside the box counts. For x faces 0 and 1 and
  // a start at x = -1, direction +x gives 1..2, a hit, while -x gives -2..-1, a miss.
  return far >= 0.0f ? TRUE : FALSE;
}
