#!/usr/bin/env python3
"""Writes HumanoidRetarget/Scene.json: two humanoids of flat-coloured boxes, of different proportions (the second
optimized: no transform hierarchy, its boxes one mesh skinned from the animator's skeleton pose), playing one
humanoid clip through their own avatars (the second mirrored) with foot goals on an IK layer, both moved by the
clip's root motion, with an IK pass whose callbacks a script logs beside the characters' root, feet and hands; and a
cube whose kinematic rigid body takes a generic clip's root motion."""
import json
import math
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LOOP = 1.0  # seconds

# Bones: name, parent, offset from the parent (for proportions legs, body, arms), box size.
BONES = [
    ("Hips", None, (0, 1, 0), "body", (0.36, 0.16, 0.2)),
    ("LeftUpperLeg", "Hips", (-0.12, -0.06, 0), "legs", (0.12, 0.44, 0.12)),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.44, 0), "legs", (0.1, 0.44, 0.1)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.44, 0), "legs", (0.12, 0.06, 0.2)),
    ("RightUpperLeg", "Hips", (0.12, -0.06, 0), "legs", (0.12, 0.44, 0.12)),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.44, 0), "legs", (0.1, 0.44, 0.1)),
    ("RightFoot", "RightLowerLeg", (0, -0.44, 0), "legs", (0.12, 0.06, 0.2)),
    ("Spine", "Hips", (0, 0.1, 0), "body", (0.3, 0.2, 0.18)),
    ("Chest", "Spine", (0, 0.2, 0), "body", (0.4, 0.26, 0.2)),
    ("Neck", "Chest", (0, 0.26, 0), "body", (0.08, 0.08, 0.08)),
    ("Head", "Neck", (0, 0.08, 0), "body", (0.2, 0.24, 0.2)),
    ("LeftUpperArm", "Chest", (-0.24, 0.2, 0), "arms", (0.28, 0.08, 0.08)),
    ("LeftLowerArm", "LeftUpperArm", (-0.28, 0, 0), "arms", (0.26, 0.07, 0.07)),
    ("LeftHand", "LeftLowerArm", (-0.26, 0, 0), "arms", (0.1, 0.06, 0.06)),
    ("RightUpperArm", "Chest", (0.24, 0.2, 0), "arms", (0.28, 0.08, 0.08)),
    ("RightLowerArm", "RightUpperArm", (0.28, 0, 0), "arms", (0.26, 0.07, 0.07)),
    ("RightHand", "RightLowerArm", (0.26, 0, 0), "arms", (0.1, 0.06, 0.06)),
]
# Where each box sits in its bone: toward the bone's first child (or a short way along its own offset).
CHILD = {}
for name, parent, offset, part, size in BONES:
    if parent is not None and parent not in CHILD:
        CHILD[parent] = offset

COLOURS = {"body": (1, 0.5, 0), "legs": (0, 0.8, 0.4), "arms": (1, 1, 0)}
MOVER_COLOUR = (1, 0, 0)
CHARACTERS = [
    # name, root position, proportions (legs, body, arms), mirrored, optimized (no transform hierarchy: one mesh
    # skinned from the animator's skeleton pose, the feet and hands exposed)
    ("Short", (-2.5, -1.9, 0), {"legs": 1.0, "body": 1.0, "arms": 1.0}, False, False),
    ("Tall", (2.5, -1.9, 0), {"legs": 1.3, "body": 1.1, "arms": 0.8}, True, True),
]
EXPOSED = ("LeftFoot", "RightFoot", "LeftHand", "RightHand")


def vec(v):
    return {"x": v[0], "y": v[1], "z": v[2]}


def transform(name, owner, parent, position, children, scale=(1, 1, 1)):
    fields = {"m_GameObject": {"ref": owner}, "m_LocalPosition": vec(position), "m_LocalScale": vec(scale),
              "m_Children": [{"ref": c} for c in children]}
    if parent is not None:
        fields["m_Father"] = {"ref": parent}
    return {"class": "Transform", "name": name, "fields": fields}


def game_object(name, components):
    return {"class": "GameObject", "name": name,
            "fields": {"m_Name": name, "m_IsActive": True,
                       "m_Component": [{"first": cid, "second": {"ref": ref}} for cid, ref in components]}}


