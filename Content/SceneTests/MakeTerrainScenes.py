#!/usr/bin/env python3
# Writes the terrain scenes beside this file: Terrain/, TerrainCracks/, TerrainStandard/, TerrainSpecular/ and
# TerrainTrees/ (and the lit and neighbouring terrains' scenes below), each a Scene.json, the height file Heights.raw (513 x 513 samples, 129 x 129 for TerrainSpecular,
# 16-bit little-endian, rows along z, from the formula below) and the PNGs its assets read (flat-coloured splat
# textures, the blend map of the four splats). Run it after changing them.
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


def height(x, z, side=SIDE):
    """The raw sample (0..32766) at grid point (x, z) of a side x side grid: rolling hills and a ridge across."""
    u, v = x / (side - 1), z / (side - 1)
    h = 0.35 + 0.18 * math.sin(u * 2 * math.pi * 1.5) * math.cos(v * 2 * math.pi * 1.2)
    h += 0.12 * math.sin((u + v) * 2 * math.pi * 3.0) + 0.25 * math.exp(-((v - 0.7) ** 2) / 0.01)
    return max(0, min(32766, int(round(h * 32766 * 0.8))))


def heights_raw(side=SIDE):
    return b''.join(struct.pack('<H', height(x, z, side)) for z in range(side) for x in range(side))


def png(width, height_, pixels):
    """An RGBA PNG of rows top to bottom (pixels: width x height (r, g, b, a) tuples, row by row)."""
    raw = b''.join(b'\0' + bytes(c for p in pixels[y * width:(y + 1) * width] for c in p) for y in range(height_))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height_, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def flat_png(colour, alpha=255):
    return png(4, 4, [tuple(colour) + (alpha,)] * 16)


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


def scene(description, camera, clear, splats, alpha_maps, terrain_fields, ambient, test, details=None, extra=(),
          splat_fields=(), lights=(), scale=SCALE):
    splat_list = [{"texture": {"ref": name}, "tileSize": {"x": 64, "y": 64}, "tileOffset": {"x": 0, "y": 0}}
                  for name, _ in splats]
    for splat, fields in zip(splat_list, splat_fields):
        splat.update(fields)
    data = {"class": "TerrainData", "name": "Terrain Data",
            "fields": {"m_Name": "Terrain Data", "heightsFile": "Heights.raw",
                       "m_Heightmap": {"m_Scale": scale, "m_Thickness": 1},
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
                 "components": [{"class": "Terrain", "fields": fields}]}] + list(lights)}],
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
    write_standard(raw)
    write_trees(raw, splat_files)


# The standard material's splats: (metallic, smoothness) of each, the smoothness kept in the texture's alpha.
STANDARD_SPLATS = [(0.0, 0.3), (0.0, 0.6), (0.5, 0.8), (0.0, 0.1)]


# A directional light from behind the camera's right, falling at 45 degrees.
SUN = {"gameObject": "Sun", "transform": {"m_LocalPosition": {"x": 512, "y": 400, "z": 512},
                                          "m_LocalRotation": {"x": 0.3535534, "y": -0.3535534, "z": 0.1464466,
                                                              "w": 0.8535534}},
       "components": [{"class": "Light", "fields": {"m_Type": 1, "m_Color": {"r": 1.0, "g": 0.95, "b": 0.9, "a": 1},
                                                    "m_Intensity": 0.8, "m_Range": 10, "m_SpotAngle": 30}}]}


