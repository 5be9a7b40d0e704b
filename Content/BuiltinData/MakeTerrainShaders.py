#!/usr/bin/env python3
# Writes the terrain's lit shaders beside this file: the splat shaders of the legacy diffuse, the standard and the
# legacy specular material types, each a first pass, an add pass and a base-map shader (TerrainSplatmap-*.shader).
# Every one lights
# its surface with the lit passes' own bodies (LitPasses.py beside this file) in each path: the forward base pass
# (the ambient and the harmonics, the vertex lights, the main directional light), the forward additive pass per
# further pixel light (point, spot, directional, with cookies), the vertex-lit pass, the light pre-pass and the
# deferred passes, receiving the shadows of each path's lights and fogged by the render settings' fog; a further
# splat pass is blended onto the first, so its fog fades only its own light. The first pass and the base-map
# shader cast shadows. It writes the terrain's mesh tree, billboard tree and detail shaders (Nature-Tree*,
# TerrainEngine-*) from the same bodies, each a shape placing its vertices and a cut-out surface. Run it after
# changing a surface, a shape or a body.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import LitPasses as lit  # noqa: E402

API = lit.API

# The four splats of a pass weighted by the control texture: albedo (rgb) and the splats' alphas (a), each
# texture tiled by its scale and offset.
SPLATS = r'''uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
IN_F highp vec2 uv;
'''
SAMPLE_SPLATS = r'''    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec4 s0 = TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw);
    mediump vec4 s1 = TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    mediump vec4 s2 = TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw);
    mediump vec4 s3 = TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    mediump vec3 albedo = weights.r * s0.rgb + weights.g * s1.rgb + weights.b * s2.rgb + weights.a * s3.rgb;
'''

# The legacy diffuse surface: the blended albedo alone.
DIFFUSE_SPLAT = lit.Surface(SPLATS + r'''mediump vec3 surfaceAlbedo;
void Surface()
{
''' + SAMPLE_SPLATS + r'''    surfaceAlbedo = albedo;
}
''')
DIFFUSE_BASE = lit.Surface(r'''uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
IN_F highp vec2 uv;
mediump vec3 surfaceAlbedo;
void Surface()
{
    surfaceAlbedo = TEX2D(_MainTex, uv).rgb * _Color.rgb;
}
''')

# The standard surface: a metallic surface keeps less of its albedo as diffuse colour and reflects it as its
# specular colour (a dielectric reflects 4 %); smoothness narrows each forward light's highlight and brightens it.
STANDARD_HIGHLIGHT = r'''highp vec3 SurfaceHighlight(highp vec3 n, highp vec3 toLight, highp vec3 light)
{
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - surfaceWorld);
    highp float diffuse = max(0.0, dot(n, toLight));
    highp float exponent = exp2(10.0 * surfaceSmoothness + 1.0);
    highp float highlight = diffuse > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), exponent) : 0.0;
    return surfaceSpecular * light * (highlight * surfaceSmoothness * diffuse);
}
'''
STANDARD_GLOBALS = r'''mediump vec3 surfaceAlbedo;
mediump vec3 surfaceSpecular;
mediump float surfaceSmoothness;
void StandardSurface(mediump vec3 albedo, mediump float metallic, mediump float smoothness, highp float weight)
{
    surfaceAlbedo = albedo * (1.0 - metallic);
    surfaceSpecular = mix(vec3(0.04) * weight, albedo, metallic);
    surfaceSmoothness = smoothness;
}
'''
STANDARD_SPLAT = lit.Surface(SPLATS + r'''uniform highp float _Metallic0;
uniform highp float _Metallic1;
uniform highp float _Metallic2;
uniform highp float _Metallic3;
uniform highp float _Smoothness0;
uniform highp float _Smoothness1;
uniform highp float _Smoothness2;
uniform highp float _Smoothness3;
''' + STANDARD_GLOBALS + r'''void Surface()
{
''' + SAMPLE_SPLATS + r'''    // A splat texture with alpha carries its smoothness there (its value is then 1); one without reads alpha 1.
    mediump float smoothness = dot(weights, vec4(s0.a * _Smoothness0, s1.a * _Smoothness1, s2.a * _Smoothness2,
                                                 s3.a * _Smoothness3));
    mediump float metallic = dot(weights, vec4(_Metallic0, _Metallic1, _Metallic2, _Metallic3));
    StandardSurface(albedo, metallic, smoothness, dot(weights, vec4(1.0)));
}
''', STANDARD_HIGHLIGHT)
STANDARD_BASE = lit.Surface(r'''uniform sampler2D _MainTex;
uniform sampler2D _MetallicTex;
IN_F highp vec2 uv;
''' + STANDARD_GLOBALS + r'''void Surface()
{
    // The base map holds the blended albedo and smoothness, the metallic map the blended metallic value.
    mediump vec4 base = TEX2D(_MainTex, uv);
    StandardSurface(base.rgb, TEX2D(_MetallicTex, uv).r, base.a, 1.0);
}
''', STANDARD_HIGHLIGHT)