def box_mesh(name, boxes):
    """One mesh of boxes, each (bone index, centre in the root's frame, size, colour) weighted fully to its bone,
    both faces of every side drawn."""
    vertices, colors, weights, triangles = [], [], [], []
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    for bone, centre, size, colour in boxes:
        first = len(vertices)
        for corner in range(8):
            sign = [(corner >> axis & 1) - 0.5 for axis in range(3)]
            vertices.append([round(centre[a] + sign[a] * size[a], 6) for a in range(3)])
            colors.append(list(colour) + [1])
            weights.append([1, 0, 0, 0, bone, 0, 0, 0])
        for a, b, c, d in quads:
            for tri in ((a, b, c), (a, c, d)):
                triangles += [first + i for i in tri] + [first + i for i in reversed(tri)]
    return {"class": "Mesh", "name": name, "fields": {"m_Name": name, "vertices": vertices, "colors": colors,
                                                      "triangles": triangles, "boneWeights": weights}}


def character(objects, assets, name, root, scales, mirrored, optimized):
    paths = {}
    children = {b[0]: [] for b in BONES}
    for bone, parent, _, _, _ in BONES:
        if parent is not None:
            children[parent].append(bone)
    for bone, parent, _, _, _ in BONES:
        paths[bone] = name + " " + bone if parent is None else paths[parent] + "/" + name + " " + bone

    def bone_name(bone):
        return name + " " + bone

    objects.append(game_object(name, [(4, name + " Transform"), (95, name + " Animator")]))
    extra = [name + " Skin Transform"] + [name + " " + b + " Exposed Transform" for b in EXPOSED] if optimized else []
    objects.append(transform(name + " Transform", name, None, root, [bone_name("Hips") + " Transform"] + extra))
    objects.append({"class": "Animator", "name": name + " Animator",
                    "fields": {"m_GameObject": {"ref": name}, "m_Enabled": True,
                               "m_Controller": {"ref": "Walk Mirrored" if mirrored else "Walk Controller",
                                                "file": "sharedassets0.assets"},
                               "m_Avatar": {"ref": name + " Avatar"}, "m_ApplyRootMotion": True,
                               "m_CullingMode": 0, "m_UpdateMode": 0, "m_HasTransformHierarchy": not optimized}})
    rest = {}  # each bone's position in the root's frame (no bone is turned at rest)
    boxes = []
    for bone, parent, offset, part, size in BONES:
        s = scales[part]
        position = tuple(c * s for c in offset)
        if bone == "Hips":
            position = (0, offset[1] * scales["legs"], 0)
        tname = bone_name(bone) + " Transform"
        box = bone_name(bone) + " Box"
        objects.append(game_object(bone_name(bone), [(4, tname)]))
        kids = [bone_name(c) + " Transform" for c in children[bone]] + ([] if optimized else [box + " Transform"])
        objects.append(transform(tname, bone_name(bone), (name + " Transform") if parent is None else
                                 bone_name(parent) + " Transform", position, kids))
        rest[bone] = position if parent is None else tuple(rest[parent][i] + position[i] for i in range(3))
        towards = CHILD.get(bone, tuple(0.5 * c for c in offset) if bone.endswith("Hand") else (0, -0.03, 0.06))
        if bone.endswith("Hand"):
            towards = tuple(0.4 * c / max(1e-6, math.sqrt(sum(x * x for x in offset))) for c in offset)
        if bone.endswith("Foot"):
            towards = (0, -0.03, 0.12)
        if bone == "Head":
            towards = (0, 0.24, 0)
        grow = scales[part]
        centre = tuple(0.5 * c * grow for c in towards)
        box_size = tuple(size[i] * (grow if abs(towards[i]) > 0.05 else 1) for i in range(3))
        if optimized:
            boxes.append((len(boxes), tuple(rest[bone][i] + centre[i] for i in range(3)), box_size, COLOURS[part]))
            continue
        objects.append(game_object(box, [(4, box + " Transform"), (33, box + " Filter"), (23, box + " Renderer")]))
        objects.append(transform(box + " Transform", box, tname, centre, [], box_size))
        objects.append({"class": "MeshFilter", "name": box + " Filter",
                        "fields": {"m_GameObject": {"ref": box}, "m_Mesh": {"ref": "Cube", "file": "vexil default resources"}}})
        objects.append({"class": "MeshRenderer", "name": box + " Renderer",
                        "fields": {"m_GameObject": {"ref": box},
                                   "m_Materials": [{"ref": part.capitalize(), "file": "sharedassets0.assets"}]}})
    if optimized:
        # The skin: the boxes as one mesh, its bones found in the avatar's skeleton by their path hashes.
        mesh = box_mesh(name + " Mesh", boxes)
        mesh["fields"]["m_BindPose"] = [{"e00": 1, "e11": 1, "e22": 1, "e33": 1, "e03": -rest[b[0]][0],
                                         "e13": -rest[b[0]][1], "e23": -rest[b[0]][2]} for b in BONES]
        mesh["fields"]["m_BoneNameHashes"] = [zlib.crc32(paths[b[0]].encode()) for b in BONES]
        assets.append(mesh)
        skin = name + " Skin"
        objects.append(game_object(skin, [(4, skin + " Transform"), (137, skin + " Renderer")]))
        objects.append(transform(skin + " Transform", skin, name + " Transform", (0, 0, 0), []))
        objects.append({"class": "SkinnedMeshRenderer", "name": skin + " Renderer",
                        "fields": {"m_GameObject": {"ref": skin}, "m_UpdateWhenOffscreen": True,
                                   "m_Materials": [{"ref": "Vertex Colour", "file": "sharedassets0.assets"}],
                                   "m_Mesh": {"ref": name + " Mesh", "file": "sharedassets0.assets"}, "m_Bones": [],
                                   "m_AABB": {"m_Center": vec((0, 1, 0)), "m_Extent": vec((2, 2, 2))}}})
        # The exposed bones: children of the root named by the bone's path, which the animator places each frame.
        for bone in EXPOSED:
            exposed = name + " " + bone + " Exposed"
            objects.append(game_object(exposed, [(4, exposed + " Transform")]))
            objects[-1]["fields"]["m_Name"] = paths[bone]
            objects.append(transform(exposed + " Transform", exposed, name + " Transform", rest[bone], []))
    objects.append({"class": "Avatar", "name": name + " Avatar",
                    "fields": {"m_Name": name + " Avatar", "avatarRoot": {"ref": name + " Transform"},
                               "human": {bone: paths[bone] for bone, _, _, _, _ in BONES}}})