def write_standard(raw):
    sun = SUN
    fields = [{"specularMetallic": {"x": 0, "y": 0, "z": 0, "w": metallic}, "smoothness": smoothness}
              for metallic, smoothness in STANDARD_SPLATS]
    standard = scene(
        "The terrain of the Terrain scene on the built-in standard material (material type 0): its four splats "
        "(metallic 0, 0, 0.5 and 0; smoothness 0.3, 0.6, 0.8 and 0.1 in their textures' alpha) blended by the same "
        "blend map, lit by the ambient (0.4) and a directional light from behind the camera's right, (1, 0.95, 0.9) at "
        "0.8, falling at 45 degrees. Patches nearer than 500 draw the standard splat pass, the far half the standard "
        "base-map shader (the blended albedo and smoothness, the metallic map), so the two halves show the same bands "
        "under the same light.",
        {"m_LocalPosition": {"x": 512, "y": 180, "z": -80}, "m_LocalRotation": rotation_x(22)},
        {"r": 0.45, "g": 0.6, "b": 0.85, "a": 1}, [(n, n + '.png') for n, _ in SPLATS], [("Control", "Control.png")],
        {"m_SplatMapDistance": 500, "m_MaterialType": 0}, 0.4, {"tolerance": 2}, splat_fields=fields,
        lights=[sun])
    files = {name + '.png': flat_png(colour, int(round(smoothness * 255)))
             for (name, colour), (_, smoothness) in zip(SPLATS, STANDARD_SPLATS)}
    write('TerrainStandard', standard, dict(files, **{'Heights.raw': raw, 'Control.png': control_png()}))

    # The legacy specular material on a coarser grid of the same hills (129 x 129 samples 8 apart).
    side, gloss = 129, [0.2, 0.9, 0.5, 0.0]
    specular = scene(
        "The hills of the Terrain scene on a coarser grid (129 x 129 samples 8 apart, the same formula) on the built-in "
        "legacy specular material (material type 2, specular colour (200, 200, 180), shininess 0.2): its four splats "
        "with gloss 0.2, 0.9, 0.5 and 0 in their textures' alpha, blended by the blend map, lit by the ambient (0.4) "
        "and a directional light (1, 0.95, 0.9) at 0.8 from beyond the hills, falling at 45 degrees towards the "
        "camera, so that the glossy splats shine on the flatter ground. Patches nearer than 500 draw the specular "
        "splat pass, the far half the specular base-map shader (the gloss in the base map's alpha).",
        {"m_LocalPosition": {"x": 512, "y": 180, "z": -80}, "m_LocalRotation": rotation_x(22)},
        {"r": 0.45, "g": 0.6, "b": 0.85, "a": 1}, [(n, n + '.png') for n, _ in SPLATS], [("Control", "Control.png")],
        {"m_SplatMapDistance": 500, "m_MaterialType": 2, "m_LegacySpecular": {"rgba": 0xffb4c8c8},
         "m_LegacyShininess": 0.2}, 0.4, {"tolerance": 2}, lights=[dict(SUN, transform={
            "m_LocalPosition": {"x": 512, "y": 400, "z": 512}, "m_LocalRotation": rotation_x(135)})],
        scale={"x": 8, "y": 100, "z": 8})
    files = {name + '.png': flat_png(colour, int(round(g * 255))) for (name, colour), g in zip(SPLATS, gloss)}
    write('TerrainSpecular', specular, dict(files, **{'Heights.raw': heights_raw(side), 'Control.png': control_png()}))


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
        "120)) on the tree soft-occlusion shader: mesh trees nearer than 60, a 10-unit cross-fade, and billboards of the "
        "imposter beyond (rendered in frame 1). The trees, billboards and grass are lit as every lit surface, here by "
        "the ambient alone: the crowns (88, 204, 96), the trunks (160, 104, 56). Thirty frames.",
        {"m_LocalPosition": {"x": x, "y": round(ground + 20, 3), "z": z}, "m_LocalRotation": rotation_x(15)},
        {"r": 0.45, "g": 0.6, "b": 0.85, "a": 1}, [(n, n + '.png') for n, _ in SPLATS], [("Control", "Control.png")],
        {"m_SplatMapDistance": 500, "m_TreeDistance": 2000, "m_TreeBillboardDistance": 60,
         "m_TreeCrossFadeLength": 10, "m_TreeMaximumFullLODCount": 200, "m_DetailObjectDistance": 50,
         "m_DetailObjectDensity": 1, "m_DrawTreesAndFoliage": True}, 0.8, # The imposter is rendered in the first frame, which must be drawn: every frame is.
        {"tolerance": 1, "frames": 30, "unseenFrames": "drawn"},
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