# The legacy specular surface: the diffuse albedo and a highlight of the specular colour, its exponent the
# shininess x 128, scaled by the gloss.
SPECULAR_HIGHLIGHT = r'''highp vec3 SurfaceHighlight(highp vec3 n, highp vec3 toLight, highp vec3 light)
{
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - surfaceWorld);
    highp float exponent = max(_Shininess, 0.001) * 128.0;
    highp float highlight =
        dot(n, toLight) > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), exponent) : 0.0;
    return _SpecColor.rgb * light * (highlight * surfaceGloss);
}
'''
SPECULAR_GLOBALS = r'''uniform lowp vec4 _SpecColor;
uniform mediump float _Shininess;
mediump vec3 surfaceAlbedo;
mediump float surfaceGloss;
'''
SPECULAR_SPLAT = lit.Surface(SPLATS + SPECULAR_GLOBALS + r'''void Surface()
{
''' + SAMPLE_SPLATS + r'''    surfaceAlbedo = albedo;
    // The splats' alphas are their gloss.
    surfaceGloss = dot(weights, vec4(s0.a, s1.a, s2.a, s3.a));
}
''', SPECULAR_HIGHLIGHT)
SPECULAR_BASE = lit.Surface(r'''uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
IN_F highp vec2 uv;
''' + SPECULAR_GLOBALS + r'''void Surface()
{
    mediump vec4 base = TEX2D(_MainTex, uv);
    surfaceAlbedo = base.rgb * _Color.rgb;
    surfaceGloss = base.a;
}
''', SPECULAR_HIGHLIGHT)

SPLAT_PROPERTIES = '''    _Control ("Control (RGBA)", 2D) = "red" {}
    _Splat3 ("Layer 3 (A)", 2D) = "white" {}
    _Splat2 ("Layer 2 (B)", 2D) = "white" {}
    _Splat1 ("Layer 1 (G)", 2D) = "white" {}
    _Splat0 ("Layer 0 (R)", 2D) = "white" {}
'''
STANDARD_PROPERTIES = SPLAT_PROPERTIES + ''.join(
    '    _Metallic%d ("Metallic %d", Range(0, 1)) = 0\n' % (i, i) for i in range(4)) + ''.join(
    '    _Smoothness%d ("Smoothness %d", Range(0, 1)) = 1\n' % (i, i) for i in range(4))
LEGACY_SPECULAR_PROPERTIES = '''    _SpecColor ("Specular Color", Color) = (0.5,0.5,0.5,1)
    _Shininess ("Shininess", Range(0.03, 1)) = 0.078125
'''


