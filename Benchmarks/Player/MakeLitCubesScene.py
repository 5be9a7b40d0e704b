#!/usr/bin/env python3
"""Writes a scene folder (a Scene.json in the scene tests' format) of a lit 1,000-cube scene, for measuring a
headless run's memory and frame cost, not a scene test: a floor and 1,000 cubes (a 40 x 25 grid) of the scene
tests' lit shader, one directional and three point lights, the quality settings left at the engine's default
level (4 pixel lights, 2x anti-aliasing), every light reaching some cubes.

    Benchmarks/Player/MakeLitCubesScene.py <folder>/LitCubes1000
    cmake -DBUILTIN=Content/BuiltinData -DSCENE=<folder>/LitCubes1000 -DOUT=<build>/LitCubes1000/Sources \
          -DGENERATED=<build>/Content -DATLASES=<build>/LitCubes1000/Atlases -DSHADERS=Content/SceneTests/Shaders \
          -P Content/SceneTests/ComposeScene.cmake
    <build>/Tools/DataBuilder/DataBuilder <build>/LitCubes1000/Sources <build>/LitCubes1000/Bundle/Data
    cmake -DDATA=<build>/LitCubes1000/Bundle/Data -DSHARED=<build>/Vexil.app/Data \
          -P Content/SceneTests/ShareBuiltinResources.cmake
    LP_NUM_THREADS=1 /usr/bin/time -v <build>/Vexil.app/Vexil --headless --bundle <build>/LitCubes1000/Bundle \
          --frames 600
"""
import json
import math
import os
import sys

BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "SceneTests",
                    "LitForwardDefaultQuality", "Scene.json")


def position(x, y, z):
    return {"x": x, "y": y, "z": z}


def rotation_x(degrees):
    half = math.radians(degrees) / 2
    return {"x": math.sin(half), "y": 0.0, "z": 0.0, "w": math.cos(half)}


def light(name, kind, at, rotation, colour, intensity, light_range):
    return {
        "gameObject": name,
        "transform": {"m_LocalPosition": position(*at), "m_LocalRotation": rotation},
        "components": [{
            "class": "Light",
            "fields": {
                "m_Type": kind,
                "m_Color": {"r": colour[0], "g": colour[1], "b": colour[2], "a": 1},
                "m_Intensity": intensity,
                "m_Range": light_range,
                "m_SpotAngle": 30,
            },
        }],
    }


def cube(name, at, scale, material):
    return {
        "gameObject": name,
        "transform": {
            "m_LocalPosition": position(*at),
            "m_LocalScale": position(*scale),
            "m_LocalRotation": {"x": 0.0, "y": 0.0, "z": 0.0, "w": 1.0},
        },
        "components": [
            {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "Cube", "file": "vexil default resources"}}},
            {"class": "MeshRenderer",
             "fields": {"m_Materials": [{"ref": material, "file": "sharedassets0.assets"}]}},
        ],
    }


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: MakeLitCubesScene.py <scene folder>")
    with open(BASE) as f:
        base = json.load(f)
    children = base["objects"][1]["children"]
    camera = next(c for c in children if c["gameObject"] == "Camera")
    camera["transform"]["m_LocalPosition"] = position(0, 9, -13)
    camera["transform"]["m_LocalRotation"] = rotation_x(35)
    camera["components"][0]["fields"]["far clip plane"] = 80
    sun = next(c for c in children if c["gameObject"] == "Sun")
    objects = [camera, sun,
               light("Point A", 2, (-5, 1.2, 0), rotation_x(0), (0.3, 0.6, 1.0), 2, 5),
               light("Point B", 2, (0, 1.2, 4), rotation_x(0), (1.0, 0.4, 0.3), 2, 5),
               light("Point C", 2, (5, 1.2, -2), rotation_x(0), (0.4, 1.0, 0.4), 2, 5),
               cube("Floor", (0, -0.1, 0), (24, 0.2, 16), "Floor")]
    materials = ["Clay", "Teal", "Plum"]
    for row in range(25):
        for column in range(40):
            index = row * 40 + column
            objects.append(cube("Cube %d" % index, (-11.7 + column * 0.6, 0.2, -7.2 + row * 0.6), (0.4, 0.4, 0.4),
                                materials[index % 3]))
    base["objects"][1]["children"] = objects
    base["description"] = "A lit 1,000-cube scene for measuring a headless run (not a scene test)."
    base["test"] = {"frames": 600, "screen": ""}
    os.makedirs(sys.argv[1], exist_ok=True)
    with open(os.path.join(sys.argv[1], "Scene.json"), "w") as f:
        json.dump(base, f, indent=1)


if __name__ == "__main__":
    main()