# The lit terrain scenes: a flat terrain under the shadow scenes' camera, looking straight down, so that the
# floor's lit, shadowed and fogged areas are flat and the shadow scenes' geometry outlines them.
LIT_SIDE = 129  # samples a side, 0.25 apart: 32 x 32 units centred under the camera
LIT_STRENGTH = 0.6  # the directional light's shadow strength
LIT_FOG = ((0.5, 0.55, 0.65), 0.0, 20.0)  # linear fog's colour, start and end
LIT_POINT = ((2.4, 1.5, 1.6), 2.5, (1.0, 0.6, 0.3), 2.0)  # the point light's position, range, colour, intensity
LIT_PATHS = {0: 'vertex-lit', 1: 'forward', 2: 'light pre-pass', 3: 'deferred shading'}


def lit_scene(path, es2=False):
    """The terrain lit in the rendering path: the shadow scenes' directional light with shadows of strength
    LIT_STRENGTH, a point light, linear fog and the clay box of the shadow scenes floating above it, casting."""
    import MakeShadowScenes as shadows  # the camera's mapping, the boxes, lights and outlines of the shadow scenes
    albedo, ambient, sun, towards = shadows.ALBEDO, shadows.AMBIENT, shadows.sun, shadows.towards
    (fog, start, end), (point, reach, tint, intensity) = LIT_FOG, LIT_POINT
    # Every floor pixel lies EYE deep along the view. The deferred shading path draws without fog.
    kept = 1.0 if path == 3 else (end - shadows.EYE) / (end - start)
    vertex_lit = path == 0

    def seen(c):
        return [f * (1 - kept) + x * kept for f, x in zip(fog, c)]
    lit = seen([albedo * (ambient + c * towards[1]) for c in sun])
    shadowed = lit if vertex_lit else seen([albedo * (ambient + c * towards[1] * (1 - LIT_STRENGTH)) for c in sun])
    half = (LIT_SIDE - 1) * 0.25 / 2
    terrain = scene('', {}, {}, [("Floor", "Floor.png")], [("Control", "Control.png")],
                    {"m_SplatMapDistance": 1000, "m_CastShadows": False}, ambient, {},
                    scale={"x": 0.25, "y": 10, "z": 0.25})
    content = shadows.scene('', [], lambda points: shadows.on_floor_directional(points, towards), shadowed,
                            {"colour": lit}, path=path, tolerance=2, extra=shadows.ES2 if es2 else None)
    sun_light = shadows.light(1, sun, 1, 1)
    sun_light[0]["fields"]["m_Shadows"]["m_Strength"] = LIT_STRENGTH
    point_light = shadows.light(2, tint, intensity, 0, reach)
    caster = shadows.CASTERS[0]
    name, centre, size, turn, material = caster
    objects = [o for o in content["objects"][1]["children"] if o["gameObject"] in ("Camera", name)]
    objects += [shadows.game_object("Sun", (0, 10, 0), sun_light, shadows.quaternion(shadows.pitch, shadows.yaw)),
                shadows.game_object("Point", point, point_light),
                {"gameObject": "Terrain", "transform": {"m_LocalPosition": {"x": -half, "y": 0, "z": -half}},
                 "components": terrain["objects"][1]["children"][1]["components"]}]
    content["objects"][1]["children"] = objects
    content["objects"][0]["fields"].update({"m_Fog": True, "m_FogMode": 1, "m_FogColor": shadows.colour(*fog),
                                            "m_LinearFogStart": start, "m_LinearFogEnd": end})
    content["assets"] = [a for a in content["assets"] if a["name"] in ("Lit Shader", material)] + terrain["assets"]
    # The regions: the box's shadow (dropped where the path has none), the floor beyond the point light's reach
    # (per vertex its light runs on to the next vertices, a root patch's 2 units apart) and under the point light.
    regions = [r for r in content["test"]["regions"] if r["name"] in (name + " shadow", "lit floor")]
    footprint = regions[0]["outside"][0]
    regions[0]["outside"] = [footprint]
    regions[0]["colour"] = [shadows.byte(c) for c in shadowed]
    foot = (point[0], 0.0, point[2])
    ground_reach = math.sqrt(reach * reach - point[1] * point[1])
    beyond = shadows.octagon(foot, (ground_reach + (2 * math.sqrt(2) if vertex_lit else 0)) / math.cos(math.radians(22.5)) + 0.25)
    regions[1]["outside"] = [regions[0]["inside"], footprint, beyond]
    regions[1]["name"] = "lit floor beyond the point light"
    regions.append({"name": "floor under the point light", "inside": shadows.octagon(foot, 1.0),
                    "differs": regions[1]["colour"], "tolerance": 2})
    for region in regions:
        region["tolerance"] = 2
    content["test"]["regions"] = regions
    fog_text = ('linear fog of colour (%g, %g, %g) from %g to %g along the view, so that every floor pixel, %g deep, '
                'keeps %g of its colour' % (fog + (start, end, shadows.EYE, kept)))
    if path == 3:
        fog_text = ('linear fog in the render settings, which the deferred shading path does not draw (it has no fog '
                    'stage, and draws its leftovers with the fog off)')
    content["description"] = (
        (shadows.ES2_TEXT.lstrip() if es2 else '') + shadows.CAMERA_TEXT.replace('above a floor (albedo', 'above a flat terrain (legacy diffuse, one flat splat of')
        .replace('and two boxes floating above it that cast: a clay cube 1.2 at (-1.5, 1.4, -1.8) and a teal box '
                 '(0.8, 0.8, 1.6) at (1, 1, -1.4) turned 30 degrees about y.',
                 'and a clay cube 1.2 at (-1.5, 1.4, -1.8) floating above it that casts; the terrain casts none.') +
        'In the %s path (rendering path %d): the directional light of ShadowsDirectional (towards the light (%.4f, '
        '%.4f, %.4f)) with hard shadows of strength %g, a point light (%g, %g, %g) of intensity %g and range %g at '
        '(%g, %g, %g), and %s. The lit terrain shows %s; %s; the point light brightens the ground within %.3f of its '
        'foot and leaves the lit colour beyond%s. Within 2.' % (
            LIT_PATHS[path], path, towards[0], towards[1], towards[2], LIT_STRENGTH, tint[0], tint[1], tint[2],
            intensity, reach, point[0], point[1], point[2], fog_text, shadows.rgb(lit),
            ('the path has no shadows, so the box\'s shadow is lit too' if vertex_lit else
             'in the box\'s shadow (its corners moved along the light, (x + %.4f y, z + %.4f y)) the directional light '
             'is cut by the strength: %s' % (-towards[0] / towards[1], -towards[2] / towards[1], shadows.rgb(shadowed))),
            ground_reach, ' (per vertex, beyond the next vertices 2 units on)' if vertex_lit else '') +
        shadows.REGIONS_TEXT.replace("each shadow's", "the shadow's").replace("boxes'", "box's"))
    return content