def curve(keys):
    """keys: (time, value) pairs; slopes from the neighbours (a loop: the ends share theirs). Across the loop's end
    the neighbour is the key of the next or the last loop, moved by what the curve rises in a loop, so a line (the
    motion along x) keeps its slope at its ends and moves at one speed."""
    out = []
    n = len(keys)
    rise = keys[-1][1] - keys[0][1]
    for i, (t, v) in enumerate(keys):
        prev_t, prev_v = keys[i - 1] if i > 0 else (keys[-2][0] - LOOP, keys[-2][1] - rise)
        next_t, next_v = keys[i + 1] if i + 1 < n else (keys[1][0] + LOOP, keys[1][1] + rise)
        slope = (next_v - prev_v) / (next_t - prev_t)
        out.append({"time": t, "value": v, "inSlope": slope, "outSlope": slope})
    return {"m_Curve": out, "m_PreInfinity": 2, "m_PostInfinity": 2}


def human_curve(attribute, keys):
    return {"curve": curve(keys), "attribute": attribute, "path": "", "classID": 95, "script": None}


def swing(amplitude, phase=0.0, bias=0.0):
    return [(t, round(bias + amplitude * math.sin(2 * math.pi * (t + phase)), 6)) for t in (0, 0.25, 0.5, 0.75, 1.0)]


def line(a, b):
    return [(0, a), (LOOP, b)]


def walk_clip():
    curves = [
        human_curve("MotionT.x", line(0, 0.8)), human_curve("MotionT.y", line(0, 0)),
        human_curve("MotionT.z", line(0, 0)), human_curve("MotionQ.x", line(0, 0)),
        human_curve("MotionQ.y", line(0, 0)), human_curve("MotionQ.z", line(0, 0)),
        human_curve("MotionQ.w", line(1, 1)),
        human_curve("RootT.x", line(0, 0.8)), human_curve("RootT.y", swing(0.02, 0.25, 1.0)),
        human_curve("RootT.z", line(0, 0)), human_curve("RootQ.x", line(0, 0)), human_curve("RootQ.y", line(0, 0)),
        human_curve("RootQ.z", line(0, 0)), human_curve("RootQ.w", line(1, 1)),
        human_curve("Left Upper Leg Front-Back", swing(0.5)),
        human_curve("Right Upper Leg Front-Back", swing(-0.5)),
        human_curve("Left Lower Leg Stretch", swing(0.3, 0.25, 0.3)),
        human_curve("Right Lower Leg Stretch", swing(-0.3, 0.25, 0.3)),
        human_curve("Left Arm Down-Up", line(0.6, 0.6)), human_curve("Right Arm Down-Up", line(-0.2, -0.2)),
        human_curve("Left Arm Front-Back", swing(-0.4)), human_curve("Right Arm Front-Back", swing(0.4)),
        human_curve("Left Forearm Stretch", line(0.3, 0.3)), human_curve("Right Forearm Stretch", line(0.3, 0.3)),
        human_curve("Spine Left-Right", swing(0.2)), human_curve("Head Tilt Left-Right", swing(-0.3)),
    ]
    # The foot goals the IK layer reaches, from the body's root: beside it, a little above the ground (the root is
    # 1 above it), stepping forward and back in turn, level.
    for side, across, phase in (("Left", -0.12, 0.0), ("Right", 0.12, 0.5)):
        curves += [human_curve(side + "FootT.x", line(across, across)),
                   human_curve(side + "FootT.y", line(-0.92, -0.92)),
                   human_curve(side + "FootT.z", swing(0.15, phase)),
                   human_curve(side + "FootQ.x", line(0, 0)), human_curve(side + "FootQ.y", line(0, 0)),
                   human_curve(side + "FootQ.z", line(0, 0)), human_curve(side + "FootQ.w", line(1, 1))]
    return {"class": "AnimationClip", "name": "Walk",
            "fields": {"m_Name": "Walk", "m_Legacy": False, "m_Compressed": False, "m_WrapMode": 0,
                       "m_SampleRate": 60, "m_FloatCurves": curves, "muscleClip": {"loop": True}}}


