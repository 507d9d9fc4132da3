// A walk mesh for the harnesses that fuzz what a field reads beside it: one square of 40 by 40
// units around the origin, as a text model file.
#pragma once

namespace fuzz {

inline constexpr char kSquareWayFile[] = R"(xof 0303txt 0032
template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }
template MeshFace { <3D82AB5F-62DA-11cf-AB39-0020AF71E433> DWORD n; array DWORD i[n]; }
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nv; array Vector v[nv]; DWORD nf;
 array MeshFace f[nf]; [...] }
Mesh { 4; -20.0;0.0;-20.0;, -20.0;0.0;20.0;, 20.0;0.0;20.0;, 20.0;0.0;-20.0;; 1; 4;0,1,2,3;; }
)";

}  // namespace fuzz
