#!/usr/bin/env python3
# Writes the lit tree scenes and the two lit levels beside this file: TerrainTreesLitForward and
# TerrainTreesLitPrePass (a flat terrain with a mesh tree, far billboards and grass under a shadowing sun, a point
# light and fog), LevelDayForward and LevelDayPrePass (a village of boxes and trees on a terrain that casts, under a
# shadowing sun, a shadowed point and spot light and fog) and LevelNightForward and LevelNightDeferred (the village
# at night, lit by its shadowed point and spot lights alone). Each is a Scene.json with its regions, computed from
# the geometry and the lit passes' formulas, and the files its assets read. Run it after changing them.
import math
import os

import MakeShadowScenes as shadows  # the lights, boxes, hulls and the scenes' writer
import MakeTerrainScenes as terrains  # the PNG writer and the tree meshes

SIZE = 256
CAMERA = (0.0, 12.0, 0.0)  # looking along +z, PITCH degrees down
PITCH = 25.0
TAN = math.tan(math.radians(30))
SIN, COS = math.sin(math.radians(PITCH)), math.cos(math.radians(PITCH))
ALBEDO = 0.6  # the ground's grey
SIDE = 129  # terrain samples a side, 1 apart: 128 x 128 units
ORIGIN = (-64.0, -8.0)  # the terrain's corner (x, z)
PATCHES = 32  # detail patches a side, 4 units each
PATCH_SAMPLES = 8
BARK, LEAVES, BLADE = (180, 120, 70), (90, 200, 100), (120, 220, 90)
TREE_TRUNK = ((0, 1.5, 0), (0.3, 1.5, 0.3))  # centre and half size: 3 high
TREE_CROWN = ((0, 4, 0), (1.5, 1, 1.5))  # from 3 to 5 high, 3 wide
FOG = ((0.55, 0.6, 0.7), 28.0, 100.0)  # linear fog's colour, start and end along the view


def view(p):
    """The camera's right, up and forward coordinates of the world point."""
    d = [p[i] - CAMERA[i] for i in range(3)]
    return d[0], d[1] * COS + d[2] * SIN, -d[1] * SIN + d[2] * COS


def depth(p):
    return view(p)[2]


def to_pixel(p):
    x, y, z = view(p)
    return ((x / (z * TAN) + 1) * SIZE / 2, (1 - y / (z * TAN)) * SIZE / 2)


def screen_hull(points):
    return shadows.hull([to_pixel(p) for p in points])


def corners(centre, half):
    return [(centre[0] + sx * half[0], centre[1] + sy * half[1], centre[2] + sz * half[2])
            for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]


def face(centre, half, axis, sign):
    """The four corners of the box's face on that axis and side."""
    return [p for p in corners(centre, half) if (p[axis] - centre[axis]) * sign > 0]


def shrink(points, centre, by):
    """The face's corners moved `by` towards its centre along each of its axes (keeps a region off the edges)."""
    return [tuple(c + (p - c) * (1 - by) for p, c in zip(point, centre)) for point in points]


def ground_disc(foot, radius):
    return shadows.hull([to_pixel((foot[0] + radius * math.cos(math.radians(a)), 0.0,
                                   foot[1] + radius * math.sin(math.radians(a)))) for a in range(0, 360, 15)])


def along_light(points, towards):
    return [(p[0] - p[1] * towards[0] / towards[1], 0.0, p[2] - p[1] * towards[2] / towards[1]) for p in points]


def from_light(points, light):
    out = []
    for p in points:
        k = light[1] / (light[1] - p[1])
        out.append((light[0] + (p[0] - light[0]) * k, 0.0, light[2] + (p[2] - light[2]) * k))
    return out


def fogged(colour, p, fog):
    if fog is None:
        return colour
    tint, start, end = fog
    kept = min(1.0, max(0.0, (end - depth(p)) / (end - start)))
    return [t * (1 - kept) + c * kept for t, c in zip(tint, colour)]


def lambert(albedo, ambient, lights, normal):
    """The albedo lit by the ambient and each (colour, intensity, towards) light that reaches it unshadowed."""
    out = []
    for i, a in enumerate(albedo):
        light = ambient
        for tint, intensity, towards in lights:
            light += tint[i] * intensity * max(0.0, sum(n * t for n, t in zip(normal, towards)))
        out.append(a * light)
    return out


def byte(c):
    return [shadows.byte(v) for v in c]