def controller(name, mirrored):
    return {"class": "AnimatorController", "name": name,
            "fields": {"m_Name": name, "m_AnimationClips": [{"ref": "Walk"}],
                       "controller": {"parameters": [], "layers": [
                           {"name": "Base", "ikPass": True, "states": [
                               {"name": "Walk", "mirror": mirrored, "ikOnFeet": True, "motion": {"clip": 0}}]},
                           {"name": "Reach", "ikPass": True, "weight": 0, "states": [{"name": "Empty", "ikOnFeet": False}]}]}}}


def slide_clip():
    """Motion curves only: 0.6 along x a second."""
    curves = [human_curve("MotionT.x", line(0, 0.6)), human_curve("MotionT.y", line(0, 0)),
              human_curve("MotionT.z", line(0, 0)), human_curve("MotionQ.x", line(0, 0)),
              human_curve("MotionQ.y", line(0, 0)), human_curve("MotionQ.z", line(0, 0)),
              human_curve("MotionQ.w", line(1, 1))]
    return {"class": "AnimationClip", "name": "Slide",
            "fields": {"m_Name": "Slide", "m_Legacy": False, "m_Compressed": False, "m_WrapMode": 0,
                       "m_SampleRate": 60, "m_FloatCurves": curves, "muscleClip": {"loop": True}}}


def mover(objects):
    """A cube with a kinematic body and an animator applying the Slide clip's root motion: the body takes it."""
    objects.append(game_object("Mover", [(4, "Mover Transform"), (33, "Mover Filter"), (23, "Mover Renderer"),
                                         (54, "Mover Body"), (95, "Mover Animator")]))
    objects.append(transform("Mover Transform", "Mover", None, (-1, 1.8, 0), [], (0.4, 0.4, 0.4)))
    objects.append({"class": "MeshFilter", "name": "Mover Filter",
                    "fields": {"m_GameObject": {"ref": "Mover"}, "m_Mesh": {"ref": "Cube", "file": "vexil default resources"}}})
    objects.append({"class": "MeshRenderer", "name": "Mover Renderer",
                    "fields": {"m_GameObject": {"ref": "Mover"},
                               "m_Materials": [{"ref": "Mover", "file": "sharedassets0.assets"}]}})
    objects.append({"class": "Rigidbody", "name": "Mover Body",
                    "fields": {"m_GameObject": {"ref": "Mover"}, "m_IsKinematic": True, "m_UseGravity": False}})
    objects.append({"class": "Animator", "name": "Mover Animator",
                    "fields": {"m_GameObject": {"ref": "Mover"}, "m_Enabled": True,
                               "m_Controller": {"ref": "Slide Controller", "file": "sharedassets0.assets"},
                               "m_ApplyRootMotion": True, "m_CullingMode": 0, "m_UpdateMode": 0}})