def write_lit():
    files = {'Heights.raw': bytes(2 * LIT_SIDE * LIT_SIDE), 'Floor.png': flat_png((153, 153, 153)),
             'Control.png': png(4, 4, [(255, 0, 0, 0)] * 16)}
    for path, folder in ((1, 'TerrainLitForward'), (2, 'TerrainLitPrePass'), (3, 'TerrainLitDeferred'),
                         (0, 'TerrainLitVertexLit')):
        write(folder, lit_scene(path), files)
    write('TerrainLitForwardES2', lit_scene(1, True), files)


# Two neighbouring terrains: one slope rising along +x across both, 129 x 129 samples 0.25 apart each, the left
# one's last column the right one's first. Each sample rises NEIGHBOUR_STEP raw units, so the slope is
# NEIGHBOUR_STEP / 32766 x NEIGHBOUR_HEIGHT / 0.25: one normal everywhere, one colour under a directional light.
NEIGHBOUR_SIDE = 129
NEIGHBOUR_STEP = 100
NEIGHBOUR_SLOPE = 0.5
NEIGHBOUR_HEIGHT = NEIGHBOUR_SLOPE * 0.25 * 32766 / NEIGHBOUR_STEP
NEIGHBOUR_ELEVATION = 15  # the light's, in degrees above the horizon, from the -x side (the slope's face)