# Realtime GI's albedo from a base-map shader: the terrain's GI quad placed at its lightmap rectangle (its only UV
# set), the part of the base map the chunk covers (the base map's scale and offset), times the tint where the shader
# has one; no emission.
META_VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
uniform highp vec4 vexil_DynamicLightmapST;
uniform highp vec4 vexil_MetaVertexControl;
OUT_V highp vec2 uv;
void main()
{
    highp vec4 st = vexil_MetaVertexControl.x > 0.5 ? vexil_LightmapST : vexil_DynamicLightmapST;
    gl_Position = glstate_matrix_mvp * vec4(_glesMultiTexCoord0.xy * st.xy + st.zw, 0.0, 1.0);
    uv = _glesMultiTexCoord0.xy;
}
#endif
'''


def meta_fragment(api, tinted):
    out = '#ifdef FRAGMENT\nprecision mediump float;\nuniform sampler2D _MainTex;\nuniform highp vec4 _MainTex_ST;\n'
    if tinted:
        out += 'uniform lowp vec4 _Color;\n'
    out += ('uniform highp vec4 vexil_MetaFragmentControl;\nuniform highp float vexil_OneOverOutputBoost;\n'
            'uniform highp float vexil_MaxOutputValue;\nIN_F highp vec2 uv;\n')
    if api == 3:
        out += 'out lowp vec4 fragColor;\n#define FRAG fragColor\n'
    out += ('void main()\n{\n    highp vec3 albedo = TEX2D(_MainTex, uv * _MainTex_ST.xy + _MainTex_ST.zw).rgb%s;\n'
            '    albedo = min(albedo * vexil_OneOverOutputBoost, vec3(vexil_MaxOutputValue));\n'
            '    FRAG = vec4(vexil_MetaFragmentControl.x > 0.5 ? albedo : vec3(0.0), 1.0);\n}\n#endif\n'
            % (' * _Color.rgb' if tinted else ''))
    return out


def meta_pass(tinted):
    out = ('    Pass {\n        Tags { "LightMode" = "Meta" }\n        ZTest Always ZWrite Off Cull Off\n'
           '        Program "vp" {\n')
    for api in (2, 3):
        header, defines = API[api]
        out += ('            SubProgram "gles " {\n                Bind "vertex" Vertex\n'
                '                Bind "texcoord" TexCoord0\n' + header + defines + META_VERTEX +
                meta_fragment(api, tinted) + '"\n            }\n')
    return out + '        }\n    }\n'


FIRST_STATE = 'ZTest LEqual ZWrite On Cull Back'
ADD_STATE = 'ZTest LEqual ZWrite Off Cull Back Blend One One'


def lit_passes(surface, additive, meta):
    """Every path's passes lighting the surface. A further splat pass (additive) is blended onto the first: it
    draws the forward, vertex-lit and pre-pass final passes only (the first pass wrote the depth, the normals and
    the shadow caster; a deferred device draws it in the forward passes after its lighting)."""
    highlight = surface.highlight is not None
    first = ADD_STATE if additive else FIRST_STATE
    binds = lit.SURFACE_BINDS
    out = lit.passblock('"LightMode" = "ForwardBase"', first, lit.base_variants,
                        lit.surface_vertex(lit.BASE_VERTEX, highlight),
                        lit.surface_fragment(lit.BASE_FRAGMENT, surface, 'base', additive), binds)
    out += lit.passblock('"LightMode" = "ForwardAdd"', ADD_STATE, lit.add_variants,
                         lit.surface_vertex(lit.ADD_VERTEX, highlight),
                         lit.surface_fragment(lit.ADD_FRAGMENT, surface, 'add', additive), binds)
    out += lit.passblock('"LightMode" = "Vertex"', first, lit.vertex_variants, lit.surface_vertex(lit.VERTEX_LIT_VERTEX),
                         lit.surface_fragment(lit.VERTEX_LIT_FRAGMENT, surface, None, additive), binds)
    if not additive:
        out += lit.passblock('"LightMode" = "PrePassBase"', FIRST_STATE, [()], lit.PATH_VERTEX,
                             lit.PREPASS_BASE_FRAGMENT)
    out += lit.passblock('"LightMode" = "PrePassFinal"', ADD_STATE if additive else 'ZTest LEqual ZWrite Off Cull Back',
                         lit.final_variants, lit.surface_vertex(lit.PATH_VERTEX),
                         lit.surface_fragment(lit.PREPASS_FINAL_FRAGMENT, surface, None, additive), binds)
    if not additive:
        out += lit.passblock('"LightMode" = "ShadowCaster"', FIRST_STATE, lit.caster_variants, lit.SHADOW_VERTEX,
                             lit.SHADOW_FRAGMENT)
    # The meta pass before the deferred one: a device without the deferred path drops the last pass.
    if meta is not None:
        out += meta_pass(meta)
    if not additive:
        out += lit.passblock('"LightMode" = "Deferred"', FIRST_STATE, lit.deferred_variants,
                             lit.surface_vertex(lit.PATH_VERTEX),
                             lit.surface_fragment(lit.DEFERRED_FRAGMENT, surface), binds)
    return out


def shader(comment, name, properties, tags, surface, additive=False, dependencies=(), meta=None):
    out = comment + 'Shader "%s" {\nProperties {\n%s}\nSubShader {\n    Tags { %s }\n' % (name, properties, tags)
    out += lit_passes(surface, additive, meta) + '}\n'
    for kind, target in dependencies:
        out += 'Dependency "%s" = "%s"\n' % (kind, target)
    return out + 'Fallback Off\n}\n'


FIRST_TAGS = '"Queue" = "Geometry-100" "RenderType" = "Opaque" "SplatCount" = "4"'
ADD_TAGS = '"Queue" = "Geometry-100" "IgnoreProjector" = "True" "RenderType" = "Opaque" "SplatCount" = "4"'
BASE_TAGS = '"Queue" = "Geometry" "RenderType" = "Opaque"'
GENERATED = '// Written by MakeTerrainShaders.py: change the bodies there. OpenGL ES 2 and 3.\n'

LIGHT = ('lit in every path as the lit shaders are: the ambient, the vertex lights and every pixel light with its\n'
         '// shadows, fogged by the render settings.\n')
SHADERS = {
    'TerrainSplatmap-Diffuse.shader': shader(
        '// The terrain\'s first splat pass (legacy diffuse): up to four splat textures, each tiled by its scale and\n'
        '// offset, weighted by the red, green, blue and alpha of the control texture and summed, ' + LIGHT +
        '// Further groups of four draw with the add pass; far patches with the base-map shader.\n' + GENERATED,
        'Nature/Terrain/Diffuse', SPLAT_PROPERTIES, FIRST_TAGS, DIFFUSE_SPLAT, False,
        (('AddPassShader', 'Hidden/TerrainEngine/Splatmap/Diffuse-AddPass'),
         ('BaseMapShader', 'Hidden/TerrainEngine/Splatmap/Diffuse-Base'))),
    'TerrainSplatmap-Diffuse-AddPass.shader': shader(
        '// A further splat pass of the terrain (legacy diffuse): the next four splats by the next control texture,\n'
        '// added onto what the passes before it drew, ' + LIGHT + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Diffuse-AddPass', SPLAT_PROPERTIES, ADD_TAGS, DIFFUSE_SPLAT, True),
    'TerrainSplatmap-Diffuse-Base.shader': shader(
        '// The terrain\'s far patches (legacy diffuse): the base map (the splats blended once into one texture over the\n'
        '// whole terrain) times the tint, ' + LIGHT + '// And realtime GI\'s "Meta" pass.\n' + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Diffuse-Base',
        '    _Color ("Main Color", Color) = (1,1,1,1)\n    _MainTex ("Base (RGB)", 2D) = "white" {}\n', BASE_TAGS,
        DIFFUSE_BASE, meta=True),
    'TerrainSplatmap-Standard.shader': shader(
        '// The terrain\'s first splat pass (standard): up to four splats weighted by the control texture, each with its\n'
        '// metallic value and smoothness (a splat texture with alpha holds its smoothness there), ' + LIGHT +
        '// Further groups of four draw with the add pass; far patches with the base-map shader.\n' + GENERATED,
        'Nature/Terrain/Standard', STANDARD_PROPERTIES, FIRST_TAGS, STANDARD_SPLAT, False,
        (('AddPassShader', 'Hidden/TerrainEngine/Splatmap/Standard-AddPass'),
         ('BaseMapShader', 'Hidden/TerrainEngine/Splatmap/Standard-Base'))),
    'TerrainSplatmap-Standard-AddPass.shader': shader(
        '// A further splat pass of the terrain (standard): the next four splats by the next control texture, added onto\n'
        '// what the passes before it drew, ' + LIGHT + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Standard-AddPass', STANDARD_PROPERTIES, ADD_TAGS, STANDARD_SPLAT, True),
    'TerrainSplatmap-Standard-Base.shader': shader(
        '// The terrain\'s far patches (standard): the base map\'s blended albedo and smoothness (alpha) and the metallic\n'
        '// map\'s blended metallic value, ' + LIGHT + '// And realtime GI\'s "Meta" pass.\n' + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Standard-Base',
        '    _MainTex ("Base (RGB) Smoothness (A)", 2D) = "white" {}\n'
        '    _MetallicTex ("Metallic (R)", 2D) = "black" {}\n', BASE_TAGS, STANDARD_BASE, meta=False),
    'TerrainSplatmap-Specular.shader': shader(
        '// The terrain\'s first splat pass (legacy specular): up to four splats weighted by the control texture, their\n'
        '// alphas the gloss, with a highlight of _SpecColor and _Shininess, ' + LIGHT +
        '// Further groups of four draw with the add pass; far patches with the base-map shader.\n' + GENERATED,
        'Nature/Terrain/Specular', LEGACY_SPECULAR_PROPERTIES + SPLAT_PROPERTIES, FIRST_TAGS, SPECULAR_SPLAT, False,
        (('AddPassShader', 'Hidden/TerrainEngine/Splatmap/Specular-AddPass'),
         ('BaseMapShader', 'Hidden/TerrainEngine/Splatmap/Specular-Base'))),
    'TerrainSplatmap-Specular-AddPass.shader': shader(
        '// A further splat pass of the terrain (legacy specular): the next four splats by the next control texture,\n'
        '// added onto what the passes before it drew, ' + LIGHT + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Specular-AddPass', LEGACY_SPECULAR_PROPERTIES + SPLAT_PROPERTIES, ADD_TAGS,
        SPECULAR_SPLAT, True),
    'TerrainSplatmap-Specular-Base.shader': shader(
        '// The terrain\'s far patches (legacy specular): the base map (alpha the blended gloss) times the tint,\n'
        '// ' + LIGHT + '// And realtime GI\'s "Meta" pass.\n' + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Specular-Base',
        '    _Color ("Main Color", Color) = (1,1,1,1)\n' + LEGACY_SPECULAR_PROPERTIES +
        '    _MainTex ("Base (RGB) Gloss (A)", 2D) = "white" {}\n', BASE_TAGS, SPECULAR_BASE, meta=True),
}


# The terrain's trees, billboards and details: each a shape placing its vertices and a surface cut where its
# texel's alpha falls under the cut-off, lit in every path as the splats are, two-sided where the mesh is seen
# from both sides. Their casters drop the same texels.
def shaped_passes(shape, surface, binds, cull):
    first = 'ZTest LEqual ZWrite On Cull %s' % cull
    add = 'ZTest LEqual ZWrite Off Cull %s Blend One One' % cull
    final = 'ZTest LEqual ZWrite Off Cull %s' % cull
    passes = [('ForwardBase', first, lit.base_variants, lit.BASE_VERTEX,
               lit.surface_fragment(lit.BASE_FRAGMENT, surface)),
              ('ForwardAdd', add, lit.add_variants, lit.ADD_VERTEX, lit.surface_fragment(lit.ADD_FRAGMENT, surface)),
              ('Vertex', first, lit.vertex_variants, lit.VERTEX_LIT_VERTEX,
               lit.surface_fragment(lit.VERTEX_LIT_FRAGMENT, surface)),
              ('PrePassBase', first, [()], lit.PATH_VERTEX, lit.surface_caster(lit.PREPASS_BASE_FRAGMENT, surface)),
              ('PrePassFinal', final, lit.final_variants, lit.PATH_VERTEX,
               lit.surface_fragment(lit.PREPASS_FINAL_FRAGMENT, surface)),
              ('ShadowCaster', first, lit.caster_variants, lit.SHADOW_VERTEX,
               lit.surface_caster(lit.SHADOW_FRAGMENT, surface)),
              ('Deferred', first, lit.deferred_variants, lit.PATH_VERTEX,
               lit.surface_fragment(lit.DEFERRED_FRAGMENT, surface))]
    return ''.join(lit.passblock('"LightMode" = "%s"' % mode, state, variants, lit.shaped_vertex(vertex, shape),
                                 fragment, binds) for mode, state, variants, vertex, fragment in passes)


def shaped_shader(comment, name, properties, tags, shape, surface, binds, cull, dependencies=()):
    out = comment + 'Shader "%s" {\nProperties {\n%s}\nSubShader {\n    Tags { %s }\n' % (name, properties, tags)
    out += shaped_passes(shape, surface, binds, cull) + '}\n'
    for kind, target in dependencies:
        out += 'Dependency "%s" = "%s"\n' % (kind, target)
    return out + 'Fallback Off\n}\n'


# A cut-out surface: the texel times the tint the vertex hands on, dropped under the cut-off (by the texel's alpha
# times the vertex's).
CUTOUT = lit.Surface(r'''uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
IN_F highp vec2 uv;
IN_F lowp vec4 surfaceTint;
mediump vec3 surfaceAlbedo;
void Surface()
{
    lowp vec4 texel = TEX2D(_MainTex, uv);
    if (texel.a * surfaceTint.a < _Cutoff)
        discard;
    surfaceAlbedo = texel.rgb * surfaceTint.rgb;
}
''')
# The billboards' imposter: its background cut at half alpha, and the trees beyond the tree distance.
BILLBOARD = lit.Surface(CUTOUT.declarations.replace('uniform lowp float _Cutoff;\n', '').replace(
    'texel.a * surfaceTint.a < _Cutoff', 'texel.a < 0.5 || surfaceTint.a < 0.5'))

# A mesh tree: the vertex scaled by the tree's instance scale, bent by its sway and wind matrix and flattened toward
# the billboard plane by the squash amount; tinted by the material colour and the tree's colour.
TREE = lit.Shape([('highp vec3', '_glesNormal'), ('highp vec4', '_glesMultiTexCoord0')], r'''uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _TreeInstanceScale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform lowp vec4 _TreeInstanceColor;
uniform lowp vec4 _Color;
OUT_V highp vec2 uv;
OUT_V lowp vec4 surfaceTint;
''', r'''    highp vec4 shapedVertex = _TerrainEngineBendTree * vec4(_glesVertex.xyz * _TreeInstanceScale.xyz, 1.0);
    shapedVertex.xyz -= _SquashPlaneNormal.xyz * (dot(_SquashPlaneNormal.xyz, shapedVertex.xyz) * (1.0 - _SquashAmount));
    highp vec3 shapedNormal = normalize((_TerrainEngineBendTree * vec4(_glesNormal, 0.0)).xyz);
    uv = _glesMultiTexCoord0.xy;
    surfaceTint = vec4(_Color.rgb * _TreeInstanceColor.rgb, _Color.a);
