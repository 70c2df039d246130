#!/usr/bin/env python3
"""Writes arm.gltf: a skinned arm of two bones whose lower bone bends by a
quarter turn over one second, with a camera, a point light and one
material. The buffer is embedded as base64, so the file stands alone."""
import base64
import json
import math
import struct
import sys

RINGS = [0.0, 1.0, 2.0]
SQUARE = [(-0.25, -0.25), (0.25, -0.25), (0.25, 0.25), (-0.25, 0.25)]

positions, normals, uvs, joints, weights = [], [], [], [], []
for r, y in enumerate(RINGS):
    for s, (x, z) in enumerate(SQUARE):
        positions.append((x, y, z))
        length = math.hypot(x, z)
        normals.append((x / length, 0.0, z / length))
        uvs.append((s / 4.0, y / 2.0))
        # The middle ring follows both bones alike.
        joints.append((0, 1, 0, 0))
        weights.append([(1.0, 0.0), (0.5, 0.5), (0.0, 1.0)][r] + (0.0, 0.0))

triangles = []
for r in range(len(RINGS) - 1):
    for s in range(4):
        a, b = r * 4 + s, r * 4 + (s + 1) % 4
        c, d = a + 4, b + 4
        triangles += [(a, c, b), (b, c, d)]
triangles += [(0, 1, 2), (0, 2, 3), (8, 10, 9), (8, 11, 10)]

def floats(rows):
    return b"".join(struct.pack("<%df" % len(row), *row) for row in rows)

def pad(data):
    return data + b"\0" * (-len(data) % 4)

inverse_bind = [
    (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
    (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1),
]
times = [(0.0,), (0.5,), (1.0,)]
rotations = [(0.0, 0.0, math.sin(a / 2), math.cos(a / 2)) for a in (0.0, math.pi / 4, math.pi / 2)]

blocks = [
    ("VEC3", 5126, floats(positions), len(positions), 34962),
    ("VEC3", 5126, floats(normals), len(normals), 34962),
    ("VEC2", 5126, floats(uvs), len(uvs), 34962),
    ("VEC4", 5121, b"".join(struct.pack("<4B", *j) for j in joints), len(joints), 34962),
    ("VEC4", 5126, floats(weights), len(weights), 34962),
    ("SCALAR", 5123, b"".join(struct.pack("<3H", *t) for t in triangles), 3 * len(triangles), 34963),
    ("MAT4", 5126, floats(inverse_bind), len(inverse_bind), None),
    ("SCALAR", 5126, floats(times), len(times), None),
    ("VEC4", 5126, floats(rotations), len(rotations), None),
]

buffer, views, accessors = b"", [], []
for kind, component, data, count, target in blocks:
    view = {"buffer": 0, "byteOffset": len(buffer), "byteLength": len(data)}
    if target:
        view["target"] = target
    views.append(view)
    accessor = {"bufferView": len(views) - 1, "componentType": component, "count": count, "type": kind}
    if len(accessors) == 0:
        accessor["min"] = [min(p[i] for p in positions) for i in range(3)]
        accessor["max"] = [max(p[i] for p in positions) for i in range(3)]
    if len(accessors) == 7:
        accessor["min"], accessor["max"] = [0.0], [1.0]
    accessors.append(accessor)
    buffer += pad(data)

gltf = {
    "asset": {"version": "2.0", "generator": "make_arm.py"},
    "extensionsUsed": ["KHR_lights_punctual"],
    "extensions": {"KHR_lights_punctual": {"lights": [{"type": "point", "color": [1.0, 0.9, 0.8], "intensity": 1.0}]}},
    "scene": 0,
    "scenes": [{"nodes": [0, 1, 3, 4]}],
    "nodes": [
        {"name": "Arm", "mesh": 0, "skin": 0},
        {"name": "Upper", "children": [2]},
        {"name": "Lower", "translation": [0.0, 1.0, 0.0]},
        {"name": "Eye", "camera": 0, "translation": [0.0, 1.0, 5.0]},
        {"name": "Lamp", "translation": [2.0, 3.0, 2.0], "extensions": {"KHR_lights_punctual": {"light": 0}}},
    ],
    "meshes": [{"name": "Arm", "primitives": [{
        "attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "JOINTS_0": 3, "WEIGHTS_0": 4},
        "indices": 5, "material": 0}]}],
    "materials": [{"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.6, 0.5, 1.0]}}],
    "skins": [{"joints": [1, 2], "inverseBindMatrices": 6, "skeleton": 1}],
    "cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1, "zfar": 100.0, "aspectRatio": 1.5}}],
    "animations": [{"name": "Bend", "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}],
                    "samplers": [{"input": 7, "output": 8, "interpolation": "LINEAR"}]}],
    "buffers": [{"byteLength": len(buffer),
                 "uri": "data:application/octet-stream;base64," + base64.b64encode(buffer).decode()}],
    "bufferViews": views,
    "accessors": accessors,
}

with open(sys.argv[1] if len(sys.argv) > 1 else "arm.gltf", "w") as out:
    json.dump(gltf, out, indent=1)
    out.write("\n")
