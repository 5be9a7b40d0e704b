#!/usr/bin/env python3
# Writes the terrain's lit splat shaders beside this file: the standard and the legacy specular material types, each
# a first pass, an add pass and a base-map shader (TerrainSplatmap-Standard*.shader, TerrainSplatmap-Specular*.shader).
# Every pass is the forward path's base pass: the ambient and the lights folded into the harmonics per vertex, the
# main directional light per pixel. Each program's one body is copied into a sub-program per renderer (OpenGL ES 2
# and 3) behind that renderer's #define lines. Run it after changing a body.
import os

HERE = os.path.dirname(os.path.abspath(__file__))

API = {
    2: ('"!!GLES\n', '#define IN_V attribute\n#define OUT_V varying\n#define IN_F varying\n#define FRAG gl_FragColor\n'
        '#define TEX2D texture2D\n'),
    3: ('"!!GLES3#version 300 es\n', '#define IN_V in\n#define OUT_V out\n#define IN_F in\n#define TEX2D texture\n'),
}

# The vertex program of every pass: the world normal and position, the harmonics' light and the patch's uv.
VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_SHAr;
uniform highp vec4 vexil_SHAg;
uniform highp vec4 vexil_SHAb;
uniform highp vec4 vexil_SHBr;
uniform highp vec4 vexil_SHBg;
uniform highp vec4 vexil_SHBb;
uniform highp vec4 vexil_SHC;
OUT_V highp vec2 uv;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp vec3 ambient;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldPosition = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldNormal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nn = n.xyzz * n.yzzx;
    highp vec3 light = vec3(dot(vexil_SHAr, n1), dot(vexil_SHAg, n1), dot(vexil_SHAb, n1));
    light += vec3(dot(vexil_SHBr, nn), dot(vexil_SHBg, nn), dot(vexil_SHBb, nn));
    light += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
    ambient = max(light, vec3(0.0));
    uv = _glesMultiTexCoord0.xy;
}
#endif
'''

# What every fragment program shares: its inputs and the main light's uniforms.
FRAGMENT_HEAD = r'''#ifdef FRAGMENT
precision mediump float;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 _WorldSpaceCameraPos;
IN_F highp vec2 uv;
IN_F highp vec3 worldNormal;
IN_F highp vec3 worldPosition;
IN_F highp vec3 ambient;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
'''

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
'''
SAMPLE_SPLATS = r'''    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec4 s0 = TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw);
    mediump vec4 s1 = TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    mediump vec4 s2 = TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw);
    mediump vec4 s3 = TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    mediump vec3 albedo = weights.r * s0.rgb + weights.g * s1.rgb + weights.b * s2.rgb + weights.a * s3.rgb;
'''

# The standard lighting: a metallic surface keeps less of its albedo as diffuse colour and reflects it as its
# specular colour (a dielectric reflects 4 %); smoothness narrows the main light's highlight and brightens it.
STANDARD_LIGHT = r'''highp vec3 StandardLight(mediump vec3 albedo, mediump float metallic, mediump float smoothness, highp float weight)
{
    highp vec3 n = normalize(worldNormal);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    highp float diffuse = max(0.0, dot(n, toLight));
    highp float exponent = exp2(10.0 * smoothness + 1.0);
    highp float highlight = diffuse > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), exponent) : 0.0;
    mediump vec3 diffuseColour = albedo * (1.0 - metallic);
    mediump vec3 specularColour = mix(vec3(0.04) * weight, albedo, metallic);
    return diffuseColour * (ambient + _LightColor0.rgb * diffuse) +
           specularColour * _LightColor0.rgb * (highlight * smoothness * diffuse);
}
'''

