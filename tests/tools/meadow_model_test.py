#!/usr/bin/env python3
"""The meadow's model as its writer makes it: no prop (the hut, the rocks, the post, the windmill)
has a face in the ground's plane, where it would fight the grass in the depth buffer and show
through it in patches; and the pack's model and pictures are the writer's."""
import os
import re
import sys
import tempfile

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "field_models"))
import make_meadow  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report  # noqa: E402

NUMBER = r"-?\d+(?:\.\d+)?"


def meshes(text):
    """(mesh name, triangles in world positions) for each mesh of a text model whose frames only
    move (the writer's frames carry no turn in their matrices)."""
    lines = text.splitlines()
    frames = []  # (brace depth the frame opened at, its translation)
    depth, k, found = 0, 0, []
    while k < len(lines):
        line = lines[k]
        while frames and depth <= frames[-1][0]:
            frames.pop()
        if re.match(r"\s*Frame \w+ \{", line):
            frames.append((depth, (0.0, 0.0, 0.0)))
        elif "FrameTransformMatrix" in line:
            m = [float(v) for v in re.findall(NUMBER, line)]
            frames[-1] = (frames[-1][0], tuple(m[12:15]))
        match = re.match(r"\s*Mesh (\w+) \{", line)
        if match:
            offset = [sum(f[1][i] for f in frames) for i in range(3)]
            count = int(lines[k + 1].strip().rstrip(";"))
            vertices = []
            for row in lines[k + 2:k + 2 + count]:
                p = [float(v) for v in re.findall(NUMBER, row)]
                vertices.append(tuple(p[i] + offset[i] for i in range(3)))
            faces = int(lines[k + 2 + count].strip().rstrip(";"))
            triangles = []
            for row in lines[k + 3 + count:k + 3 + count + faces]:
                a, b, c = (int(v) for v in re.findall(r"\d+", row)[1:4])
                triangles.append((vertices[a], vertices[b], vertices[c]))
            found.append((match.group(1), triangles))
        depth += line.count("{") - line.count("}")
        k += 1
    return found


def in_ground_plane(text):
    """A failure line for each mesh other than the ground's with triangles lying at y = 0."""
    failures = []
    for name, triangles in meshes(text):
        flat = [t for t in triangles if all(abs(p[1]) < 1e-4 for p in t)]
        if name != "Ground" and flat:
            failures.append("%s has %d triangles in the ground's plane, the first %s" % (
                name, len(flat), flat[0]))
    return failures


def main():
    failures = []
    # The check itself: a post standing on the ground with its bottom face is caught.
    post = make_meadow.Mesh("Post")
    post.box((-0.6, 0, -0.6), (0.6, 9, 0.6), post.material("post", (1, 1, 1, 1)))
    if not in_ground_plane(make_meadow.frame("Post", (-10, 0, -10), post.text())):
        failures.append("a post with its bottom face passes the ground plane check")

    with tempfile.TemporaryDirectory() as scratch:
        make_meadow.main(scratch)
        meadow = os.path.join("data", "pack", "mesh", "map", "meadow")
        with open(os.path.join(scratch, meadow, "meadow.x")) as made:
            text = made.read()
        names = [name for name, _ in meshes(text)]
        for expected in ("Ground", "Props", "Post", "Tower", "Sails"):
            if expected not in names:
                failures.append("the model has no mesh %s" % expected)
        failures += in_ground_plane(text)
        for folder in (meadow, os.path.dirname(meadow)):
            for name in sorted(os.listdir(os.path.join(scratch, folder))):
                path = os.path.join(folder, name)
                if os.path.isdir(os.path.join(scratch, path)):
                    continue
                with open(os.path.join(scratch, path), "rb") as made, \
                        open(os.path.join(ROOT, path), "rb") as kept:
                    if made.read() != kept.read():
                        failures.append("%s is not what the writer makes" % path)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