def tree_box_parts(foot, scale=1.0):
    """The world trunk and crown boxes (centre, half size) of a tree standing at foot (x, z)."""
    return [((foot[0] + c[0] * scale, c[1] * scale, foot[1] + c[2] * scale), tuple(h * scale for h in half))
            for c, half in (TREE_TRUNK, TREE_CROWN)]


def terrain_assets(trees, grass_patches, casts):
    side = (SIDE - 1)
    grass = {"prototypeTexture": {"ref": "Blade"}, "minWidth": 0.5, "maxWidth": 0.7, "minHeight": 0.5,
             "maxHeight": 0.7, "noiseSpread": 0.2, "bendFactor": 0,
             "healthyColor": shadows.colour(1, 1, 1), "dryColor": shadows.colour(1, 1, 1),
             "lightmapFactor": 1, "renderMode": 2, "usePrototypeMesh": 0}
    patches = []
    for pz in range(PATCHES):
        for px in range(PATCHES):
            on = (px, pz) in grass_patches
            patches.append({"layerIndices": [0] if on else [],
                            "numberOfObjects": [12] * (PATCH_SAMPLES * PATCH_SAMPLES) if on else []})
    instances = [{"position": {"x": (x - ORIGIN[0]) / side, "y": 0.0, "z": (z - ORIGIN[1]) / side},
                  "widthScale": 1, "heightScale": 1, "rotation": 0, "color": {"rgba": 4294967295},
                  "lightmapColor": {"rgba": 4294967295}, "index": 0} for x, z in trees]
    details = {"m_Patches": patches, "m_DetailPrototypes": [grass], "m_PatchCount": PATCHES,
               "m_PatchSamples": PATCH_SAMPLES, "WavingGrassTint": shadows.colour(1, 1, 1),
               "m_WavingGrassAmount": 0, "m_TreeInstances": instances,
               "m_TreePrototypes": [{"prefab": {"ref": "Tree"}, "bendFactor": 0}]}
    bark = {"class": "Material", "name": "Bark", "fields": {
        "m_Name": "Bark", "m_Shader": {"ref": "Tree Soft Occlusion Shader", "file": "vexil default resources"},
        "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"},
                                             "second": {"m_Texture": {"ref": "Tree Texels"}}}],
                              "m_Colors": [{"first": {"name": "_Color"}, "second": shadows.colour(1, 1, 1)}]}}}
    texels = {"class": "Texture2D", "name": "Tree Texels",
              "fields": {"m_Name": "Tree Texels", "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1},
                         "image": {"fromFile": "TreeTexels.png"}}}
    data = {"class": "TerrainData", "name": "Terrain Data",
            "fields": {"m_Name": "Terrain Data", "heightsFile": "Heights.raw",
                       "m_Heightmap": {"m_Scale": {"x": 1, "y": 10, "z": 1}, "m_Thickness": 1},
                       "m_SplatDatabase": {"m_Splats": [{"texture": {"ref": "Floor"}, "tileSize": {"x": 8, "y": 8},
                                                         "tileOffset": {"x": 0, "y": 0}}],
                                           "m_AlphaTextures": [{"ref": "Control"}], "m_AlphamapResolution": 64,
                                           "m_BaseMapResolution": 256, "m_MaterialRequiresMetallic": False,
                                           "m_MaterialRequiresSmoothness": False},
                       "m_DetailDatabase": details}}
    assets = [terrains.texture("Floor", "Floor.png"), terrains.texture("Control", "Control.png"),
              terrains.texture("Blade", "Blade.png"), texels, bark,
              terrains.tree_mesh("Tree Mesh", TREE_TRUNK, TREE_CROWN)]
    assets += terrains.tree_prefab("Tree", "Tree Mesh", "Bark") + [data]
    terrain = {"gameObject": "Terrain", "transform": {"m_LocalPosition": shadows.vector(ORIGIN[0], 0, ORIGIN[1])},
               "components": [{"class": "Terrain", "fields": {
                   "m_TerrainData": {"ref": "Terrain Data", "file": "sharedassets0.assets"}, "m_MaterialType": 1,
                   "m_CastShadows": casts, "m_HeightmapPixelError": 5, "m_SplatMapDistance": 1000,
                   "m_TreeDistance": 500, "m_TreeBillboardDistance": 30, "m_TreeCrossFadeLength": 5,
                   "m_TreeMaximumFullLODCount": 50, "m_DetailObjectDistance": 40, "m_DetailObjectDensity": 1,
                   "m_DrawTreesAndFoliage": True}}]}
    return assets, terrain


