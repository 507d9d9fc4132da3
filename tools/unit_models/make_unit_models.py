#!/usr/bin/env python3
"""Writes the sample's model unit "puppet" and its two weapons as text .x with their textures:
data/pack/mesh/puppet.x and data/pack/mesh/weapon/club.x, axe.x.

The puppet is about 4 units tall and faces -z. Its body is one mesh skinned to four bones (Hip for
the legs, Chest for the torso, Arm_R and Arm_L for the arms); its head is a mesh of its own under
the frame Head, textured "puppet_face.png" (a part whose variant is "puppet_face_b.png"). Hand_R, at
the end of the right arm, is where weapons hang; Elbow_R and Hand_R carry the body's trail. The
animation sets are STAND, WALK, ATTACK0_BEGIN, DAMAGE and LOSE, keyed by whole matrices.

Beside each model its material text blends its materials by their alpha, so that a unit fading
fades its model and weapon.

A weapon hangs 1.9 units down from the hand along -y; its frames Trail_Root and Trail_Tip carry its trail."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "field_models"))
from make_meadow import HEADER, TICKS, Mesh, number, picture  # noqa: E402

# Bind pose: each bone's translation from its parent.
BONES = {
    "Hip": ((0, 1.4, 0), None),
    "Chest": ((0, 1.2, 0), "Hip"),
    "Head": ((0, 1.0, 0), "Chest"),
    "Arm_R": ((-0.9, 0.9, 0), "Chest"),
    "Elbow_R": ((0, -0.7, 0), "Arm_R"),
    "Hand_R": ((0, -0.7, 0), "Elbow_R"),
    "Arm_L": ((0.9, 0.9, 0), "Chest"),
}


def bind_position(bone):
    x, y, z = 0.0, 0.0, 0.0
    while bone is not None:
        (dx, dy, dz), bone = BONES[bone]
        x, y, z = x + dx, y + dy, z + dz
    return x, y, z


def matrix_text(m):
    return ",".join(number(v) for v in m)


def transform(rotation_x=0.0, rotation_z=0.0, translation=(0, 0, 0)):
    """Row-vector matrix: rotation about x, then about z, then the translation."""
    cx, sx = math.cos(rotation_x), math.sin(rotation_x)
    cz, sz = math.cos(rotation_z), math.sin(rotation_z)
    rx = [[1, 0, 0], [0, cx, sx], [0, -sx, cx]]
    rz = [[cz, sz, 0], [-sz, cz, 0], [0, 0, 1]]
    r = [[sum(rx[i][k] * rz[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    tx, ty, tz = translation
    return [r[0][0], r[0][1], r[0][2], 0, r[1][0], r[1][1], r[1][2], 0,
            r[2][0], r[2][1], r[2][2], 0, tx, ty, tz, 1]


def frame_text(name, children, meshes):
    offset, _ = BONES[name]
    inner = meshes.get(name, "") + "".join(
        frame_text(child, children, meshes) for child in children.get(name, []))
    return "Frame %s {\n FrameTransformMatrix { %s;; }\n%s}\n" % (
        name, matrix_text(transform(translation=offset)), inner)


def body_mesh():
    """The skinned body: legs on Hip, torso on Chest, the arms on their bones."""
    mesh = Mesh("Body")
    cloth = mesh.material("cloth", (1, 1, 1, 1), "puppet.png")
    parts = [
        ("Hip", (-0.5, 0, -0.3), (-0.1, 1.5, 0.3)),
        ("Hip", (0.1, 0, -0.3), (0.5, 1.5, 0.3)),
        ("Chest", (-0.65, 1.4, -0.4), (0.65, 3.4, 0.4)),
        ("Arm_R", (-1.15, 1.9, -0.22), (-0.7, 3.3, 0.22)),
        ("Arm_L", (0.7, 1.9, -0.22), (1.15, 3.3, 0.22)),
    ]
    owners = []
    for bone, low, high in parts:
        first = len(mesh.vertices)
        mesh.box(low, high, cloth)
        owners += [bone] * (len(mesh.vertices) - first)
    text = mesh.text()
    bones = sorted(set(owners), key=owners.index)
    skin = [" XSkinMeshHeader { 1; 1; %d; }" % len(bones)]
    for bone in bones:
        ids = [i for i, owner in enumerate(owners) if owner == bone]
        x, y, z = bind_position(bone)
        skin.append(' SkinWeights {\n  "%s";\n  %d;\n  %s;\n  %s;\n  %s;;\n }' % (
            bone, len(ids), ", ".join(map(str, ids)), ", ".join("1.0" for _ in ids),
            matrix_text(transform(translation=(-x, -y, -z)))))
    return text[:text.rstrip().rfind("}")] + "\n".join(skin) + "\n }\n"


def head_mesh():
    mesh = Mesh("HeadMesh")
    face = mesh.material("face", (1, 1, 1, 1), "puppet_face.png")
    mesh.box((-0.45, 0, -0.45), (0.45, 0.9, 0.45), face)
    return mesh.text() + "\n"


# Per set: its length in ticks and per bone (rotation about x, about z) at each key tick; a bone
# not named stays at its bind pose. LOSE also lowers the hip.
SETS = {
    "STAND": (30, {"Chest": [(0, (0, 0)), (15, (0.04, 0)), (30, (0, 0))],
                   "Arm_R": [(0, (0, -0.05)), (15, (0.06, -0.08)), (30, (0, -0.05))],
                   "Arm_L": [(0, (0, 0.05)), (15, (0.06, 0.08)), (30, (0, 0.05))]}),
    "WALK": (24, {"Arm_R": [(0, (0.5, 0)), (12, (-0.5, 0)), (24, (0.5, 0))],
                  "Arm_L": [(0, (-0.5, 0)), (12, (0.5, 0)), (24, (-0.5, 0))],
                  "Chest": [(0, (0.08, 0)), (12, (0.08, 0)), (24, (0.08, 0))]}),
    "ATTACK0_BEGIN": (18, {"Arm_R": [(0, (0, 0)), (6, (2.6, 0)), (12, (-0.9, 0)), (18, (-0.7, 0))],
                           "Elbow_R": [(0, (0, 0)), (6, (0.4, 0)), (12, (0, 0)), (18, (0, 0))],
                           "Chest": [(0, (0, 0)), (6, (-0.15, 0)), (12, (0.3, 0)), (18, (0.25, 0))]}),
    "DAMAGE": (12, {"Chest": [(0, (0, 0)), (4, (-0.45, 0)), (12, (0, 0))],
                    "Head": [(0, (0, 0)), (4, (-0.3, 0)), (12, (0, 0))]}),
    "LOSE": (30, {"Hip": [(0, (0, 0)), (30, (-1.45, 0))],
                  "Arm_R": [(0, (0, 0)), (30, (0, -1.2))],
                  "Arm_L": [(0, (0, 0)), (30, (0, 1.2))]}),
}


def animation_set(name, length, keys):
    lines = ["AnimationSet %s {" % name]
    for bone, frames in keys.items():
        offset = BONES[bone][0]
        entries = []
        for tick, (rx, rz) in frames:
            at = offset
            if name == "LOSE" and bone == "Hip":
                at = (offset[0], offset[1] - 1.0 * tick / length, offset[2])
            entries.append("%d;16;%s;;" % (tick, matrix_text(transform(rx, rz, at))))
        lines.append(" Animation { { %s } AnimationKey { 4; %d; %s; } }" % (
            bone, len(entries), ", ".join(entries)))
    lines.append("}")
    return "\n".join(lines) + "\n"


def puppet():
    children = {}
    for bone, (_, parent) in BONES.items():
        if parent is not None:
            children.setdefault(parent, []).append(bone)
    tree = frame_text("Hip", children, {"Head": head_mesh()})
    root = "Frame Puppet {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n%s%s}\n" % (
        body_mesh(), tree)
    return HEADER + "\n" + root + "".join(animation_set(n, *SETS[n]) for n in SETS)


def weapon(name, texture, blade):
    mesh = Mesh(name.capitalize())
    m = mesh.material(name, (1, 1, 1, 1), texture)
    mesh.box((-0.08, -1.3, -0.08), (0.08, 0.3, 0.08), m)
    mesh.box(*blade, m)
    points = "".join("Frame %s {\n FrameTransformMatrix { %s;; }\n}\n" % (
        frame, matrix_text(transform(translation=(0, y, 0))))
        for frame, y in (("Trail_Root", -0.6), ("Trail_Tip", -1.8)))
    return HEADER + "\nFrame Weapon {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n%s\n%s}\n" % (
        mesh.text(), points)


def material_text(what, materials):
    lines = ["// The %s's materials, blended by their alpha: a fading unit shows the ground through." % what]
    for name in materials:
        lines += ["@material %s" % name, "@blend alpha"]
    return "\n".join(lines) + "\n"


def pixel_of(base, stripe):
    def pixel(x, y):
        return stripe if (x // 4 + y // 4) % 2 == 0 else base
    return pixel


def main(root):
    mesh = os.path.join(root, "data", "pack", "mesh")
    os.makedirs(os.path.join(mesh, "weapon"), exist_ok=True)
    with open(os.path.join(mesh, "puppet.x"), "w", newline="\n") as out:
        out.write(puppet())
    with open(os.path.join(mesh, "weapon", "club.x"), "w", newline="\n") as out:
        out.write(weapon("club", "club.png", ((-0.25, -1.9, -0.25), (0.25, -1.1, 0.25))))
    with open(os.path.join(mesh, "weapon", "axe.x"), "w", newline="\n") as out:
        out.write(weapon("axe", "axe.png", ((-0.05, -1.9, -0.7), (0.05, -1.2, 0.1))))
    texts = {
        "puppet.txt": material_text("puppet", ["cloth", "face"]),
        os.path.join("weapon", "club.txt"): material_text("club", ["club"]),
        os.path.join("weapon", "axe.txt"): material_text("axe", ["axe"]),
    }
    for name, text in texts.items():
        with open(os.path.join(mesh, name), "w", newline="\n") as out:
            out.write(text)
    images = {
        "puppet.png": pixel_of((150, 110, 70, 255), (170, 130, 85, 255)),
        "puppet_face.png": pixel_of((230, 200, 160, 255), (210, 180, 140, 255)),
        "puppet_face_b.png": pixel_of((90, 160, 230, 255), (70, 130, 200, 255)),
        os.path.join("weapon", "club.png"): pixel_of((110, 70, 40, 255), (90, 55, 30, 255)),
        os.path.join("weapon", "axe.png"): pixel_of((170, 175, 185, 255), (120, 125, 135, 255)),
    }
    for name, pixel in images.items():
        with open(os.path.join(mesh, name), "wb") as out:
            out.write(picture(16, 16, pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
