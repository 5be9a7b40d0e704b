#!/usr/bin/env python3
# Writes the terrain scenes beside this file: Terrain/, TerrainCracks/ and TerrainTrees/, each a Scene.json, the height file
# Heights.raw (513 x 513 samples, 16-bit little-endian, rows along z, from the formula below) and the PNGs its
# assets read (flat-coloured splat textures, the blend map of the four splats). Run it after changing them.
import json
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIDE = 513  # 16 x 2^5 + 1
SCALE = {"x": 2, "y": 100, "z": 2}  # 1024 x 1024, 100 high
ALPHA = 64


def height(x, z):
    """The raw sample (0..32766) at grid point (x, z): rolling hills and a ridge across."""
    u, v = x / (SIDE - 1), z / (SIDE - 1)
    h = 0.35 + 0.18 * math.sin(u * 2 * math.pi * 1.5) * math.cos(v * 2 * math.pi * 1.2)
    h += 0.12 * math.sin((u + v) * 2 * math.pi * 3.0) + 0.25 * math.exp(-((v - 0.7) ** 2) / 0.01)
    return max(0, min(32766, int(round(h * 32766 * 0.8))))


def heights_raw():
    return b''.join(struct.pack('<H', height(x, z)) for z in range(SIDE) for x in range(SIDE))


def png(width, height_, pixels):
    """An RGBA PNG of rows top to bottom (pixels: width x height (r, g, b, a) tuples, row by row)."""
    raw = b''.join(b'\0' + bytes(c for p in pixels[y * width:(y + 1) * width] for c in p) for y in range(height_))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height_, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def flat_png(colour):
    return png(4, 4, [tuple(colour) + (255,)] * 16)


def control_png():
    """Blend map texel (i, j) (image row j from the top is the blend map's row j): bands of the four splats."""
    pixels = []
    for j in range(ALPHA):
        for i in range(ALPHA):
            u, v = (i + 0.5) / ALPHA, (j + 0.5) / ALPHA
            t = 0.5 + 0.5 * math.sin(u * 2 * math.pi * 2.0)
            s = 0.5 + 0.5 * math.cos(v * 2 * math.pi * 1.5)
            w = [t * s, (1 - t) * s, t * (1 - s)]
            w = [int(round(x * 255)) for x in w]
            pixels.append((w[0], w[1], w[2], max(0, 255 - sum(w))))
    return png(ALPHA, ALPHA, pixels)


def render_settings(ambient):
    grey = {"r": ambient, "g": ambient, "b": ambient, "a": 1}
    return {"class": "RenderSettings", "name": "RenderSettings",
            "fields": {"m_Fog": False, "m_AmbientMode": 3, "m_AmbientSkyColor": grey, "m_AmbientEquatorColor": grey,
                       "m_AmbientGroundColor": grey, "m_AmbientIntensity": 1}}


def rotation_x(degrees):
    half = math.radians(degrees) / 2
    return {"x": math.sin(half), "y": 0.0, "z": 0.0, "w": math.cos(half)}


def texture(name, file):
    return {"class": "Texture2D", "name": name,
            "fields": {"m_Name": name, "m_TextureSettings": {"m_FilterMode": 1, "m_WrapMode": 0},
                       "image": {"fromFile": file}}}


