// The standard model templates and the game's own three, as template text, and their ids.
#include <cstring>

#include "platform/d3dx/xfile/x_file.h"

namespace platform::xfile {

// Defines the 16-byte ids of the model templates as constants and holds the templates themselves
// as X-file text. RegisterStandard hands the standard text to Register, which parses it and adds
// the resulting templates to the set. Each id stands in both forms, as numbers and inside angle
// brackets, and the two must agree or objects parsed with the text will not match the constant.
// The game's three templates are separate strings that RegisterStandard does not load, so a set
// needs a Register call for each.
#define X_GUID(name, d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7) \
  const GUID name = {d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}

// The fourth group of the text form gives the first two bytes of the array and the last group the
// other six: AB39-0020AF71E433 becomes AB 39 00 20 AF 71 E4 33. A const at namespace scope has
// internal linkage unless it was declared extern before, so other files can reach these only
// through such a declaration.
X_GUID(TID_D3DRMHeader, 0x3D82AB43, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
X_GUID(TID_D3DRMVector, 0x3D82AB5E, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
// The ids F6F23F40 to F6F23F45 differ in their first number alone: MeshTextureCoords 40,
// FrameTransformMatrix 41, MeshMaterialList 42, MeshNormals 43, Coords2d 44 and Matrix4x4 45. One
// wrong digit names another valid template.
X_GUID(TID_D3DRMCoords2d, 0xF6F23F44, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
X_GUID(TID_D3DRMMatrix4x4, 0xF6F23F45, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
X_GUID(TID_D3DRMColorRGBA, 0x35FF44E0, 0x6C7C, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
X_GUID(TID_D3DRMColorRGB, 0xD3E16E81, 0x7835, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
X_GUID(TID_D3DRMIndexedColor, 0x1630B820, 0x7842, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
// MeshMaterialList repeats this id in its brackets to restrict what may be nested in it, so a
// change has to reach that text as well as the Material template. The Animation id is repeated in
// AnimationSet in the same way.
X_GUID(TID_D3DRMMaterial, 0x3D82AB4D, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4,
       0x33);
X_GUID(TID_D3DRMTextureFilename, 0xA42790E1, 0x7810, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35,
       0x94, 0xA3);
X_GUID(TID_D3DRMMeshFace, 0x3D82AB5F, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4,
       0x33);
X_GUID(TID_D3DRMMeshTextureCoords, 0xF6F23F40, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35,
       0x94, 0xA3);
X_GUID(TID_D3DRMMeshNormals, 0xF6F23F43, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
X_GUID(TID_D3DRMMeshVertexColors, 0x1630B821, 0x7842, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35,
       0x94, 0xA3);
X_GUID(TID_D3DRMMeshMaterialList, 0xF6F23F42, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35,
       0x94, 0xA3);
// The Mesh text ends in [...], which makes the template open: objects of other types, such as
// normals or a material list, may be nested in its data. A template without brackets, such as
// MeshFace, is closed.
X_GUID(TID_D3DRMMesh, 0x3D82AB44, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
X_GUID(TID_D3DRMFrameTransformMatrix, 0xF6F23F41, 0x7686, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33,
       0x35, 0x94, 0xA3);
X_GUID(TID_D3DRMFrame, 0x3D82AB46, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33);
X_GUID(TID_D3DRMFloatKeys, 0x10DD46A9, 0x775B, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
X_GUID(TID_D3DRMTimedFloatKeys, 0xF406B180, 0x7B3B, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35,
       0x94, 0xA3);
X_GUID(TID_D3DRMAnimationKey, 0x10DD46A8, 0x775B, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94,
       0xA3);
X_GUID(TID_D3DRMAnimationOptions, 0xE2BF56C0, 0x840F, 0x11CF, 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35,
       0x94, 0xA3);
X_GUID(TID_D3DRMAnimation, 0x3D82AB4F, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4,
       0x33);
X_GUID(TID_D3DRMAnimationSet, 0x3D82AB50, 0x62DA, 0x11CF, 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4,
       0x33);
X_GUID(DXFILEOBJ_XSkinMeshHeader, 0x3CF169CE, 0xFF7C, 0x44AB, 0x93, 0xC0, 0xF7, 0x8F, 0x62, 0xD1,
       0x72, 0xE2);
// nWeights sizes two arrays in the text: with 3, three vertex indices come first, then three
// floats, then the 16 floats of the matrix.
X_GUID(DXFILEOBJ_SkinWeights, 0x6F0D123B, 0xBAD2, 0x4167, 0xA0, 0xD0, 0x80, 0x22, 0x4F, 0x25, 0xFA,
       0xBB);
X_GUID(DXFILEOBJ_AnimTicksPerSecond, 0x9E415A43, 0x7BA6, 0x4A73, 0x87, 0x43, 0xB7, 0x3D, 0x47, 0xE8,
       0x84, 0x76);

// The text writes part of this id in lower case, 4f21; ParseGuid takes either case, so both forms
// give the same bytes.
X_GUID(TID_MeshMaterialName, 0xDC475F64, 0xB932, 0x4F21, 0x95, 0xD2, 0x92, 0x54, 0xB8, 0xD0, 0x15,
       0x7D);
X_GUID(TID_ModelTransform, 0xDC2BED6E, 0x02A4, 0x41C5, 0x98, 0xE9, 0xA3, 0x82, 0x69, 0xDE, 0x04,
       0x59);
X_GUID(TID_AnimationEvents, 0x46787183, 0xA277, 0x4CCB, 0xB4, 0xFB, 0xFA, 0x4E, 0xCA, 0x56, 0x76,
       0xF6);

#undef X_GUID

const char kMeshMaterialNameTemplate[] =
    "xof 0303txt 0032\n"
    "template MeshMaterialName {\n"
    " <DC475F64-B932-4f21-95D2-9254B8D0157D>\n"
    " DWORD nMaterials;\n"
    " array STRING names[nMaterials];\n"
    "}";

// Vector is not declared in this text, so the set has to know it already; register the standard
// templates first.
const char kModelTransformTemplate[] =
    "xof 0303txt 0032\n"
    "template ModelTransform {\n"
    " <DC2BED6E-02A4-41C5-98E9-A38269DE0459>\n"
    " Vector scale;\n"
    " Vector rotation;\n"
    " Vector translation;\n"
    "}";

// Each key is a row of three DWORDs, so nKeys of 4 means 12 values after the count.
const char kAnimationEventsTemplate[] =
    "xof 0303txt 0032\n"
    "template AnimationEvents {\n"
    " <46787183-A277-4CCB-B4FB-FA4ECA5676F6>\n"
    " STRING animationSet;\n"
    " DWORD playbackType;\n"
    " DWORD nKeys;\n"
    " array DWORD keys[nKeys][3];\n"
    "}";

namespace {

// Written from the format's description of each template.
const char kStandardTemplates[] = R"(xof 0303txt 0032
template Header { <3D82AB43-62DA-11CF-AB39-0020AF71E433> WORD major; WORD minor; DWORD flags; }
template Vector { <3D82AB5E-62DA-11CF-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { <F6F23F44-7686-11CF-8F52-0040333594A3> FLOAT u; FLOAT v; }
template Matrix4x4 { <F6F23F45-7686-11CF-8F52-0040333594A3> array FLOAT matrix[16]; }
template ColorRGBA { <35FF44E0-6C7C-11CF-8F52-0040333594A3> FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { <D3E16E81-7835-11CF-8F52-0040333594A3> FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { <1630B820-7842-11CF-8F52-0040333594A3> DWORD index; ColorRGBA indexColor; }
template TextureFilename { <A42790E1-7810-11CF-8F52-0040333594A3> STRING filename; }
template Material {
  <3D82AB4D-62DA-11CF-AB39-0020AF71E433>
  ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor;
  [...]
}
template MeshFace {
  <3D82AB5F-62DA-11CF-AB39-0020AF71E433>
  DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices];
}
template MeshTextureCoords {
  <F6F23F40-7686-11CF-8F52-0040333594A3>
  DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords];
}
template MeshNormals {
  <F6F23F43-7686-11CF-8F52-0040333594A3>
  DWORD nNormals; array Vector normals[nNormals];
  DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals];
}
template MeshVertexColors {
  <1630B821-7842-11CF-8F52-0040333594A3>
  DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors];
}
template MeshMaterialList {
  <F6F23F42-7686-11CF-8F52-0040333594A3>
  DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes];
  [Material <3D82AB4D-62DA-11CF-AB39-0020AF71E433>]
}
template Mesh {
  <3D82AB44-62DA-11CF-AB39-0020AF71E433>
  DWORD nVertices; array Vector vertices[nVertices];
  DWORD nFaces; array MeshFace faces[nFaces];
  [...]
}
template FrameTransformMatrix { <F6F23F41-7686-11CF-8F52-0040333594A3> Matrix4x4 frameMatrix; }
template Frame { <3D82AB46-62DA-11CF-AB39-0020AF71E433> [...] }
template FloatKeys { <10DD46A9-775B-11CF-8F52-0040333594A3> DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { <F406B180-7B3B-11CF-8F52-0040333594A3> DWORD time; FloatKeys tfkeys; }
template AnimationKey {
  <10DD46A8-775B-11CF-8F52-0040333594A3>
  DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys];
}
template AnimationOptions { <E2BF56C0-840F-11CF-8F52-0040333594A3> DWORD openclosed; DWORD positionquality; }
template Animation { <3D82AB4F-62DA-11CF-AB39-0020AF71E433> [...] }
template AnimationSet { <3D82AB50-62DA-11CF-AB39-0020AF71E433> [Animation <3D82AB4F-62DA-11CF-AB39-0020AF71E433>] }
template XSkinMeshHeader {
  <3CF169CE-FF7C-44AB-93C0-F78F62D172E2>
  WORD nMaxSkinWeightsPerVertex; WORD nMaxSkinWeightsPerFace; WORD nBones;
}
template SkinWeights {
  <6F0D123B-BAD2-4167-A0D0-80224F25FABB>
  STRING transformNodeName; DWORD nWeights; array DWORD vertexIndices[nWeights];
  array FLOAT weights[nWeights]; Matrix4x4 matrixOffset;
}
template AnimTicksPerSecond { <9E415A43-7BA6-4A73-8743-B73D47E88476> DWORD AnimTicksPerSecond; }
)";

}  // namespace

// In the text a template used as a member stands before its user, such as FloatKeys before
// TimedFloatKeys; keep that order when inserting one. A second call replaces nothing, since Add
// refuses an id the set already holds.
HRESULT XTemplateSet::RegisterStandard() {
  // strlen leaves out the terminating zero, which sizeof would count as one more byte of template
  // text.
  return Register(kStandardTemplates, std::strlen(kStandardTemplates));
}

}  // namespace platform::xfile