''')
# A far tree: every vertex of a quad stands at the tree's foot; texcoord 1 holds the corner's sideways and upward
# offset, expanded along the imposter camera's right and up vectors; texcoord 0 holds the strip's u and, by its
# sign, the bottom or top of the imposter. Lit as ground facing up (the quad has no normal of its own).
BILLBOARD_TREE = lit.Shape([('lowp vec4', '_glesColor'), ('highp vec4', '_glesMultiTexCoord0'),
                            ('highp vec4', '_glesMultiTexCoord1')], r'''uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
OUT_V highp vec2 uv;
OUT_V lowp vec4 surfaceTint;
''', r'''    highp vec4 shapedVertex = vec4(_glesVertex.xyz + _glesMultiTexCoord1.x * _TreeBillboardCameraRight.xyz +
                                   _glesMultiTexCoord1.y * _TreeBillboardCameraUp.xyz, 1.0);
    highp vec3 d = _glesVertex.xyz - _TreeBillboardCameraPos.xyz;
    highp vec3 shapedNormal = normalize(vec3(-d.x, 0.0, -d.z) + vec3(0.0, 0.0001, 0.0));
    surfaceTint = vec4(_glesColor.rgb, step(d.x * d.x + d.z * d.z, _TreeBillboardDistances.x));
    uv = vec2(_glesMultiTexCoord0.x, step(0.0, _glesMultiTexCoord0.y));