def scene(description, camera, clear, splats, alpha_maps, terrain_fields, ambient, test, details=None, extra=()):
    splat_list = [{"texture": {"ref": name}, "tileSize": {"x": 64, "y": 64}, "tileOffset": {"x": 0, "y": 0}}
                  for name, _ in splats]
    data = {"class": "TerrainData", "name": "Terrain Data",
            "fields": {"m_Name": "Terrain Data", "heightsFile": "Heights.raw",
                       "m_Heightmap": {"m_Scale": SCALE, "m_Thickness": 1},
                       "m_SplatDatabase": {"m_Splats": splat_list,
                                           "m_AlphaTextures": [{"ref": name} for name, _ in alpha_maps],
                                           "m_AlphamapResolution": ALPHA, "m_BaseMapResolution": 256,
                                           "m_MaterialRequiresMetallic": False,
                                           "m_MaterialRequiresSmoothness": False}}}
    if details is not None:
        data["fields"]["m_DetailDatabase"] = details
    assets = [texture(name, file) for name, file in splats + alpha_maps] + list(extra) + [data]
    fields = {"m_TerrainData": {"ref": "Terrain Data", "file": "sharedassets0.assets"}, "m_MaterialType": 1,
              "m_CastShadows": False, "m_HeightmapPixelError": 5}
    fields.update(terrain_fields)
    return {
        "description": description,
        "test": dict({"frames": 5, "screen": "256x256"}, **test),
        "objects": [
            render_settings(ambient),
            {"gameObject": "Scene", "children": [
                {"gameObject": "Camera", "transform": camera,
                 "components": [{"class": "Camera", "fields": {
                     "m_ClearFlags": 2, "m_BackGroundColor": clear, "orthographic": False, "field of view": 60,
                     "near clip plane": 1, "far clip plane": 3000, "m_Depth": 0, "m_RenderingPath": 1,
                     "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1}}}]},
                {"gameObject": "Terrain", "transform": {"m_LocalPosition": {"x": 0, "y": 0, "z": 0}},
                 "components": [{"class": "Terrain", "fields": fields}]}]}],
        "assets": assets,
    }


def box(centre, extent, uv):
    """The 24 vertices, normals and uvs (one uv for all) and 12 triangles of an axis-aligned box."""
    vertices, normals, triangles = [], [], []
    for axis in range(3):
        for sign in (-1, 1):
            u, v = [(a, b) for a, b in ((1, 2), (0, 2), (0, 1))][axis]
            base = len(vertices)
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = list(centre)
                p[axis] += sign * extent[axis]
                p[u] += du * extent[u]
                p[v] += dv * extent[v]
                vertices.append(p)
                n = [0, 0, 0]
                n[axis] = sign
                normals.append(n)
            triangles += [base, base + 1, base + 2, base, base + 2, base + 3]
    return vertices, normals, [list(uv)] * len(vertices), triangles


def tree_mesh(name, trunk, crown):
    """One mesh of a trunk box (the brown texel) and a crown box (the green texel)."""
    parts = [box(trunk[0], trunk[1], (0.25, 0.5)), box(crown[0], crown[1], (0.75, 0.5))]
    vertices, normals, uvs, triangles = [], [], [], []
    for v, n, t, i in parts:
        triangles += [len(vertices) + k for k in i]
        vertices += v
        normals += n
        uvs += t
    return {"class": "Mesh", "name": name, "fields": {"m_Name": name, "vertices": vertices, "normals": normals,
                                                      "uv": uvs, "triangles": triangles}}


def tree_prefab(name, mesh, material):
    """A tree prototype's prefab: a game object asset with the mesh and one soft-occlusion material."""
    return [
        {"class": "GameObject", "name": name, "fields": {"m_Name": name, "m_IsActive": True, "m_Component": [
            {"first": 4, "second": {"ref": name + " Transform"}}, {"first": 33, "second": {"ref": name + " Filter"}},
            {"first": 23, "second": {"ref": name + " Renderer"}}]}},
        {"class": "Transform", "name": name + " Transform",
         "fields": {"m_GameObject": {"ref": name}, "m_LocalPosition": {"x": 0, "y": 0, "z": 0}}},
        {"class": "MeshFilter", "name": name + " Filter", "fields": {"m_GameObject": {"ref": name}, "m_Mesh": {"ref": mesh}}},
        {"class": "MeshRenderer", "name": name + " Renderer",
         "fields": {"m_GameObject": {"ref": name}, "m_Materials": [{"ref": material}]}}]


def sample_height(x, z):
    """The normalized height at terrain units (x, z), bilinear between the samples as the heightmap reads it."""
    gx, gz = x / SCALE["x"], z / SCALE["z"]
    x0, z0 = min(int(gx), SIDE - 2), min(int(gz), SIDE - 2)
    fx, fz = gx - x0, gz - z0
    h = [[height(x0 + i, z0 + j) for i in (0, 1)] for j in (0, 1)]
    top = h[0][0] * (1 - fx) + h[0][1] * fx
    bottom = h[1][0] * (1 - fx) + h[1][1] * fx
    return (top * (1 - fz) + bottom * fz) / 32766


TREES_CAMERA = (512, 150)  # x, z of the trees scene's camera
PATCHES = 64  # detail patches a side: 16 units each
PATCH_SAMPLES = 8


def tree_instances(count, seed):
    """Fixed-seed trees ahead of the camera: prototype 0 and 1 alternately, unit colour, scales 0.8 to 1.2."""
    rng = random.Random(seed)
    trees = []
    side = SIDE - 1
    for i in range(count):
        x = rng.uniform(312, 712)
        z = rng.uniform(TREES_CAMERA[1] + 8, 950)
        scale = rng.uniform(0.8, 1.2)
        trees.append({"position": {"x": x / (side * SCALE["x"]), "y": sample_height(x, z), "z": z / (side * SCALE["z"])},
                      "widthScale": scale, "heightScale": scale, "rotation": 0, "color": {"rgba": 4294967295},
                      "lightmapColor": {"rgba": 4294967295}, "index": i % 2})
    return trees


def detail_patches():
    """Grass (layer 0, 2 blades a sample) in the patches within 48 units of the camera, the others empty."""
    patches = []
    size = (SIDE - 1) * SCALE["x"] / PATCHES
    for pz in range(PATCHES):
        for px in range(PATCHES):
            cx, cz = (px + 0.5) * size, (pz + 0.5) * size
            near = abs(cx - TREES_CAMERA[0]) < 48 and TREES_CAMERA[1] - 8 < cz < TREES_CAMERA[1] + 48
            patches.append({"layerIndices": [0] if near else [],
                            "numberOfObjects": [2] * (PATCH_SAMPLES * PATCH_SAMPLES) if near else []})
    return patches


SPLATS = [("Grass", (70, 140, 50)), ("Sand", (200, 180, 120)), ("Rock", (120, 120, 130)), ("Soil", (100, 65, 40))]


def write(folder, content, files):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, 'Scene.json'), 'w') as out:
        json.dump(content, out, indent=1)
        out.write('\n')
    for name, data in files.items():
        with open(os.path.join(HERE, folder, name), 'wb') as out:
            out.write(data)


def main():
    raw = heights_raw()
    splat_files = {name + '.png': flat_png(colour) for name, colour in SPLATS}
    terrain = scene(
        "A 1024 x 1024 terrain, 100 high (513 x 513 samples from MakeTerrainScenes.py's formula), seen from above its "
        "near edge looking in. Four flat-coloured splats (grass (70, 140, 50), sand (200, 180, 120), rock (120, 120, "
        "130), soil (100, 65, 40)) blended in bands by one blend map; no light, so each pixel is the blended splats "
        "under the scene's ambient (0.8). Patches nearer than 500 draw the splat pass, the far half the base map "
        "(the same blend made once into a 256 x 256 texture), so the two halves show the same bands.",
        {"m_LocalPosition": {"x": 512, "y": 180, "z": -80}, "m_LocalRotation": rotation_x(22)},
        {"r": 0.45, "g": 0.6, "b": 0.85, "a": 1}, [(n, n + '.png') for n, _ in SPLATS], [("Control", "Control.png")],
        {"m_SplatMapDistance": 500}, 0.8, {"tolerance": 1})
    write('Terrain', terrain, dict(splat_files, **{'Heights.raw': raw, 'Control.png': control_png()}))
    cracks = scene(
        "The terrain of the Terrain scene in one flat colour, (40, 90, 200) (one splat, its blend map made by the "
        "asset, the ambient white), over a magenta clear, from a low camera grazing its hills: its patches meet at "
        "different levels of detail, and any crack between them would show the magenta behind. No magenta pixel "
        "lies below the terrain's silhouette in any column.",
        {"m_LocalPosition": {"x": 300, "y": 75, "z": 100}, "m_LocalRotation": rotation_x(6)},
        {"r": 1, "g": 0, "b": 1, "a": 1}, [("Blue", "Blue.png")], [],
        {"m_SplatMapDistance": 400, "m_HeightmapPixelError": 8}, 1.0,
        # Every hill's silhouette lies above row 127: the frame below it is the terrain's colour alone.
        {"tolerance": 0, "regions": [{"name": "below the silhouette", "inside": [[0, 127], [256, 127], [256, 256],
                                                                              [0, 256]], "colour": [40, 90, 200]}]})
    write('TerrainCracks', cracks, {'Heights.raw': raw, 'Blue.png': flat_png((40, 90, 200))})
    write_trees(raw, splat_files)


def write_trees(raw, splat_files):
    grass = {"prototypeTexture": {"ref": "Blade"}, "minWidth": 0.6, "maxWidth": 1.0, "minHeight": 0.6,
             "maxHeight": 1.0, "noiseSpread": 0.2, "bendFactor": 0,
             "healthyColor": {"r": 0.55, "g": 0.95, "b": 0.3, "a": 1}, "dryColor": {"r": 0.85, "g": 0.8, "b": 0.3, "a": 1},
             "lightmapFactor": 1, "renderMode": 2, "usePrototypeMesh": 0}
    details = {"m_Patches": detail_patches(), "m_DetailPrototypes": [grass], "m_PatchCount": PATCHES,
               "m_PatchSamples": PATCH_SAMPLES, "m_TreeInstances": tree_instances(2000, 107),
               "m_TreePrototypes": [{"prefab": {"ref": "Pine"}, "bendFactor": 0},
                                    {"prefab": {"ref": "Oak"}, "bendFactor": 0}]}
    bark = {"class": "Material", "name": "Bark", "fields": {
        "m_Name": "Bark", "m_Shader": {"ref": "Tree Soft Occlusion Shader", "file": "vexil default resources"},
        "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {"m_Texture": {"ref": "Tree Texels"}}}],
                              "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 1, "b": 1, "a": 1}}]}}}
    texels = {"class": "Texture2D", "name": "Tree Texels",
              "fields": {"m_Name": "Tree Texels", "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1},
                         "image": {"fromFile": "TreeTexels.png"}}}
    extra = [texture("Blade", "Blade.png"), texels, bark,
             tree_mesh("Pine Mesh", ((0, 2, 0), (0.4, 2, 0.4)), ((0, 8, 0), (1.6, 4, 1.6))),
             tree_mesh("Oak Mesh", ((0, 1.5, 0), (0.5, 1.5, 0.5)), ((0, 5, 0), (3.2, 2, 3.2)))]
    extra += tree_prefab("Pine", "Pine Mesh", "Bark") + tree_prefab("Oak", "Oak Mesh", "Bark")
    x, z = TREES_CAMERA
    ground = sample_height(x, z) * SCALE["y"]
    trees = scene(
        "The terrain of the Terrain scene from a low camera (20 above the ground at (512, 150), looking in along +z, "
        "15 degrees down) with its details and trees, no light and no wind zone: grass (a flat (150, 230, 90) blade "
        "texture in the grass mode, 2 blades a sample) in the patches within 48 units of the camera, drawn to 50; "
        "2000 trees (MakeTerrainScenes.py's seed 107) of two prototypes, a pine (a thin trunk, a tall crown) and an "
        "oak (a short trunk, a wide flat crown), boxes textured by two texels (bark (200, 130, 70), leaves (110, 255, "
        "120)) on the tree soft-occlusion shader, lit by its 0.35 floor alone: mesh trees nearer than 60, a 10-unit "
        "cross-fade, and billboards of the imposter beyond (rendered in frame 1).",
        {"m_LocalPosition": {"x": x, "y": round(ground + 20, 3), "z": z}, "m_LocalRotation": rotation_x(15)},
        {"r": 0.45, "g": 0.6, "b": 0.85, "a": 1}, [(n, n + '.png') for n, _ in SPLATS], [("Control", "Control.png")],
        {"m_SplatMapDistance": 500, "m_TreeDistance": 2000, "m_TreeBillboardDistance": 60,
         "m_TreeCrossFadeLength": 10, "m_TreeMaximumFullLODCount": 200, "m_DetailObjectDistance": 50,
         "m_DetailObjectDensity": 1, "m_DrawTreesAndFoliage": True}, 0.8, # The imposter is rendered in the first frame, which must be drawn: every frame is.
        {"tolerance": 1, "frames": 3, "unseenFrames": "drawn"},
        details, extra)
    # The default top quality level but for anisotropic filtering: forced on, the software rasterizer walks every
    # texel of a pixel's footprint on the grazing terrain (some twenty seconds a frame).
    trees["managers"] = {"QualitySettings": {"m_CurrentQuality": 0, "m_QualitySettings": [{
        "name": "Scene", "pixelLightCount": 4, "shadows": 2, "shadowResolution": 2, "shadowProjection": 1,
        "shadowCascades": 4, "shadowDistance": 150, "blendWeights": 4, "textureQuality": 0, "anisotropicTextures": 0,
        "antiAliasing": 2, "softParticles": 1, "softVegetation": 1, "realtimeReflectionProbes": 1,
        "billboardsFaceCameraPosition": 1, "vSyncCount": 1, "lodBias": 2.0, "particleRaycastBudget": 4096}]}}
    files = dict(splat_files, **{'Heights.raw': raw, 'Control.png': control_png(),
                                 'Blade.png': flat_png((150, 230, 90)),
                                 'TreeTexels.png': png(2, 1, [(200, 130, 70, 255), (110, 255, 120, 255)])})
    write('TerrainTrees', trees, files)


if __name__ == '__main__':
    main()