def grass_patches(x0, x1, z0, z1):
    """The detail patches covering the rectangle (each 4 units; its edges on patch edges)."""
    size = (SIDE - 1) / PATCHES
    return {(px, pz) for px in range(int((x0 - ORIGIN[0]) / size), int((x1 - ORIGIN[0]) / size))
            for pz in range(int((z0 - ORIGIN[1]) / size), int((z1 - ORIGIN[1]) / size))}


FILES = {'Heights.raw': bytes(2 * SIDE * SIDE), 'Floor.png': terrains.flat_png((153, 153, 153)),
         'Control.png': terrains.png(4, 4, [(255, 0, 0, 0)] * 16), 'Blade.png': terrains.flat_png(BLADE),
         'TreeTexels.png': terrains.png(2, 1, [BARK + (255,), LEAVES + (255,)])}


def quality(shadow_distance):
    return {"QualitySettings": {"m_CurrentQuality": 0, "m_QualitySettings": [{
        "name": "Scene", "pixelLightCount": 4, "shadows": 1, "shadowResolution": 3, "shadowProjection": 1,
        "shadowCascades": 1, "shadowDistance": shadow_distance, "blendWeights": 4, "textureQuality": 0,
        "anisotropicTextures": 0, "antiAliasing": 0, "softParticles": 0, "softVegetation": 1,
        "realtimeReflectionProbes": 0, "billboardsFaceCameraPosition": 1, "vSyncCount": 0, "lodBias": 1,
        "particleRaycastBudget": 4}]}}


def render_settings(ambient, fog):
    fields = {"m_Fog": fog is not None, "m_FogMode": 1, "m_FogColor": shadows.colour(0.5, 0.5, 0.5),
              "m_FogDensity": 0.01, "m_LinearFogStart": 0, "m_LinearFogEnd": 300, "m_AmbientMode": 3,
              "m_AmbientSkyColor": shadows.colour(ambient, ambient, ambient),
              "m_AmbientEquatorColor": shadows.colour(ambient, ambient, ambient),
              "m_AmbientGroundColor": shadows.colour(ambient, ambient, ambient), "m_AmbientIntensity": 1}
    if fog is not None:
        fields.update({"m_FogColor": shadows.colour(*fog[0]), "m_LinearFogStart": fog[1], "m_LinearFogEnd": fog[2]})
    return {"class": "RenderSettings", "name": "RenderSettings", "fields": fields}