''')
# A detail mesh: the texel times the vertex colour (its alpha the cut's share).
DETAIL_MESH = lit.Shape([('lowp vec4', '_glesColor'), ('highp vec3', '_glesNormal'),
                         ('highp vec4', '_glesMultiTexCoord0')], r'''OUT_V highp vec2 uv;
OUT_V lowp vec4 surfaceTint;
''', r'''    highp vec4 shapedVertex = _glesVertex;
    highp vec3 shapedNormal = _glesNormal;
    uv = _glesMultiTexCoord0.xy;
    surfaceTint = _glesColor;
''')
# Grass: positions sway with the wave clock (x), its speed (y) and amount (z) weighted by the vertex alpha, the
# colour tinted toward the waving tint as it sways and faded out toward the detail distance (w is its square).
# Lit as the ground under it, facing up.
WAVE = r'''uniform lowp vec4 _WavingTint;
uniform highp vec4 _WaveAndDistance;
uniform highp vec4 _CameraPosition;
OUT_V highp vec2 uv;
OUT_V lowp vec4 surfaceTint;
highp vec3 Wave(highp vec3 p, lowp float weight)
{
    highp float phase = _WaveAndDistance.x * _WaveAndDistance.y * 20.0 + p.x * 0.3 + p.z * 0.2;
    highp float sway = sin(phase) * _WaveAndDistance.z * weight * 0.1;
    return p + vec3(sway, 0.0, sway * 0.5);
}
lowp float Fade(highp vec3 p)
{
    highp vec3 d = p - _CameraPosition.xyz;
    return clamp(2.0 * (1.0 - dot(d, d) * _CameraPosition.w), 0.0, 1.0);
}
'''
WAVE_SETUP = r'''    highp vec4 shapedVertex = vec4(Wave(@PLACE@, _glesColor.a), 1.0);
    highp vec3 shapedNormal = vec3(0.0, 1.0, 0.0);
    uv = _glesMultiTexCoord0.xy;
    surfaceTint = vec4(mix(_glesColor.rgb, _WavingTint.rgb, _glesColor.a * 0.3), Fade(shapedVertex.xyz));
