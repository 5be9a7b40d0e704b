#!/usr/bin/env python3
# Writes the Scene.json of the shadow scenes (ShadowsDirectional, ShadowsSpot, ShadowsPoint, ...): a camera
# looking straight down on a flat floor that receives but casts no shadow, boxes floating above it that cast, and
# the regions of the picture the geometry decides (RegionSceneCheck.h): each box's shadow on the floor (the convex
# hull of its corners projected from the light onto the floor) is the colour of the floor without that light, the
# floor outside every shadow is lit, both away from the boxes themselves (the hull of their corners as the camera
# sees them) and checked from 2 pixels inside each outline. Run it after changing a scene here.
import json
import math
import os

SIZE = 256  # the picture, square
EYE = 8.0  # the camera's height over the floor, looking down with the screen's up along +z
FOV = 60.0
TAN = math.tan(math.radians(FOV / 2))
ALBEDO = 0.6  # the floor's
AMBIENT = 0.2


def to_pixel(p):
    depth = EYE - p[1]
    return ((p[0] / (depth * TAN) + 1) * SIZE / 2, (1 - p[2] / (depth * TAN)) * SIZE / 2)


def hull(points):
    points = sorted(set((round(x, 4), round(y, 4)) for x, y in points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in points:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(points):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return [[round(x, 2), round(y, 2)] for x, y in lower[:-1] + upper[:-1]]


def corners(center, size, yaw):
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    out = []
    for dx in (-0.5, 0.5):
        for dy in (-0.5, 0.5):
            for dz in (-0.5, 0.5):
                x, y, z = dx * size[0], dy * size[1], dz * size[2]
                out.append((center[0] + x * c + z * s, center[1] + y, center[2] - x * s + z * c))
    return out


def on_floor_directional(points, towards):
    return [(p[0] - p[1] * towards[0] / towards[1], 0.0, p[2] - p[1] * towards[2] / towards[1]) for p in points]


def on_floor_from(points, light):
    out = []
    for p in points:
        k = light[1] / (light[1] - p[1])
        out.append((light[0] + (p[0] - light[0]) * k, 0.0, light[2] + (p[2] - light[2]) * k))
    return out


def quaternion(pitch, yaw):
    # Turned by pitch about x, then by yaw about y.
    hx, hy = math.radians(pitch) / 2, math.radians(yaw) / 2
    sx, cx, sy, cy = math.sin(hx), math.cos(hx), math.sin(hy), math.cos(hy)
    return {"x": cy * sx, "y": sy * cx, "z": -sy * sx, "w": cy * cx}


def towards_light(pitch, yaw):
    a, b = math.radians(pitch), math.radians(yaw)
    return (-math.sin(b) * math.cos(a), math.sin(a), -math.cos(b) * math.cos(a))


def vector(x, y, z):
    return {"x": x, "y": y, "z": z}


def colour(r, g, b):
    return {"r": r, "g": g, "b": b, "a": 1}


def byte(value):
    return int(math.floor(min(max(value, 0.0), 1.0) * 255 + 0.5))


def game_object(name, position, components, rotation=None, scale=None):
    transform = {"m_LocalPosition": vector(*position), "m_LocalRotation": rotation or quaternion(0, 0)}
    if scale:
        transform["m_LocalScale"] = vector(*scale)
    return {"gameObject": name, "transform": transform, "components": components}


def box(material, casts=1):
    return [{"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "Cube", "file": "vexil default resources"}}},
            {"class": "MeshRenderer", "fields": {"m_CastShadows": casts, "m_ReceiveShadows": True,
                                                 "m_Materials": [{"ref": material, "file": "sharedassets0.assets"}]}}]


def light(kind, tint, intensity, shadows, reach=10, angle=30):
    return [{"class": "Light", "fields": {
        "m_Type": kind, "m_Color": colour(*tint), "m_Intensity": intensity, "m_Range": reach, "m_SpotAngle": angle,
        "m_Shadows": {"m_Type": shadows, "m_Resolution": -1, "m_Strength": 1, "m_Bias": 0.05, "m_NormalBias": 0.4}}}]


def camera(path):
    # Looking straight down from EYE over the floor's centre, on the rendering path given.
    return game_object("Camera", (0, EYE, 0), [{"class": "Camera", "fields": {
        "m_ClearFlags": 2, "m_BackGroundColor": colour(0.12, 0.12, 0.16), "orthographic": False,
        "field of view": FOV, "near clip plane": 0.3, "far clip plane": 50, "m_Depth": 0, "m_RenderingPath": path,
        "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1}}}], quaternion(90, 0))


CASTERS = [("Clay Box", (-1.5, 1.4, -1.8), (1.2, 1.2, 1.2), 0, "Clay"),
           ("Teal Box", (1.0, 1.0, -1.4), (0.8, 0.8, 1.6), 30, "Teal")]
MATERIALS = [("Floor", (ALBEDO, ALBEDO, ALBEDO)), ("Clay", (0.8, 0.52, 0.3)), ("Teal", (0.2, 0.6, 0.6))]


def scene(description, lights, project, shadow_colour, lit, path=1, shadows=2, tolerance=0, extra=None, level=None,
          floor_casts=0):
    objects = [camera(path),
        game_object("Floor", (0, -0.1, 0), box("Floor", floor_casts), scale=(12, 0.2, 12))]
    objects[1:1] = lights
    footprints, regions = [], []
    for name, center, size, yaw, material in CASTERS:
        objects.append(game_object(name, center, box(material), quaternion(0, yaw), size))
        footprints.append(hull([to_pixel(p) for p in corners(center, size, yaw)]))
    shadows_drawn = []
    for name, center, size, yaw, material in CASTERS:
        outline = hull([to_pixel(p) for p in project(corners(center, size, yaw))])
        shadows_drawn.append(outline)
        regions.append({"name": name + " shadow", "inside": outline, "outside": footprints,
                        "colour": [byte(c) for c in shadow_colour]})
    region = {"name": "lit floor", "inside": lit.get("inside", [[0, 0], [SIZE, 0], [SIZE, SIZE], [0, SIZE]]),
              "outside": shadows_drawn + footprints}
    if "colour" in lit:
        region["colour"] = [byte(c) for c in lit["colour"]]
    else:
        region["differs"] = [byte(c) for c in shadow_colour]
        region["tolerance"] = 2
    regions.append(region)
    test = {"frames": 3, "screen": "%dx%d" % (SIZE, SIZE), "tolerance": tolerance, "regions": regions}
    quality = {"QualitySettings": {"m_CurrentQuality": 0, "m_QualitySettings": [{
        "name": "Scene", "pixelLightCount": 4, "shadows": shadows, "shadowResolution": 3, "shadowProjection": 1,
        "shadowCascades": 1, "shadowDistance": 20, "lodBias": 1, "vSyncCount": 0, "particleRaycastBudget": 4}]}}
    if level:
        quality["QualitySettings"]["m_QualitySettings"][0].update(level)
    if extra:
        quality.update(extra)
    settings = {"class": "RenderSettings", "name": "RenderSettings", "fields": {
        "m_Fog": False, "m_FogMode": 1, "m_FogColor": colour(0.5, 0.5, 0.5), "m_FogDensity": 0.01,
        "m_LinearFogStart": 0, "m_LinearFogEnd": 300, "m_AmbientMode": 3, "m_AmbientSkyColor": colour(0.2, 0.2, 0.2),
        "m_AmbientEquatorColor": colour(0.2, 0.2, 0.2), "m_AmbientGroundColor": colour(0.2, 0.2, 0.2),
        "m_AmbientIntensity": 1}}
    assets = [{"class": "Shader", "name": "Lit Shader",
               "fields": {"m_Name": "Vexil Tests/Lit", "m_Script": {"fromFile": "Lit.shader"}}}]
    for name, albedo in MATERIALS:
        assets.append({"class": "Material", "name": name, "fields": {
            "m_Name": name, "m_Shader": {"ref": "Lit Shader", "file": "sharedassets0.assets"},
            "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": colour(*albedo)}]}}})
    return {"description": description, "test": test, "shaders": ["Lit.shader"], "managers": quality,
            "objects": [settings, {"gameObject": "Scene", "children": objects}], "assets": assets}


def write(folder, content):
    if __name__ != '__main__':
        return  # another generator borrowing the scene's pieces writes its own scenes only
    here = os.path.dirname(os.path.abspath(__file__))
    os.makedirs(os.path.join(here, folder), exist_ok=True)
    lines = ['{']
    keys = list(content)
    for i, key in enumerate(keys):
        end = ',' if i + 1 < len(keys) else ''
        value = content[key]
        if key in ('objects', 'assets'):
            lines.append('  "%s": [' % key)
            lines += ['    ' + json.dumps(v) + (',' if j + 1 < len(value) else '') for j, v in enumerate(value)]
            lines.append('  ]' + end)
        elif key == 'test':
            inner = dict(value)
            regions = inner.pop('regions')
            text = json.dumps(inner)[:-1] + ', "regions": [\n'
            text += ',\n'.join('    ' + json.dumps(r) for r in regions) + '\n  ]}'
            lines.append('  "test": ' + text + end)
        else:
            lines.append('  %s: %s%s' % (json.dumps(key), json.dumps(value), end))
    lines.append('}')
    with open(os.path.join(here, folder, 'Scene.json'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def rgb(values):
    return '(%s)' % ', '.join('%d' % byte(v) for v in values)


CAMERA_TEXT = ('A camera %g above a floor (albedo %g grey, receiving shadows, casting none) looking straight down '
               '(field of view %g, %d x %d: a floor point (x, z) is at pixel ((x / (%g tan 30) + 1) x 128, (1 - z / (%g '
               'tan 30)) x 128) from the top left; a point h higher divides by %g - h instead), flat ambient %g, and two '
               'boxes floating above it that cast: a clay cube 1.2 at (-1.5, 1.4, -1.8) and a teal box (0.8, 0.8, 1.6) '
               'at (1, 1, -1.4) turned 30 degrees about y. ' % (EYE, ALBEDO, FOV, SIZE, SIZE, EYE, EYE, EYE, AMBIENT))
REGIONS_TEXT = (' The regions (test.regions) hold each shadow\'s outline: the convex hull of its box\'s corners '
                'projected from the light onto the floor, in pixels by the camera\'s mapping, with the boxes\' own '
                'hulls as the camera sees them cut out, checked from 2 pixels inside every edge.')

# A directional light, pitch 50 and yaw 30: its shadows are the only ones, so the floor is flat on both sides.
pitch, yaw = 50, 30
towards = towards_light(pitch, yaw)
sun = (1.0, 0.9, 0.8)
lit = [ALBEDO * (AMBIENT + c * towards[1]) for c in sun]
dark = [ALBEDO * AMBIENT] * 3
write('ShadowsDirectional', scene(
    CAMERA_TEXT + 'A directional light of colour (1, 0.9, 0.8) turned (%d, %d, 0) (towards the light (%.4f, %.4f, '
    '%.4f)) casts hard shadows through the forward base pass, one cascade of its map: the lit floor shows %g x (%g + '
    '(1, 0.9, 0.8) x %.4f) = %s, exactly, and the floor in shadow the ambient alone, %s; a box\'s shadow is its '
    'corners moved along the light to the floor, (x + %.4f y, z + %.4f y).' % (
        pitch, yaw, towards[0], towards[1], towards[2], ALBEDO, AMBIENT, towards[1], rgb(lit), rgb(dark),
        -towards[0] / towards[1], -towards[2] / towards[1]) + REGIONS_TEXT,
    [game_object("Sun", (0, 10, 0), light(1, sun, 1, 1), quaternion(pitch, yaw))],
    lambda points: on_floor_directional(points, towards), dark, {"colour": lit}))

# The same light and boxes under close fit with the shadow distance 9: the floor lies 8 deep along the view,
# within the last fifth of the distance (7.2 to 9), so its shadows have faded (8 - 7.2) / 1.8 of the way out.
fade_distance = 9.0
faded = (EYE - (fade_distance - 0.2 * fade_distance)) / (0.2 * fade_distance)
fade_dark = [ALBEDO * (AMBIENT + c * towards[1] * faded) for c in sun]
PATH_FADE_TEXT = {1: 'through the forward base pass', 2: 'through the light pre-pass path (rendering path 2), the '
                  'built-in lighting shader reading the map into the 8-bit light buffer (within 1)',
                  3: 'through the deferred shading path (rendering path 3), the built-in lighting shader reading the '
                  'map into the 8-bit light buffer (within 1)'}


def fade_scene(path):
    content = scene(
        CAMERA_TEXT + 'The directional light of ShadowsDirectional (towards the light (%.4f, %.4f, %.4f), hard '
        'shadows, one cascade) %s, under close fit with a shadow distance of %g: shadows fade out linearly over its '
        'last fifth, from view depth %g to %g, and the floor lies %g deep, so a shadow there lets (%g - %g) / %g = '
        '%.4f of the light through: the floor in shadow shows %g x (%g + (1, 0.9, 0.8) x %.4f x %.4f) = %s, %s, and '
        'the lit floor %s as in ShadowsDirectional; a box\'s shadow is its corners moved along the light to the '
        'floor, (x + %.4f y, z + %.4f y).' % (
            towards[0], towards[1], towards[2], PATH_FADE_TEXT[path], fade_distance, 0.8 * fade_distance,
            fade_distance, EYE, EYE, 0.8 * fade_distance, 0.2 * fade_distance, faded, ALBEDO, AMBIENT, towards[1],
            faded, rgb(fade_dark), 'exactly' if path == 1 else 'within 1', rgb(lit), -towards[0] / towards[1],
            -towards[2] / towards[1]) + REGIONS_TEXT,
        [game_object("Sun", (0, 10, 0), light(1, sun, 1, 1), quaternion(pitch, yaw))],
        lambda points: on_floor_directional(points, towards), fade_dark, {"colour": lit}, path=path,
        tolerance=0 if path == 1 else 1, level={"shadowProjection": 0, "shadowDistance": fade_distance})
    if path != 1:
        for region in content["test"]["regions"]:
            region["tolerance"] = 1
    return content


write('ShadowsFade', fade_scene(1))

# The other scenes' light on the shadowed floor: a directional light straight down, casting no shadow.
fill = 0.5
fill_light = game_object("Fill", (0, 10, 0), light(1, (1, 1, 1), fill, 0), quaternion(90, 0))
dark = [ALBEDO * (AMBIENT + fill)] * 3


def octagon(center, radius):
    return hull([to_pixel((center[0] + radius * math.cos(math.radians(a)), 0.0,
                           center[2] + radius * math.sin(math.radians(a)))) for a in range(0, 360, 45)])


# A spot light pointing down with soft shadows, drawn by an additive pass: the shadowed floor is the ambient and the
# fill light, the lit floor brighter by the spot's falloff.
spot = (-1.0, 5.5, 0.5)
ES2 = {"PlayerSettings": {"targetIOSGraphics": 2}}
ES2_TEXT = (' The same scene on OpenGL ES 2 (the player settings allow no later renderer): ')


def spot_scene(es2):
    return scene(
    (ES2_TEXT + 'soft shadows are drawn hard there, one comparison of the map a pixel. ' if es2 else '') +
    CAMERA_TEXT + 'A white directional light of intensity %g straight down, casting no shadow, in the base pass, and a '
    'spot light (1, 0.9, 0.7), intensity 2, range 20, 100 degrees, at (%g, %g, %g) pointing straight down, with soft '
    'shadows (four taps of its map half a texel apart, each compared) through the forward additive pass: the floor in '
    'the spot\'s shadow shows %g x (%g + %g) = %s, exactly, and the lit floor within 4.5 of the spot\'s foot is '
    'brighter by %g x (1, 0.9, 0.7) x 2 x cos t x falloff(d^2 / 400) x the scene\'s default spot cookie (the '
    'built-in soft round falloff) where the cone projects the point. A box\'s '
    'shadow is its corners projected from the light: (x, z) = spot + (corner - spot) x %g / (%g - y); the soft edges '
    'within 1 of the reference.' % (fill, spot[0], spot[1], spot[2], ALBEDO, AMBIENT, fill, rgb(dark), ALBEDO, spot[1],
                                    spot[1]) + REGIONS_TEXT,
    [fill_light, game_object("Spot", spot, light(0, (1, 0.9, 0.7), 2, 2, 20, 100), quaternion(90, 0))],
    lambda points: on_floor_from(points, spot), dark, {"inside": octagon(spot, 4.5)}, tolerance=1,
    extra=ES2 if es2 else None)


write('ShadowsSpot', spot_scene(False))
write('ShadowsSpotES2', spot_scene(True))

# A point light's cube map, hard shadows through the forward additive pass (and the deferred path).
point = (-0.5, 4.5, 0.2)


# Each box's top as the camera sees it (the hull of its upper corners), facing the point light above it: lit,
# brighter in every channel than the box's colour in the ambient and the fill alone, where a caster that shadowed
# its own surface would leave it at that colour.
def box_top_regions():
    regions, unlit = [], []
    for name, center, size, yaw, material in CASTERS:
        colour = [byte(a * (AMBIENT + fill)) for a in dict(MATERIALS)[material]]
        unlit.append('(%d, %d, %d)' % tuple(colour))
        top = hull([to_pixel(p) for p in corners(center, size, yaw) if p[1] > center[1]])
        regions.append({"name": name + " top", "inside": top, "brighter": colour, "tolerance": 2})
    text = (' The boxes cast and receive, and the top of each, facing the light, is lit: brighter in every channel '
            'than its colour without the point light (the clay box %s, the teal box %s), checked from 2 pixels '
            'inside the hull of its upper corners as the camera sees them.' % tuple(unlit))
    return regions, text


POINT_PATH_TEXT = {1: 'through the forward additive pass',
                   3: 'through the deferred shading path (rendering path 3), the built-in lighting shader reading the '
                      'cube into the 8-bit light buffer (within 1)'}


# The floor casts too in the floor-casting variants: every surface of the scene then both casts and receives, and
# none may lie in its own shadow, the floor under the light lit as where it casts nothing.
def point_scene(es2, path=1, floor_casts=0):
    tops, tops_text = box_top_regions()
    camera_text = CAMERA_TEXT
    if floor_casts:
        camera_text = camera_text.replace('receiving shadows, casting none', 'receiving and casting shadows')
    content = scene(
    (ES2_TEXT + 'the cube holds the distance packed into its four 8-bit channels (ARGB32). ' if es2 else '') +
    camera_text + 'A white directional light of intensity %g straight down, casting no shadow, in the base pass, and a '
    'point light (1, 0.9, 0.7), intensity 2, range 14, at (%g, %g, %g) with hard shadows from its cube map (the '
    'distance to the light over its range, each face 90 degrees) %s: the floor in the '
    'point light\'s shadow shows %g x (%g + %g) = %s, %s, and the lit floor within 4.5 of the light\'s foot is '
    'brighter by %g x (1, 0.9, 0.7) x 2 x cos t x falloff(d^2 / 196)%s. A box\'s shadow is its corners projected from '
    'the light: (x, z) = light + (corner - light) x %g / (%g - y).' % (
        fill, point[0], point[1], point[2], POINT_PATH_TEXT[path], ALBEDO, AMBIENT, fill, rgb(dark),
        'exactly' if path == 1 else 'within 1', ALBEDO,
        ', the floor casting as the boxes do and lit all the same' if floor_casts else '', point[1], point[1]) +
    tops_text + REGIONS_TEXT,
    [fill_light, game_object("Point", point, light(2, (1, 0.9, 0.7), 2, 1, 14), quaternion(0, 0))],
    lambda points: on_floor_from(points, point), dark, {"inside": octagon(point, 4.5)},
    path=path, tolerance=0 if path == 1 else 1, extra=ES2 if es2 else None, floor_casts=floor_casts)
    content["test"]["regions"] += tops
    if path != 1:
        for region in content["test"]["regions"]:
            region["tolerance"] = max(region.get("tolerance", 0), 1)
    return content


write('ShadowsPoint', point_scene(False))
write('ShadowsPointES2', point_scene(True))
write('ShadowsPointCastingFloor', point_scene(False, floor_casts=1))
write('ShadowsPointCastingFloorDeferred', point_scene(False, path=3, floor_casts=1))


# The light pre-pass and deferred paths: the directional light of ShadowsDirectional and a spot light pointing down
# beside the teal box, both with hard shadows, each drawn by the built-in lighting shader into the light buffer (the
# fourth G-buffer target) through its 8-bit rounding (within 1). In the spot light's shadow the floor shows the
# directional light's colour wherever that light reaches; in the directional light's shadow, away from the spot
# light's cone, the ambient alone; the lit floor away from the cone the directional light's colour.
path_spot = (2.2, 5.5, -0.4)
path_spot_angle = 50
cone = octagon(path_spot, 5.5 * math.tan(math.radians(path_spot_angle / 2)) / math.cos(math.radians(22.5)) + 0.2)


def path_scene(path, name, es2=False):
    objects = [camera(path),
        game_object("Sun", (0, 10, 0), light(1, sun, 1, 1), quaternion(pitch, yaw)),
        game_object("Spot", path_spot, light(0, (1, 0.9, 0.7), 2, 1, 20, path_spot_angle), quaternion(90, 0)),
        game_object("Floor", (0, -0.1, 0), box("Floor", 0), scale=(12, 0.2, 12))]
    footprints, sun_shadows, spot_shadows = [], [], []
    for caster, center, size, turn, material in CASTERS:
        objects.append(game_object(caster, center, box(material), quaternion(0, turn), size))
        points = corners(center, size, turn)
        footprints.append(hull([to_pixel(p) for p in points]))
        sun_shadows.append(hull([to_pixel(p) for p in on_floor_directional(points, towards)]))
        spot_shadows.append(hull([to_pixel(p) for p in on_floor_from(points, path_spot)]))
    lit_colour = [byte(c) for c in lit]
    regions = []
    # The teal box's shadow of the directional light lies inside the spot light's cone, which lights it unevenly.
    for (caster, *_), shadow in zip(CASTERS[:1], sun_shadows):
        regions.append({"name": caster + " shadow of the directional light", "inside": shadow,
                        "outside": footprints + [cone], "colour": [byte(ALBEDO * AMBIENT)] * 3, "tolerance": 1})
    for (caster, *_), shadow in zip(CASTERS, spot_shadows):
        regions.append({"name": caster + " shadow of the spot light", "inside": shadow,
                        "outside": footprints + sun_shadows, "colour": lit_colour, "tolerance": 1})
    regions.append({"name": "lit floor", "inside": [[0, 0], [SIZE, 0], [SIZE, SIZE], [0, SIZE]],
                    "outside": footprints + sun_shadows + [cone], "colour": lit_colour, "tolerance": 1})
    content = scene('', [], lambda points: points, dark, {"colour": lit}, extra=ES2 if es2 else None)
    content["description"] = (
        (ES2_TEXT + 'its depth texture drawn apart from the normals, and the maps compared in the shader where the '
         'device has no comparison sampler. ' if es2 else '') +
        CAMERA_TEXT + 'Through the %s path (rendering path %d): the directional light of ShadowsDirectional '
        '(towards the light (%.4f, %.4f, %.4f), hard shadows, one cascade) and a spot light (1, 0.9, 0.7), intensity '
        '2, range 20, %d degrees, at (%g, %g, %g) pointing straight down with hard shadows, each drawn by the '
        'built-in lighting shader reading its map (the spot light\'s depth map, the directional light\'s cascade) '
        'at the surface the depth puts under the pixel, into the 8-bit light buffer as exp2(-light): away from the '
        'spot light\'s cone (within %.2f of its foot) the lit floor shows %s and the floor in the directional '
        'light\'s shadow the ambient alone, %s, within 1; in the spot light\'s shadow the floor shows the '
        'directional light\'s colour %s where that light reaches, within 1. A box\'s shadows: its corners moved '
        'along the directional light, (x + %.4f y, z + %.4f y), and projected from the spot light, spot + (corner - '
        'spot) x %g / (%g - y).' % (
            name, path, towards[0], towards[1], towards[2], path_spot_angle, path_spot[0], path_spot[1],
            path_spot[2], 5.5 * math.tan(math.radians(path_spot_angle / 2)), rgb(lit), rgb(dark_sun), rgb(lit),
            -towards[0] / towards[1], -towards[2] / towards[1], path_spot[1], path_spot[1]) + REGIONS_TEXT)
    content["test"]["regions"] = regions
    content["test"]["tolerance"] = 1
    content["objects"][1]["children"] = objects
    return content


dark_sun = [ALBEDO * AMBIENT] * 3
write('ShadowsPrePass', path_scene(2, 'light pre-pass'))
write('ShadowsPrePassES2', path_scene(2, 'light pre-pass', True))
write('ShadowsDeferred', path_scene(3, 'deferred shading'))
write('ShadowsFadePrePass', fade_scene(2))
write('ShadowsFadeDeferred', fade_scene(3))


# A cube's shadow across the top face of a wide box below it, under the directional light of ShadowsDirectional:
# the band the cube throws on the face, a quarter of the cube's size below it, is in shadow all through, not in
# specks where the caster's faces turn edge-on to the light.
def shadow_on_box_scene(pitch=pitch, yaw=yaw):
    towards = towards_light(pitch, yaw)
    lit = [ALBEDO * (AMBIENT + c * towards[1]) for c in sun]
    clay, teal = MATERIALS[1][1], MATERIALS[2][1]
    below = ("Clay Slab", (0.2, 0.75, 0.3), (3.6, 1.5, 3.4), 0, "Clay")
    above = ("Teal Cube", (-0.4, 2.15, -0.6), (0.8, 0.8, 0.8), 0, "Teal")
    top = below[1][1] + below[2][1] / 2
    objects = [camera(1),
        game_object("Sun", (0, 10, 0), light(1, sun, 1, 1), quaternion(pitch, yaw)),
        game_object("Floor", (0, -0.1, 0), box("Floor", 0), scale=(12, 0.2, 12))]
    for name, center, size, turn, material in (below, above):
        objects.append(game_object(name, center, box(material), quaternion(0, turn), size))
    cube = corners(above[1], above[2], above[3])
    footprint = hull([to_pixel(p) for p in cube])
    on_top = [(p[0] - (p[1] - top) * towards[0] / towards[1], top, p[2] - (p[1] - top) * towards[2] / towards[1])
              for p in cube]
    band = hull([to_pixel(p) for p in on_top])
    face = hull([to_pixel(p) for p in corners(below[1], below[2], below[3]) if p[1] > top - 1e-6])
    regions = [
        {"name": "band on the slab", "inside": band, "outside": [footprint],
         "colour": [byte(a * AMBIENT) for a in clay]},
        {"name": "lit slab top", "inside": face, "outside": [footprint, band],
         "colour": [byte(a * (AMBIENT + c * towards[1])) for a, c in zip(clay, sun)]},
        {"name": "lit cube top", "inside": hull([to_pixel(p) for p in cube if p[1] > above[1][1]]),
         "colour": [byte(a * (AMBIENT + c * towards[1])) for a, c in zip(teal, sun)]}]
    content = scene('', [], lambda points: points, dark_sun, {"colour": lit})
    gap = above[1][1] - above[2][1] / 2 - top
    content["description"] = (
        CAMERA_TEXT.split('flat ambient')[0] + 'flat ambient %g, a clay slab (%g, %g, %g) at (%g, %g, %g) whose top '
        'face lies %g above the floor, and a teal cube %g at (%g, %g, %g), %g above that face. A directional light '
        'turned (%d, %d, 0) (towards the light (%.4f, %.4f, %.4f), hard shadows, one cascade) throws the cube\'s '
        'shadow across the slab\'s top face: the cube\'s corners moved along the light to the face, (x + %.4f (y - '
        '%g), z + %.4f (y - %g)), outside the cube as the camera sees it, are the slab\'s colour in the ambient '
        'alone, %s, every pixel of them; the rest of the face is lit, %s, and the cube\'s top %s, exactly.' % (
            AMBIENT, *below[2], *below[1], top, above[2][0], *above[1], gap, pitch, yaw, towards[0], towards[1], towards[2],
            -towards[0] / towards[1], top, -towards[2] / towards[1], top, rgb([a * AMBIENT for a in clay]),
            rgb([a * (AMBIENT + c * towards[1]) for a, c in zip(clay, sun)]),
            rgb([a * (AMBIENT + c * towards[1]) for a, c in zip(teal, sun)])) + REGIONS_TEXT.replace(
                'each shadow\'s outline', 'the band\'s outline').replace('boxes\' own hulls', 'cube\'s own hull'))
    content["test"]["regions"] = regions
    content["objects"][1]["children"] = objects
    return content


write('ShadowsOnBox', shadow_on_box_scene())
# The same under a sun 30 degrees over the slab: its top face and the cube's are lit at a slant, where a caster
# drawn at its surface's own depth shadows the face it lies on in specks.
write('ShadowsOnBoxLowSun', shadow_on_box_scene(30, yaw))