STANDARD_SPLAT_FRAGMENT = FRAGMENT_HEAD + SPLATS + r'''uniform highp float _Metallic0;
uniform highp float _Metallic1;
uniform highp float _Metallic2;
uniform highp float _Metallic3;
uniform highp float _Smoothness0;
uniform highp float _Smoothness1;
uniform highp float _Smoothness2;
uniform highp float _Smoothness3;
''' + STANDARD_LIGHT + r'''void main()
{
''' + SAMPLE_SPLATS + r'''    // A splat texture with alpha carries its smoothness there (its value is then 1); one without reads alpha 1.
    mediump float smoothness = dot(weights, vec4(s0.a * _Smoothness0, s1.a * _Smoothness1, s2.a * _Smoothness2,
                                                 s3.a * _Smoothness3));
    mediump float metallic = dot(weights, vec4(_Metallic0, _Metallic1, _Metallic2, _Metallic3));
    highp float weight = dot(weights, vec4(1.0));
    FRAG = vec4(StandardLight(albedo, metallic, smoothness, weight), 1.0);
}
#endif
'''

STANDARD_BASE_FRAGMENT = FRAGMENT_HEAD + r'''uniform sampler2D _MainTex;
uniform sampler2D _MetallicTex;
''' + STANDARD_LIGHT + r'''void main()
{
    // The base map holds the blended albedo and smoothness, the metallic map the blended metallic value.
    mediump vec4 base = TEX2D(_MainTex, uv);
    mediump float metallic = TEX2D(_MetallicTex, uv).r;
    FRAG = vec4(StandardLight(base.rgb, metallic, base.a, 1.0), 1.0);
}
#endif
'''

# The legacy specular lighting: the diffuse albedo under the ambient and the main light, and a highlight of the
# specular colour, its exponent the shininess x 128, scaled by the gloss.
SPECULAR_LIGHT = r'''uniform lowp vec4 _SpecColor;
uniform mediump float _Shininess;
highp vec3 SpecularLight(mediump vec3 albedo, mediump float gloss)
{
    highp vec3 n = normalize(worldNormal);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    highp float diffuse = max(0.0, dot(n, toLight));
    highp float highlight =
        diffuse > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), max(_Shininess, 0.001) * 128.0) : 0.0;
    return albedo * (ambient + _LightColor0.rgb * diffuse) + _SpecColor.rgb * _LightColor0.rgb * (highlight * gloss);
}
'''

SPECULAR_SPLAT_FRAGMENT = FRAGMENT_HEAD + SPLATS + SPECULAR_LIGHT + r'''void main()
{
''' + SAMPLE_SPLATS + r'''    // The splats' alphas are their gloss.
    mediump float gloss = dot(weights, vec4(s0.a, s1.a, s2.a, s3.a));
    FRAG = vec4(SpecularLight(albedo, gloss), 1.0);
}
#endif
'''

SPECULAR_BASE_FRAGMENT = FRAGMENT_HEAD + r'''uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
''' + SPECULAR_LIGHT + r'''void main()
{
    mediump vec4 base = TEX2D(_MainTex, uv);
    FRAG = vec4(SpecularLight(base.rgb * _Color.rgb, base.a), 1.0);
}
#endif
'''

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


def subprogram(api, fragment):
    header, defines = API[api]
    return ('            SubProgram "gles " {\n                Bind "vertex" Vertex\n                Bind "normal" Normal\n'
            '                Bind "texcoord" TexCoord0\n' + header + defines + VERTEX + fragment + '"\n            }\n')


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


def shader(comment, name, properties, tags, state, fragment, dependencies=(), meta=None):
    out = comment + 'Shader "%s" {\nProperties {\n%s}\nSubShader {\n    Tags { %s }\n' % (name, properties, tags)
    out += '    Pass {\n        Tags { "LightMode" = "ForwardBase" }\n        %s\n        Program "vp" {\n' % state
    out += subprogram(2, fragment) + subprogram(3, fragment)
    out += '        }\n    }\n'
    if meta is not None:
        out += meta_pass(meta)
    out += '}\n'
    for kind, target in dependencies:
        out += 'Dependency "%s" = "%s"\n' % (kind, target)
    return out + 'Fallback Off\n}\n'


FIRST_STATE = 'ZTest LEqual ZWrite On Cull Back'
ADD_STATE = 'ZTest LEqual ZWrite Off Cull Back\n        Blend One One'
FIRST_TAGS = '"Queue" = "Geometry-100" "RenderType" = "Opaque" "SplatCount" = "4"'
ADD_TAGS = '"Queue" = "Geometry-100" "IgnoreProjector" = "True" "RenderType" = "Opaque" "SplatCount" = "4"'
BASE_TAGS = '"Queue" = "Geometry" "RenderType" = "Opaque"'
GENERATED = '// Written by MakeTerrainShaders.py: change the bodies there. OpenGL ES 2 and 3.\n'