'''
GRASS = lit.Shape([('lowp vec4', '_glesColor'), ('highp vec4', '_glesMultiTexCoord0')], WAVE,
                  WAVE_SETUP.replace('@PLACE@', '_glesVertex.xyz'))
# Grass billboards: each quad's four vertices stand at one point and carry their corner offset in the tangent;
# the quad is expanded along the camera's right and up vectors, then sways and fades as the grass does.
GRASS_BILLBOARD = lit.Shape([('lowp vec4', '_glesColor'), ('highp vec4', '_glesMultiTexCoord0'),
                             ('highp vec4', '_glesTANGENT')],
                            'uniform highp vec4 _CameraRight;\nuniform highp vec4 _CameraUp;\n' + WAVE,
                            WAVE_SETUP.replace('@PLACE@', '_glesVertex.xyz + _glesTANGENT.x * _CameraRight.xyz + '
                                               '_glesTANGENT.y * _CameraUp.xyz'))

WAVING_PROPERTIES = '''    _WavingTint ("Fade Color", Color) = (0.7,0.6,0.5,0)
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _WaveAndDistance ("Wave and distance", Vector) = (12,3.6,1,1)
    _Cutoff ("Cutoff", Float) = 0.5
'''
COLOUR_BINDS = ('Bind "vertex" Vertex', 'Bind "color" Color', 'Bind "texcoord" TexCoord0')
NATURE_LIGHT = ('Lit in every path as the lit shaders are, shadowed and fogged. Written by MakeTerrainShaders.py: '
                'change the\n// shapes there. OpenGL ES 2 and 3.\n')
SHADERS.update({
    'Nature-TreeSoftOcclusion.shader': shaped_shader(
        '// Mesh trees of a terrain: the vertex scaled by the tree\'s instance scale, bent by its sway and wind matrix\n'
        '// and flattened toward the billboard plane by the squash amount, tinted by the material colour and the tree\'s\n'
        '// colour; texels under the cut-off are dropped. Its imposter pictures are drawn with the billboard shader it\n'
        '// names. ' + NATURE_LIGHT, 'Nature/Tree Soft Occlusion',
        '    _Color ("Main Color", Color) = (1,1,1,1)\n    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}\n'
        '    _Cutoff ("Alpha cutoff", Range(0,1)) = 0.5\n', '"Queue" = "AlphaTest" "RenderType" = "TreeOpaque"', TREE,
        CUTOUT, ('Bind "vertex" Vertex', 'Bind "normal" Normal', 'Bind "texcoord" TexCoord0'), 'Off',
        (('BillboardShader', 'Hidden/Nature/Tree Soft Occlusion Rendertex'),)),
    'TerrainEngine-BillboardTree.shader': shaped_shader(
        '// Far terrain trees: each quad expanded at the tree\'s foot along the imposter camera\'s right and up vectors;\n'
        '// trees beyond the tree distance are dropped, and texels of low alpha (the imposter\'s background) are cut.\n'
        '// ' + NATURE_LIGHT, 'Hidden/TerrainEngine/BillboardTree',
        '    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}\n',
        '"Queue" = "Transparent-100" "RenderType" = "TreeBillboard"', BILLBOARD_TREE, BILLBOARD,
        COLOUR_BINDS + ('Bind "texcoord1" TexCoord1',), 'Off'),
    'TerrainEngine-Details-Vertexlit.shader': shaped_shader(
        '// Lit detail meshes of a terrain: the texel times the vertex colour; texels under the cut-off are dropped.\n'
        '// ' + NATURE_LIGHT, 'Hidden/TerrainEngine/Details/Vertexlit',
        '    _MainTex ("Main Texture", 2D) = "white" {}\n    _Cutoff ("Cutoff", Float) = 0.5\n',
        '"Queue" = "Geometry+200" "RenderType" = "Opaque"', DETAIL_MESH, CUTOUT,
        ('Bind "vertex" Vertex', 'Bind "color" Color', 'Bind "normal" Normal', 'Bind "texcoord" TexCoord0'), 'Back'),
    'TerrainEngine-Details-WavingDoublePass.shader': shaped_shader(
        '// Waving grass meshes of a terrain\'s details: positions sway with the wave clock by their vertex alpha, the\n'
        '// colour is tinted toward the waving tint as it sways and fades out toward the detail distance; texels under\n'
        '// the cut-off are dropped. ' + NATURE_LIGHT, 'Hidden/TerrainEngine/Details/WavingDoublePass',
        WAVING_PROPERTIES, '"Queue" = "Geometry+200" "RenderType" = "Grass"', GRASS, CUTOUT, COLOUR_BINDS, 'Off'),
    'TerrainEngine-Details-BillboardWavingDoublePass.shader': shaped_shader(
        '// Grass billboards of a terrain\'s details: each quad\'s four vertices stand at one point and carry their\n'
        '// corner offset in the tangent; the quad is expanded along the camera\'s right and up vectors, then sways and\n'
        '// fades like the waving grass. ' + NATURE_LIGHT, 'Hidden/TerrainEngine/Details/BillboardWavingDoublePass',
        WAVING_PROPERTIES, '"Queue" = "Geometry+200" "RenderType" = "Grass"', GRASS_BILLBOARD, CUTOUT,
        COLOUR_BINDS, 'Off'),
})


def main():
    for file, text in SHADERS.items():
        with open(os.path.join(HERE, file), 'w') as out:
            out.write(text)


if __name__ == '__main__':
    main()