def main():
    objects = [
        game_object("Main", [(4, "Main Transform"), (20, "Main Camera")]),
        transform("Main Transform", "Main", None, (0, 0, -10), []),
        {"class": "Camera", "name": "Main Camera",
         "fields": {"m_GameObject": {"ref": "Main"}, "m_ClearFlags": 2,
                    "m_BackGroundColor": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 1}, "orthographic": True,
                    "orthographic size": 2.5, "field of view": 60, "near clip plane": 0.3, "far clip plane": 100,
                    "m_Depth": 0}},
    ]
    assets = []
    for name, root, scales, mirrored, optimized in CHARACTERS:
        character(objects, assets, name, root, scales, mirrored, optimized)
    mover(objects)
    log_fields = {"m_GameObject": {"ref": "Log"}, "m_Enabled": True, "m_LogEvery": 10}
    for index, (name, _, _, _, optimized) in enumerate(CHARACTERS):
        prefix = "m_" + ("A" if index == 0 else "B")
        log_fields[prefix + "Root"] = {"ref": name + " Transform"}
        for bone in EXPOSED:
            log_fields[prefix + bone] = {"ref": name + " " + bone + (" Exposed" if optimized else "") + " Transform"}
    log_fields["m_Mover"] = {"ref": "Mover Transform"}
    objects.append(game_object("Log", [(4, "Log Transform"), (114, "Log Script")]))
    objects.append(transform("Log Transform", "Log", None, (0, 0, 0), []))
    objects.append({"script": "SceneTests.HumanoidLog", "name": "Log Script", "fields": log_fields})
    # The IK callbacks of the first character.
    objects[[o.get("name") for o in objects].index(CHARACTERS[0][0])]["fields"]["m_Component"].append(
        {"first": 114, "second": {"ref": "IK Log"}})
    objects.append({"script": "SceneTests.HumanoidIKLog", "name": "IK Log",
                    "fields": {"m_GameObject": {"ref": CHARACTERS[0][0]}, "m_Enabled": True}})
    assets += [walk_clip(), controller("Walk Controller", False), controller("Walk Mirrored", True), slide_clip(),
              {"class": "AnimatorController", "name": "Slide Controller",
               "fields": {"m_Name": "Slide Controller", "m_AnimationClips": [{"ref": "Slide"}],
                          "controller": {"parameters": [], "layers": [
                              {"name": "Base", "states": [{"name": "Slide", "motion": {"clip": 0}}]}]}}}]
    assets.append({"class": "Material", "name": "Vertex Colour",
                   "fields": {"m_Name": "Vertex Colour",
                              "m_Shader": {"ref": "Unlit Shader", "file": "vexil default resources"},
                              "m_SavedProperties": {}}})
    for part, colour in list(COLOURS.items()) + [("mover", MOVER_COLOUR)]:
        assets.append({"class": "Material", "name": part.capitalize(),
                       "fields": {"m_Name": part.capitalize(),
                                  "m_Shader": {"ref": "Unlit Shader", "file": "vexil default resources"},
                                  "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": {
                                      "r": colour[0], "g": colour[1], "b": colour[2], "a": 1}}]}}})
    scene = {
        "description": "One humanoid clip (Walk: legs and arms swinging over a 1 s loop, the motion 0.8 along x a "
                       "loop) played through two avatars of different proportions (Short at x -2.5: legs, body and "
                       "arms 1; Tall at x 2.5: legs 1.3, body 1.1, arms 0.8), the second mirrored and optimized (no "
                       "transform hierarchy: its boxes are one mesh skinned from the animator's skeleton pose on "
                       "the workers, its feet and hands exposed), both applying "
                       "root motion, so Short walks right and Tall left, each by its own human scale, their feet "
                       "on the clip's foot goals through the base layer's IK. A red (255, 0, 0) cube at (-1, 1.8) "
                       "with a kinematic rigid body takes a generic clip's root motion (0.6 along x a second, times its scale 0.4) "
                       "through OnAnimatorMoveBuiltin, physics moving its transform. Boxes of "
                       "flat colours: body (255, 128, 0), legs (0, 204, 102), arms (255, 255, 0), on the clear "
                       "colour (51, 102, 153). Both controllers have two IK layers; the script SceneTests.HumanoidIKLog "
                       "on Short logs OnAnimatorIK with its layer, and SceneTests.HumanoidLog logs the roots, feet "
                       "and hands of both and the cube's position every 10 frames, on lines beginning \"[humanoid] \".",
        "test": {"frames": 90, "screen": "256x256", "tolerance": 1,
                 "log": {"prefix": "[humanoid] ", "workers": [0, 4]}, "picture": True},
        "managers": {"TransilManager": {"m_AssemblyNames": ["VexilEngine.dll", "SceneTests.dll"]}},
        "objects": objects,
        "assets": assets,
    }
    with open(os.path.join(HERE, "HumanoidRetarget", "Scene.json"), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