SHADERS = {
    'TerrainSplatmap-Standard.shader': shader(
        '// The terrain\'s first splat pass (standard): up to four splats weighted by the control texture, each with its\n'
        '// metallic value and smoothness (a splat texture with alpha holds its smoothness there), lit by the ambient and\n'
        '// the main directional light. Further groups of four draw with the add pass; far patches with the base-map\n'
        '// shader.\n' + GENERATED,
        'Nature/Terrain/Standard', STANDARD_PROPERTIES, FIRST_TAGS, FIRST_STATE, STANDARD_SPLAT_FRAGMENT,
        (('AddPassShader', 'Hidden/TerrainEngine/Splatmap/Standard-AddPass'),
         ('BaseMapShader', 'Hidden/TerrainEngine/Splatmap/Standard-Base'))),
    'TerrainSplatmap-Standard-AddPass.shader': shader(
        '// A further splat pass of the terrain (standard): the next four splats by the next control texture, added onto\n'
        '// what the passes before it drew.\n' + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Standard-AddPass', STANDARD_PROPERTIES, ADD_TAGS, ADD_STATE,
        STANDARD_SPLAT_FRAGMENT),
    'TerrainSplatmap-Standard-Base.shader': shader(
        '// The terrain\'s far patches (standard): the base map\'s blended albedo and smoothness (alpha) and the metallic\n'
        '// map\'s blended metallic value, lit as the splat passes light them; and realtime GI\'s "Meta" pass.\n' + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Standard-Base',
        '    _MainTex ("Base (RGB) Smoothness (A)", 2D) = "white" {}\n'
        '    _MetallicTex ("Metallic (R)", 2D) = "black" {}\n', BASE_TAGS, FIRST_STATE, STANDARD_BASE_FRAGMENT,
        meta=False),
    'TerrainSplatmap-Specular.shader': shader(
        '// The terrain\'s first splat pass (legacy specular): up to four splats weighted by the control texture, their\n'
        '// alphas the gloss, lit by the ambient and the main directional light with a highlight of _SpecColor and\n'
        '// _Shininess. Further groups of four draw with the add pass; far patches with the base-map shader.\n' + GENERATED,
        'Nature/Terrain/Specular', LEGACY_SPECULAR_PROPERTIES + SPLAT_PROPERTIES, FIRST_TAGS, FIRST_STATE,
        SPECULAR_SPLAT_FRAGMENT,
        (('AddPassShader', 'Hidden/TerrainEngine/Splatmap/Specular-AddPass'),
         ('BaseMapShader', 'Hidden/TerrainEngine/Splatmap/Specular-Base'))),
    'TerrainSplatmap-Specular-AddPass.shader': shader(
        '// A further splat pass of the terrain (legacy specular): the next four splats by the next control texture,\n'
        '// added onto what the passes before it drew.\n' + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Specular-AddPass', LEGACY_SPECULAR_PROPERTIES + SPLAT_PROPERTIES, ADD_TAGS,
        ADD_STATE, SPECULAR_SPLAT_FRAGMENT),
    'TerrainSplatmap-Specular-Base.shader': shader(
        '// The terrain\'s far patches (legacy specular): the base map (alpha the blended gloss) times the tint, lit as\n'
        '// the splat passes light them; and realtime GI\'s "Meta" pass.\n' + GENERATED,
        'Hidden/TerrainEngine/Splatmap/Specular-Base',
        '    _Color ("Main Color", Color) = (1,1,1,1)\n' + LEGACY_SPECULAR_PROPERTIES +
        '    _MainTex ("Base (RGB) Gloss (A)", 2D) = "white" {}\n', BASE_TAGS, FIRST_STATE, SPECULAR_BASE_FRAGMENT,
        meta=True),
}


def main():
    for file, text in SHADERS.items():
        with open(os.path.join(HERE, file), 'w') as out:
            out.write(text)


if __name__ == '__main__':
    main()