def camera(path, clear):
    return shadows.game_object("Camera", CAMERA, [{"class": "Camera", "fields": {
        "m_ClearFlags": 2, "m_BackGroundColor": shadows.colour(*clear), "orthographic": False,
        "field of view": 60, "near clip plane": 0.5, "far clip plane": 300, "m_Depth": 0, "m_RenderingPath": path,
        "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1}}}], shadows.quaternion(PITCH, 0))


PATHS = {1: 'forward', 2: 'light pre-pass', 3: 'deferred shading'}


# The lit trees: a flat terrain (casting none) with one mesh tree near, a row of trees far enough to be billboards,
# grass before the near tree, the sun casting the near tree's shadow on the ground, a point light's pool beside it.
SUN_PITCH, SUN_YAW = 45, 60
SUN = ((1.0, 0.95, 0.85), 1.0)  # colour and intensity
SUN_TOWARDS = shadows.towards_light(SUN_PITCH, SUN_YAW)
NEAR_TREE = (-3.0, 16.0)
FAR_TREES = [(x, 62.0) for x in (-16.0, -8.0, 0.0, 8.0, 16.0)]
TREE_POINT = ((5.0, 1.2, 13.0), 3.5, (1.0, 0.7, 0.4), 1.5)  # position, range, colour, intensity
TREE_GRASS = (-8.0, 0.0, 8.0, 12.0)
TREE_AMBIENT = 0.3


def trees_scene(path):
    fog = FOG if path != 3 else None
    sun_light = (SUN[0], SUN[1], SUN_TOWARDS)
    (point, reach, tint, intensity) = TREE_POINT
    assets, terrain = terrain_assets([NEAR_TREE] + FAR_TREES, grass_patches(*TREE_GRASS), False)
    sun = shadows.light(1, SUN[0], SUN[1], 1)
    lamp = shadows.light(2, tint, intensity, 0, reach)
    objects = [camera(path, FOG[0]),
               shadows.game_object("Sun", (0, 20, 0), sun, shadows.quaternion(SUN_PITCH, SUN_YAW)),
               shadows.game_object("Point", point, lamp), terrain]
    ground = [ALBEDO] * 3
    leaves = [c / 255 for c in LEAVES]
    lit_ground = lambert(ground, TREE_AMBIENT, [sun_light], (0, 1, 0))
    dark_ground = lambert(ground, TREE_AMBIENT, [], (0, 1, 0))
    trunk, crown = tree_box_parts(NEAR_TREE)
    tree_outline = screen_hull(corners(*trunk) + corners(*crown))
    shadow = screen_hull(along_light(corners(*crown), SUN_TOWARDS))
    trunk_shadow = screen_hull(along_light(corners(*trunk), SUN_TOWARDS))
    foot = (point[0], point[2])
    ground_reach = math.sqrt(reach * reach - point[1] * point[1])
    pool = ground_disc(foot, ground_reach + 0.3)
    x0, x1, z0, z1 = TREE_GRASS
    grass_area = screen_hull([(x0 - 0.5, 0, z0 - 0.5), (x1 + 0.5, 0, z0 - 0.5), (x0 - 0.5, 1.0, z1 + 0.5),
                              (x1 + 0.5, 1.0, z1 + 0.5), (x0 - 0.5, 0, z1 + 0.5), (x1 + 0.5, 0, z1 + 0.5)])
    far_outlines = []
    for far in FAR_TREES:
        parts = tree_box_parts(far)
        far_outlines.append(screen_hull(corners(*parts[0]) + corners(*parts[1]) +
                                        [(far[0] - 2, 0, far[1]), (far[0] + 2, 0, far[1]),
                                         (far[0] - 2, 5.5, far[1]), (far[0] + 2, 5.5, far[1])]))
    top = face(crown[0], crown[1], 1, 1)
    front = face(crown[0], crown[1], 2, -1)
    crown_top = fogged(lambert(leaves, TREE_AMBIENT, [sun_light], (0, 1, 0)), crown[0], fog)
    crown_front = fogged(lambert(leaves, TREE_AMBIENT, [sun_light], (0, 0, -1)), crown[0], fog)
    far_trunk, far_crown = tree_box_parts(FAR_TREES[2])
    # The billboard stands at the tree's foot across the view (the imposter camera's right and up): one depth.
    far_crown_colour = fogged(lambert(leaves, TREE_AMBIENT, [sun_light], (0, 0, -1)), (FAR_TREES[2][0], 0, FAR_TREES[2][1]), fog)
    # A blade's root vertices are 160 grey, its tips white: sunlit grass runs between those two shares of the tip.
    tip = lambert([c / 255 for c in BLADE], TREE_AMBIENT, [sun_light], (0, 1, 0))
    grass_mid = [c * (1 + 160 / 255) / 2 for c in tip]
    grass_spread = int(math.ceil(max(c * (1 - 160 / 255) / 2 for c in tip) * 255)) + 2
    regions = [
        {"name": "sunlit grass", "inside": screen_hull([(x0 + 1, 0.3, z0 + 0.5), (x1 - 1, 0.3, z0 + 0.5),
                                                        (x1 - 1, 0.3, z1 - 1), (x0 + 1, 0.3, z1 - 1)]),
         "margin": 3, "colour": byte(grass_mid), "tolerance": grass_spread},
        {"name": "near crown's top, sunlit", "inside": screen_hull(shrink(top, crown[0], 0.1)),
         "colour": byte(crown_top), "tolerance": 2},
        {"name": "near crown's face to the camera, sunlit", "inside": screen_hull(shrink(front, crown[0], 0.1)),
         "colour": byte(crown_front), "tolerance": 2},
        {"name": "near tree's shadow on the ground", "inside": shadow, "outside": [tree_outline],
         "margin": 3, "colour": byte(fogged(dark_ground, (0, 0, 18), fog)), "tolerance": 2},
        {"name": "sunlit ground beyond the point light, before the fog",
         "inside": screen_hull([(-12, 0, 8), (12, 0, 8), (12, 0, 22), (-12, 0, 22)]),
         "outside": [shadow, trunk_shadow, tree_outline, pool, grass_area], "margin": 3, "colour": byte(lit_ground),
         "tolerance": 2},
        {"name": "ground under the point light", "inside": ground_disc(foot, 1.2), "differs": byte(lit_ground),
         "tolerance": 6},
        {"name": "far tree's crown, a billboard in the fog", "inside": screen_hull(
            shrink(face(far_crown[0], far_crown[1], 2, -1), far_crown[0], 0.3)),
         "colour": byte(far_crown_colour), "tolerance": 2},
    ]
    fog_text = ('linear fog (%g, %g, %g) from %g to %g along the view (the near tree, its shadow, the grass and the pool '
                'lie before it)' % (FOG[0] + (FOG[1], FOG[2]))) if fog else (
        'the render settings\' linear fog, which the deferred shading path does not draw')
    description = (
        'A flat terrain (128 x 128, legacy diffuse, one %g grey splat, casting no shadow) seen from (0, 12, 0) looking '
        'along +z %g degrees down (field of view 60, 256 x 256) in the %s path (rendering path %d), flat ambient %g, '
        'the clear the fog\'s colour. One tree prototype (a trunk 0.6 x 3 x 0.6 of bark (%d, %d, %d) under a crown 3 x 2 '
        'x 3 of leaves (%d, %d, %d), on the tree soft-occlusion shader): a mesh tree at (%g, %g) and five trees at z = 62 '
        'past the billboard distance (30), drawn as billboards of the imposter (rendered in frame 1, so every frame is '
        'drawn); grass (a flat (%d, %d, %d) blade, white tints, no wave) in x %g..%g, z %g..%g. A directional light '
        '(%g, %g, %g) turned (%d, %d, 0) (towards the light (%.4f, %.4f, %.4f)) casts hard shadows; a point light (%g, '
        '%g, %g) of intensity %g and range %g at (%g, %g, %g), unshadowed; %s. The regions: the near crown\'s top %s '
        'and its face to the camera %s (leaves x (%g + sun x n.t)), the crown\'s shadow on the ground (its corners '
        'moved along the light, the tree cut out) the ambient alone %s, the sunlit ground around %s, the ground under '
        'the point light brighter than that, the sunlit grass between its blades\' 160-grey roots and white tips %s '
        'within %d, and the middle far tree\'s crown, a billboard lit as the mesh tree\'s side facing the camera and '
        'fogged at its depth %.2f (keeping %.4f): %s. Within 2 elsewhere.' % (
            ALBEDO, PITCH, PATHS[path], path, TREE_AMBIENT, *BARK, *LEAVES, NEAR_TREE[0], NEAR_TREE[1], *BLADE, x0, x1,
            z0, z1, *SUN[0], SUN_PITCH, SUN_YAW, *SUN_TOWARDS, *tint, intensity, reach, *point, fog_text,
            shadows.rgb(crown_top), shadows.rgb(crown_front), TREE_AMBIENT, shadows.rgb(fogged(dark_ground, (0, 0, 18), fog)),
            shadows.rgb(lit_ground), shadows.rgb(grass_mid), grass_spread, depth((FAR_TREES[2][0], 0, FAR_TREES[2][1])),
            (FOG[2] - depth((FAR_TREES[2][0], 0, FAR_TREES[2][1]))) / (FOG[2] - FOG[1]), shadows.rgb(far_crown_colour)))
    content = {
        "description": description,
        "test": {"frames": 3, "screen": "%dx%d" % (SIZE, SIZE), "tolerance": 2, "unseenFrames": "drawn",
                 "regions": regions},
        "managers": quality(40),
        "objects": [render_settings(TREE_AMBIENT, fog), {"gameObject": "Scene", "children": objects}],
        "assets": assets,
    }
    return content


def write(folder, content):
    # The shadow scenes' writer (its layout of the regions, one a line) writes only when run as its own script, so
    # that importing it for its pieces writes nothing: it is told it is for this call.
    shadows.write.__globals__['__name__'] = '__main__'
    try:
        shadows.write(folder, content)
    finally:
        shadows.write.__globals__['__name__'] = 'MakeShadowScenes'
    for name, data in FILES.items():
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), folder, name), 'wb') as out:
            out.write(data)



# The levels: a village of boxes (the shared lit test shader) and trees on a terrain that casts, as a level's
# terrain does; by day the sun with shadows, a shadowed lamp (a point light) and a shadowed spot light, in fog; by
# night the lamp and the spot light alone.
LEVEL_AMBIENT = {'day': 0.3, 'night': 0.08}
LAMP = ((-5.0, 2.5, 15.0), 6.0, (1.0, 0.75, 0.45), 2.0)  # position, range, colour, intensity
SPOT = ((5.5, 3.0, 12.0), 6.0, (0.6, 0.8, 1.0), 2.0, 120)  # position (pointing down), range, colour, intensity, angle
CLAY, TEAL, STONE = (0.8, 0.52, 0.3), (0.2, 0.6, 0.6), (0.7, 0.7, 0.75)
LEVEL_BOXES = [("House", (1.0, 1.5, 24.0), (4.0, 3.0, 3.0), "Stone"),
               ("Lamp Crate", (-2.5, 0.6, 14.0), (1.2, 1.2, 1.2), "Clay"),
               ("Spot Crate", (4.2, 0.5, 12.3), (1.0, 1.0, 1.0), "Teal")]
LEVEL_MATERIALS = {"Stone": STONE, "Clay": CLAY, "Teal": TEAL}
LEVEL_TREE = (-6.0, 19.5)
LEVEL_GRASS = (-8.0, -4.0, 12.0, 16.0)  # under the lamp
SPOT_GRASS = (4.0, 8.0, 12.0, 16.0)  # at the spot light's foot


def level_scene(time, path):
    day = time == 'day'
    fog = FOG if day and path != 3 else None
    ambient = LEVEL_AMBIENT[time]
    (lamp, lamp_reach, lamp_tint, lamp_intensity) = LAMP
    (spot, spot_reach, spot_tint, spot_intensity, spot_angle) = SPOT
    sun_light = (SUN[0], SUN[1], SUN_TOWARDS)
    suns = [sun_light] if day else []
    assets, terrain = terrain_assets([LEVEL_TREE] + FAR_TREES, grass_patches(*LEVEL_GRASS) | grass_patches(*SPOT_GRASS), True)
    assets.append({"class": "Shader", "name": "Lit Shader",
                   "fields": {"m_Name": "Vexil Tests/Lit", "m_Script": {"fromFile": "Lit.shader"}}})
    for name, albedo in LEVEL_MATERIALS.items():
        assets.append({"class": "Material", "name": name, "fields": {
            "m_Name": name, "m_Shader": {"ref": "Lit Shader", "file": "sharedassets0.assets"},
            "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": shadows.colour(*albedo)}]}}})
    clear = FOG[0] if day else (0.02, 0.03, 0.08)
    objects = [camera(path, clear)]
    if day:
        objects.append(shadows.game_object("Sun", (0, 20, 0), shadows.light(1, SUN[0], SUN[1], 1),
                                           shadows.quaternion(SUN_PITCH, SUN_YAW)))
    objects += [shadows.game_object("Lamp", lamp, shadows.light(2, lamp_tint, lamp_intensity, 1, lamp_reach)),
                shadows.game_object("Spot", spot, shadows.light(0, spot_tint, spot_intensity, 1, spot_reach,
                                                                spot_angle), shadows.quaternion(90, 0)),
                terrain]
    outlines, sun_shadows = {}, {}
    for name, centre, size, material in LEVEL_BOXES:
        objects.append(shadows.game_object(name, centre, shadows.box(material), None, size))
        half = tuple(c / 2 for c in size)
        outlines[name] = screen_hull(corners(centre, half))
        sun_shadows[name] = screen_hull(along_light(corners(centre, half), SUN_TOWARDS))
    boxes = {name: (centre, tuple(c / 2 for c in size), LEVEL_MATERIALS[material])
             for name, centre, size, material in LEVEL_BOXES}
    ground = [ALBEDO] * 3
    bare = lambert(ground, ambient, suns, (0, 1, 0))  # the ground in neither local light
    trunk, crown = tree_box_parts(LEVEL_TREE)
    tree_outline = screen_hull(corners(*trunk) + corners(*crown))
    leaves = [c / 255 for c in LEAVES]
    everything = list(outlines.values()) + [tree_outline]
    if day:
        everything += list(sun_shadows.values()) + [screen_hull(along_light(corners(*crown), SUN_TOWARDS)),
                                                    screen_hull(along_light(corners(*trunk), SUN_TOWARDS))]
    for gx0, gx1, gz0, gz1 in (LEVEL_GRASS, SPOT_GRASS):
        everything.append(screen_hull([(gx0 - 0.5, 0, gz0 - 0.5), (gx1 + 0.5, 0, gz0 - 0.5), (gx0 - 0.5, 1.0, gz1 + 0.5),
                                       (gx1 + 0.5, 1.0, gz1 + 0.5), (gx0 - 0.5, 0, gz1 + 0.5),
                                       (gx1 + 0.5, 0, gz1 + 0.5)]))
    regions = []

    def top_of(name):
        centre, half, _ = boxes[name]
        return screen_hull(shrink(face(centre, half, 1, 1), centre, 0.25))

    # The lamp: its pool, the crate's top it reaches, the crate's shadow from it, the crown's side facing it.
    lamp_foot = (lamp[0], lamp[2])
    blade = [c / 255 for c in BLADE]
    grass_tip = lambert(blade, ambient, suns, (0, 1, 0))  # a blade's tip without the local lights
    x0, x1, z0, z1 = LEVEL_GRASS
    # Grass under a local light, brighter in every channel than its tips without it: at night only, where the
    # light is most of what the blades get (by day the warm lamp adds next to nothing to their blue).
    if not day:
        regions.append({"name": "grass under the lamp", "inside": screen_hull(
            [(x0 + 1.5, 0.3, z0 + 1.5), (x1 - 0.8, 0.3, z0 + 1.5), (x1 - 0.8, 0.3, z1 - 1.2),
             (x0 + 1.5, 0.3, z1 - 1.2)]), "margin": 3, "brighter": byte(grass_tip), "tolerance": 2})
    regions.append({"name": "ground under the lamp", "inside": ground_disc((lamp[0] + 1.6, lamp[2] + 2.2), 1.2),
                    "outside": everything,
                    "brighter": byte(fogged(bare, (lamp[0], 0, lamp[2]), fog)), "tolerance": 2})
    centre, half, albedo = boxes["Lamp Crate"]
    regions.append({"name": "lamp crate's top, lit by the lamp", "inside": top_of("Lamp Crate"),
                    "brighter": byte(lambert(albedo, ambient, suns, (0, 1, 0))), "tolerance": 2})
    lamp_shadow = screen_hull(from_light(corners(centre, half), lamp))
    regions.append({"name": "lamp crate's shadow from the lamp", "inside": lamp_shadow,
                    "outside": everything, "margin": 3, "colour": byte(bare), "tolerance": 2})
    front = screen_hull(shrink(face(crown[0], crown[1], 2, -1), crown[0], 0.3))
    regions.append({"name": "tree crown's side facing the lamp", "inside": front,
                    "brighter": byte(fogged(lambert(leaves, ambient, suns, (0, 0, -1)), crown[0], fog)),
                    "tolerance": 2})
    # The spot light: its pool, the crate's top under it, the crate's shadow from it.
    spot_foot = (spot[0], spot[2])
    regions.append({"name": "ground under the spot light", "inside": ground_disc((spot[0], spot[2] - 1.5), 1.0),
                    "outside": everything, "brighter": byte(bare), "tolerance": 2})
    centre, half, albedo = boxes["Spot Crate"]
    x0, x1, z0, z1 = SPOT_GRASS
    if not day:
        regions.append({"name": "grass under the spot light", "inside": screen_hull(
            [(x0 + 1.2, 0.3, z0 + 1.0), (x0 + 3.0, 0.3, z0 + 1.0), (x0 + 3.0, 0.3, z0 + 2.5),
             (x0 + 1.2, 0.3, z0 + 2.5)]), "margin": 3, "brighter": byte(grass_tip), "tolerance": 2})
    regions.append({"name": "spot crate's top, lit by the spot light", "inside": top_of("Spot Crate"),
                    "brighter": byte(lambert(albedo, ambient, suns, (0, 1, 0))), "tolerance": 2})
    spot_shadow = screen_hull(from_light(corners(centre, half), spot))
    regions.append({"name": "spot crate's shadow from the spot light", "inside": spot_shadow,
                    "outside": everything, "margin": 3, "colour": byte(bare), "tolerance": 2})
    # Beyond both lights' reach: the house's roof, the far billboard, and by day the house's shadow.
    centre, half, albedo = boxes["House"]
    roof = lambert(albedo, ambient, suns, (0, 1, 0))
    regions.append({"name": "house's roof", "inside": top_of("House"), "colour": byte(fogged(roof, centre, fog)),
                    "tolerance": 2})
    far_trunk, far_crown = tree_box_parts(FAR_TREES[2])
    far_foot = (FAR_TREES[2][0], 0, FAR_TREES[2][1])
    far_colour = fogged(lambert(leaves, ambient, suns, (0, 0, -1)), far_foot, fog)
    regions.append({"name": "far tree's crown, a billboard", "inside": screen_hull(
        shrink(face(far_crown[0], far_crown[1], 2, -1), far_crown[0], 0.3)), "colour": byte(far_colour),
        "tolerance": 2})
    if day:
        house_shadow = sun_shadows["House"]
        regions.append({"name": "house's shadow from the sun", "inside": house_shadow,
                        "outside": [outlines["House"]], "margin": 3,
                        "colour": byte(fogged(lambert(ground, ambient, [], (0, 1, 0)), centre, fog)), "tolerance": 2})
        regions.append({"name": "crown's top in the sun", "inside": screen_hull(shrink(face(crown[0], crown[1], 1, 1),
                                                                                    crown[0], 0.15)),
                        "colour": byte(fogged(lambert(leaves, ambient, suns, (0, 1, 0)), crown[0], fog)),
                        "tolerance": 2})
    lights_text = ('by day: the directional light of the lit trees scenes (%g, %g, %g) turned (%d, %d, 0) with hard '
                   'shadows, ' % (*SUN[0], SUN_PITCH, SUN_YAW) if day else 'at night, no sun: ')
    fog_text = ('linear fog (%g, %g, %g) from %g to %g along the view' % (FOG[0] + (FOG[1], FOG[2])) if fog else
                'no fog' if not day else 'the render settings\' linear fog, which the deferred shading path does not draw')
    description = (
        'A level: a flat terrain (128 x 128, legacy diffuse, one %g grey splat) that casts shadows as a level\'s terrain '
        'does, seen from (0, 12, 0) looking along +z %g degrees down in the %s path (rendering path %d), flat ambient '
        '%g; a stone house (4 x 3 x 3 at (1, 1.5, 24)), a clay crate (1.2 at (-2.5, 0.6, 14)) and a teal crate (1 at '
        '(4.2, 0.5, 12.3)) on the lit test shader, casting and receiving; the lit trees scenes\' tree prototype as a '
        'mesh tree at (%g, %g) and five billboards at z = 62 (every frame drawn: the imposter is rendered in the '
        'first); their grass in x %g..%g, z %g..%g (under the lamp) and x %g..%g, z %g..%g (at the spot light\'s '
        'foot). Lit %sa lamp (a point light (%g, %g, %g), intensity %g, range %g '
        'at (%g, %g, %g)) and a spot light ((%g, %g, %g), intensity %g, range %g, %d degrees, at (%g, %g, %g) pointing '
        'down), both with hard shadows, and %s. The regions hold what each light must reach: the ground under the lamp, '
        'the clay crate\'s top and the tree crown\'s side facing the lamp brighter (every channel) than without it; '
        'the ground under the spot light and the teal crate\'s top brighter than without it;%s each crate\'s shadow '
        'from its light (the corners projected from the light onto the ground, the boxes, the tree and the sun\'s '
        'shadows cut out) the ground without that light, %s; the house\'s roof %s and the middle billboard\'s crown '
        '%s, beyond both lights%s. Within 2.' % (
            ALBEDO, PITCH, PATHS[path], path, ambient, LEVEL_TREE[0], LEVEL_TREE[1], *LEVEL_GRASS, *SPOT_GRASS, lights_text,
            *lamp_tint, lamp_intensity, lamp_reach, *lamp, *spot_tint, spot_intensity, spot_reach, spot_angle, *spot,
            fog_text, ' at night the grass under each light brighter than its blades\' tips without it, %s;' % shadows.rgb(
                grass_tip) if not day else '', shadows.rgb(bare), shadows.rgb(fogged(roof, centre, fog)), shadows.rgb(far_colour),
            ('; the house\'s shadow from the sun the ambient alone %s, and the crown\'s top in the sun %s' % (
                shadows.rgb(fogged(lambert(ground, ambient, [], (0, 1, 0)), centre, fog)),
                shadows.rgb(fogged(lambert(leaves, ambient, suns, (0, 1, 0)), crown[0], fog)))) if day else ''))
    content = {
        "description": description,
        "test": {"frames": 3, "screen": "%dx%d" % (SIZE, SIZE), "tolerance": 2, "unseenFrames": "drawn",
                 "regions": regions},
        "shaders": ["Lit.shader"],
        "managers": quality(40),
        "objects": [render_settings(ambient, fog), {"gameObject": "Scene", "children": objects}],
        "assets": assets,
    }
    return content


if __name__ == '__main__':
    write('TerrainTreesLitForward', trees_scene(1))
    write('TerrainTreesLitPrePass', trees_scene(2))
    write('LevelDayForward', level_scene('day', 1))
    write('LevelDayPrePass', level_scene('day', 2))
    write('LevelNightForward', level_scene('night', 1))
    write('LevelNightDeferred', level_scene('night', 3))