def slope_raw(first):
    """A NEIGHBOUR_SIDE square height file of the slope, its column 0 at raw sample index `first`."""
    return b''.join(struct.pack('<H', (first + x) * NEIGHBOUR_STEP) for z in range(NEIGHBOUR_SIDE)
                    for x in range(NEIGHBOUR_SIDE))


def write_neighbours():
    import MakeShadowScenes as shadows
    albedo, ambient = shadows.ALBEDO, shadows.AMBIENT
    side = (NEIGHBOUR_SIDE - 1) * 0.25
    towards = shadows.towards_light(NEIGHBOUR_ELEVATION, 90)
    # The Sobel normal of the slope, (-slope, 1, 0) normalized; at a terrain's edge without a neighbour the taps
    # beyond it are clamped, halving the gradient: (-slope / 2, 1, 0).
    def lit(slope):
        n = (-slope / math.hypot(slope, 1), 1 / math.hypot(slope, 1))
        return albedo * (ambient + max(0.0, n[0] * towards[0] + n[1] * towards[1]))
    seamless, clamped = lit(NEIGHBOUR_SLOPE), lit(NEIGHBOUR_SLOPE / 2)
    ortho = 8  # half the view: 16 pixels a unit
    assets = [texture("Floor", "Floor.png"), texture("Control", "Control.png")]
    terrains = []
    for name, x, first in (("Left", -side, 0), ("Right", 0.0, NEIGHBOUR_SIDE - 1)):
        data = name + " Terrain Data"
        assets.append({"class": "TerrainData", "name": data, "fields": {
            "m_Name": data, "heightsFile": name + "Heights.raw",
            "m_Heightmap": {"m_Scale": {"x": 0.25, "y": NEIGHBOUR_HEIGHT, "z": 0.25}, "m_Thickness": 1},
            "m_SplatDatabase": {"m_Splats": [{"texture": {"ref": "Floor"}, "tileSize": {"x": 64, "y": 64},
                                              "tileOffset": {"x": 0, "y": 0}}],
                                "m_AlphaTextures": [{"ref": "Control"}], "m_AlphamapResolution": ALPHA,
                                "m_BaseMapResolution": 256, "m_MaterialRequiresMetallic": False,
                                "m_MaterialRequiresSmoothness": False}}})
        other = "Right" if name == "Left" else "Left"
        neighbours = {"m_Left": None, "m_Right": None, "m_Bottom": None, "m_Top": None}
        neighbours["m_Right" if name == "Left" else "m_Left"] = {"ref": "Scene/%s#Terrain" % other}
        terrains.append({"gameObject": name, "transform": {"m_LocalPosition": {"x": x, "y": 0, "z": -side / 2}},
                         "components": [
                             {"class": "Terrain", "fields": {
                                 "m_TerrainData": {"ref": data, "file": "sharedassets0.assets"}, "m_MaterialType": 1,
                                 "m_CastShadows": False, "m_HeightmapPixelError": 5, "m_SplatMapDistance": 1000}},
                             {"script": "SceneTests.TerrainNeighbours",
                              "fields": {k: v for k, v in neighbours.items() if v is not None}}]})
    seam = 128  # the seam, x = 0, is the picture's middle column
    cell = 0.25 * 256 / (2 * ortho)
    content = {
        "description": (
            "Two neighbouring terrains side by side (legacy diffuse, one flat splat of albedo %g grey), each %d x %d "
            "samples 0.25 apart (%g units a side), the left one from x = %g to 0, the right one from 0 to %g, their "
            "neighbours given by SceneTests.TerrainNeighbours. Their heights are one slope rising along +x across "
            "both (%g, %d raw units a sample), so that the seam at x = 0 is a row of shared samples. An orthographic "
            "camera of size %d looks straight down on the seam (screen up along +z: %g pixels a unit, the seam in "
            "column %d), flat ambient %g, and a low directional light (white, intensity 1, %d degrees above the "
            "horizon from -x, towards the light (%.4f, %.4f, 0)) grazes the slope. Every normal, the seam's "
            "included, is the slope's (%.4f, %.4f, 0) when each terrain reads the other's heights across the seam, "
            "so the picture is one colour, %s, everywhere. Without neighbours the seam's normals halve the gradient "
            "(their taps beyond the edge clamped): the seam's column falls to %s, back to the one colour at the next "
            "vertices of the seam's patches either side (some 30 pixels at their level of detail). The "
            "regions hold the seam's columns and the terrains beside them to the one colour, within 2." % (
                albedo, NEIGHBOUR_SIDE, NEIGHBOUR_SIDE, side, -side, side, NEIGHBOUR_SLOPE, NEIGHBOUR_STEP, ortho,
                256 / (2 * ortho), seam, ambient, NEIGHBOUR_ELEVATION, towards[0], towards[1],
                -NEIGHBOUR_SLOPE / math.hypot(NEIGHBOUR_SLOPE, 1), 1 / math.hypot(NEIGHBOUR_SLOPE, 1),
                shadows.rgb([seamless] * 3), shadows.rgb([clamped] * 3))),
        "test": {"frames": 3, "screen": "256x256", "tolerance": 2, "regions": [
            {"name": "the seam's columns", "inside": [[seam - 3 * cell, 0], [seam + 3 * cell, 0], [seam + 3 * cell, 256],
                                                    [seam - 3 * cell, 256]],
             "margin": 0, "colour": [shadows.byte(seamless)] * 3, "tolerance": 2},
            {"name": "the terrains beside the seam", "inside": [[0, 0], [256, 0], [256, 256], [0, 256]],
             "colour": [shadows.byte(seamless)] * 3, "tolerance": 2}]},
        "managers": {"TransilManager": {"m_AssemblyNames": ["VexilEngine.dll", "SceneTests.dll"]}},
        "objects": [
            render_settings(ambient),
            {"gameObject": "Scene", "children": [
                shadows.game_object("Camera", (0, 60, 0), [{"class": "Camera", "fields": {
                    "m_ClearFlags": 2, "m_BackGroundColor": shadows.colour(1, 0, 1), "orthographic": True,
                    "orthographic size": ortho, "field of view": 60, "near clip plane": 1, "far clip plane": 100,
                    "m_Depth": 0, "m_RenderingPath": 1,
                    "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1}}}], shadows.quaternion(90, 0)),
                shadows.game_object("Sun", (0, 40, 0), shadows.light(1, (1, 1, 1), 1, 0),
                                    shadows.quaternion(NEIGHBOUR_ELEVATION, 90))] + terrains}],
        "assets": assets,
    }
    write('TerrainNeighbours', content, {'LeftHeights.raw': slope_raw(0),
                                         'RightHeights.raw': slope_raw(NEIGHBOUR_SIDE - 1),
                                         'Floor.png': flat_png((153, 153, 153)),
                                         'Control.png': png(4, 4, [(255, 0, 0, 0)] * 16)})


if __name__ == '__main__':
    main()
    write_lit()
    write_neighbours()
