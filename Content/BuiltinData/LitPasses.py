#!/usr/bin/env python3
# The lit passes' bodies and variants, shared by the generators of the lit shaders: the scene tests' lit shader
# (Content/SceneTests/Shaders/MakeLitShader.py) and the terrain's built-in shaders (MakeTerrainShaders.py beside
# this file). Each body lights an albedo of _Color; a shader of another surface hands surface_fragment() its own
# albedo, and surface_vertex() hands its texture coordinate to the fragment, so every generated shader lights as
# every other in each path. Each pass's one body is copied into a sub-program per variant and renderer behind the #define lines
# of that variant (subprogram(), passblock()).
import re

API = {
    2: ('"!!GLES\n', '#define IN_V attribute\n#define OUT_V varying\n#define IN_F varying\n#define FRAG gl_FragColor\n#define TEX2D texture2D\n'),
    3: ('"!!GLES3#version 300 es\n', '#define IN_V in\n#define OUT_V out\n#define IN_F in\n#define TEX2D texture\n'),
}

# What the shadowed variants add to each renderer's defines: the cube and comparison lookups, and on OpenGL ES 2
# the point light's distance packed into the cube's four 8-bit channels.
SHADOW_API = {
    2: '#define TEXCUBE textureCube\n#define SHADOW2D shadow2DEXT\n#define PACKED_CUBE 1\n',
    3: '#define TEXCUBE texture\n#define SHADOW2D texture\n',
}
SHADOW_KEYWORDS = ('SHADOWS_DEPTH', 'SHADOWS_CUBE', 'SHADOWS_SCREEN')

# A point light's cookie is a cube map: its lookup where the variant has no shadow's defines.
COOKIE_CUBE_API = {
    2: '#define TEXCUBE textureCube\n',
    3: '#define TEXCUBE texture\n',
}

# A shadowed receiver's world position and clip position (where the screen-space map is read), from the vertex.
RECEIVER_GUARD = '#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)\n'
RECEIVER_VERTEX_OUT = RECEIVER_GUARD + r'''OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
'''
RECEIVER_VERTEX_MAIN = RECEIVER_GUARD + r'''    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
'''
# The comparison sampler's extension on OpenGL ES 2, first in the fragment program.
RECEIVER_EXTENSION = r'''#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
'''
# How much of the light reaches a shadowed receiver, written for the variant's keywords: the spot or directional
# light's depth map read at the point's place in it (by comparison under "SHADOWS_NATIVE"), the point light's cube
# of distances over its range along the direction from the light ("SHADOWS_CUBE"), or the screen-space map the
# device collected ("SHADOWS_SCREEN"); four taps half a texel apart under "SHADOWS_SOFT". 1 where lit, the
# light's 1 - strength (_LightShadowData.x) in full shadow. A point light's receiver lies in shadow only where a
# caster is at least 3 % nearer the light (its own faces are not). Shadows from a map fade out towards the shadow
# distance: by _LightShadowData.z and .w of the view depth, or of the distance from the fade sphere's centre
# (vexil_ShadowFadeCenterAndType.w 1); the collector fades the screen-space map itself.
SHADOW_FADE = r'''uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
'''


def receiver_fragment(keywords):
    if not any(k in SHADOW_KEYWORDS for k in keywords):
        return '#define SHADOW_ATTENUATION 1.0\n'
    soft = 'SHADOWS_SOFT' in keywords
    out = 'uniform highp vec4 _LightShadowData;\nIN_F highp vec3 shadowWorld;\nIN_F highp vec4 shadowScreen;\n'
    if 'SHADOWS_SCREEN' in keywords:
        return out + r'''uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
'''
    out += SHADOW_FADE
    if soft:
        out += ''.join('uniform highp vec4 _ShadowOffsets%d;\n' % i for i in range(4))
    if 'SHADOWS_CUBE' in keywords:
        out += r'''uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
highp float CubeTap(highp vec3 direction, highp float distance)
{
#ifdef PACKED_CUBE
    highp float stored =
        dot(TEXCUBE(_ShadowMapTexture, direction), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
#else
    highp float stored = TEXCUBE(_ShadowMapTexture, direction).r;
#endif
    return stored < distance ? 0.0 : 1.0;
}
highp float ShadowAttenuation()
{
    highp vec3 direction = shadowWorld - _LightPositionRange.xyz;
    highp float distance = length(direction) * _LightPositionRange.w * 0.97;
'''
        if soft:
            out += r'''    highp float t = 2.0 * _ShadowOffsets3.x * length(direction);
    highp float lit = (CubeTap(direction + vec3(t, t, t), distance) + CubeTap(direction + vec3(-t, -t, t), distance) +
                       CubeTap(direction + vec3(-t, t, -t), distance) + CubeTap(direction + vec3(t, -t, -t), distance)) *
                      0.25;
'''
        else:
            out += '    highp float lit = CubeTap(direction, distance);\n'
    else:
        if 'SHADOWS_NATIVE' in keywords:
            out += r'''uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
'''
        else:
            out += r'''uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
'''
        out += r'''uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
'''
        if soft:
            out += r'''    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
'''
        else:
            out += '    highp float lit = DepthTap(coord);\n'
    return out + ('    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);\n}\n'
                  '#define SHADOW_ATTENUATION ShadowAttenuation()\n')


BASE_VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
uniform highp vec4 vexil_SHAr;
uniform highp vec4 vexil_SHAg;
uniform highp vec4 vexil_SHAb;
uniform highp vec4 vexil_SHBr;
uniform highp vec4 vexil_SHBg;
uniform highp vec4 vexil_SHBb;
uniform highp vec4 vexil_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 vexil_4LightPosX0;
uniform highp vec4 vexil_4LightPosY0;
uniform highp vec4 vexil_4LightPosZ0;
uniform highp vec4 vexil_4LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightColor3;
#endif
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 vertexLight;
OUT_V highp float fogCoord;
''' + RECEIVER_VERTEX_OUT + r'''void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
''' + RECEIVER_VERTEX_MAIN + r'''    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldNormal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nn = n.xyzz * n.yzzx;
    highp vec3 light = vec3(dot(vexil_SHAr, n1), dot(vexil_SHAg, n1), dot(vexil_SHAb, n1));
    light += vec3(dot(vexil_SHBr, nn), dot(vexil_SHBg, nn), dot(vexil_SHBb, nn));
    light += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
#ifdef VERTEXLIGHT_ON
    highp vec4 dx = vexil_4LightPosX0 - world.x;
    highp vec4 dy = vexil_4LightPosY0 - world.y;
    highp vec4 dz = vexil_4LightPosZ0 - world.z;
    highp vec4 d2 = max(dx * dx + dy * dy + dz * dz, vec4(0.000001));
    highp vec4 ndotl = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(d2));
    highp vec4 lit = ndotl / (1.0 + d2 * vexil_4LightAtten0);
    light += vexil_LightColor0.rgb * lit.x + vexil_LightColor1.rgb * lit.y + vexil_LightColor2.rgb * lit.z +
             vexil_LightColor3.rgb * lit.w;
#endif
    vertexLight = light;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
'''

FOG_FUNCTION = r'''uniform highp vec4 vexil_FogParams;
// How much of the surface's colour is left at the distance: 1 without fog.
highp float SurfaceLeft(highp float z)
{
#if defined(FOG_LINEAR)
    return clamp(z * vexil_FogParams.z + vexil_FogParams.w, 0.0, 1.0);
#elif defined(FOG_EXP)
    return clamp(exp2(-z * vexil_FogParams.y), 0.0, 1.0);
#elif defined(FOG_EXP2)
    highp float f = z * vexil_FogParams.x;
    return clamp(exp2(-f * f), 0.0, 1.0);
#else
    return 1.0;
#endif
}
'''

BASE_FRAGMENT = r'''#ifdef FRAGMENT
''' + RECEIVER_EXTENSION + r'''uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
''' + FOG_FUNCTION + r'''@RECEIVER@
IN_F highp vec3 worldNormal;
IN_F highp vec3 vertexLight;
IN_F highp float fogCoord;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec3 n = normalize(worldNormal);
    highp vec3 c =
        _Color.rgb * (vertexLight + _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * SHADOW_ATTENUATION));
    FRAG = vec4(mix(vexil_FogColor.rgb, c, SurfaceLeft(fogCoord)), 1.0);
}
#endif
'''

ADD_VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
''' + RECEIVER_VERTEX_OUT + r'''void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
''' + RECEIVER_VERTEX_MAIN + r'''    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
'''

ADD_FRAGMENT = r'''#ifdef FRAGMENT
''' + RECEIVER_EXTENSION + r'''uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT) || defined(DIRECTIONAL_COOKIE)
uniform lowp sampler2D _LightTexture0;
#elif defined(POINT_COOKIE)
uniform lowp samplerCube _LightTexture0;
#endif
''' + FOG_FUNCTION + r'''@RECEIVER@
IN_F highp vec3 worldNormal;
IN_F highp vec3 worldPosition;
IN_F highp float fogCoord;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
// The falloff with the squared distance over the squared range (the lights' attenuation ramp, as computed).
highp float Falloff(highp float d)
{
    if (d >= 1.0)
        return 0.0;
    highp float value = 1.0 / (1.0 + 25.0 * d);
    if (d > 0.64)
        value *= 1.0 - (d - 0.64) / 0.36;
    return value;
}
void main()
{
    highp vec3 n = normalize(worldNormal);
#if defined(DIRECTIONAL)
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp float atten = 1.0;
#elif defined(DIRECTIONAL_COOKIE)
    // The cookie laid across the light's direction: its matrix maps the point to the cookie's coordinates.
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp float atten = TEX2D(_LightTexture0, (_LightMatrix0 * vec4(worldPosition, 1.0)).xy).a;
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#elif defined(POINT_COOKIE)
    // The cube cookie looked up along the light-space direction to the point.
    highp float atten = TEXCUBE(_LightTexture0, lightSpace.xyz).a * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
'''

FOGS = [None, 'FOG_LINEAR', 'FOG_EXP', 'FOG_EXP2']

# The vertex-lit path's pass: the device's eight light slots (a switched-off one has no colour) and its ambient,
# per vertex.
DEVICE_LIGHT_SLOTS = 8
VERTEX_LIT_VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
''' + ''.join('uniform highp vec4 vexil_LightPosition%d;\nuniform highp vec4 vexil_SpotDirection%d;\n'
              'uniform highp vec4 vexil_LightAtten%d;\nuniform highp vec4 vexil_LightColor%d;\n' % ((i,) * 4)
              for i in range(DEVICE_LIGHT_SLOTS)) + r'''OUT_V highp vec3 vertexLight;
OUT_V highp float fogCoord;
// One device light at the eye-space point: its position (w 0: the direction towards the light), its spot axis
// towards the light with the cone's cosine and falloff in the attenuation's x and y (-1 and 1 for a light without
// a cone), the quadratic attenuation in z and the squared range in w.
highp vec3 DeviceLight(highp vec3 eye, highp vec3 n, highp vec4 position, highp vec4 spot, highp vec4 atten,
                       highp vec4 colour)
{
    highp vec3 toLight = position.xyz - eye * position.w;
    highp float d2 = max(dot(toLight, toLight), 0.000001);
    toLight *= inversesqrt(d2);
    highp float falloff = position.w != 0.0 && d2 > atten.w ? 0.0 : 1.0 / (1.0 + d2 * atten.z);
    falloff *= clamp((max(dot(toLight, spot.xyz), 0.0) - atten.x) * atten.y, 0.0, 1.0);
    return colour.rgb * (max(0.0, dot(n, toLight)) * falloff);
}
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 eye = glstate_matrix_modelview0 * _glesVertex;
    highp vec3 n = normalize((glstate_matrix_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    // The fixed-function ambient is half the scene's.
    highp vec3 light = glstate_lightmodel_ambient.rgb * 2.0;
''' + ''.join('    light += DeviceLight(eye.xyz, n, vexil_LightPosition%d, vexil_SpotDirection%d, vexil_LightAtten%d, '
              'vexil_LightColor%d);\n' % ((i,) * 4) for i in range(DEVICE_LIGHT_SLOTS)) + r'''    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
'''

VERTEX_LIT_FRAGMENT = r'''#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
''' + FOG_FUNCTION + r'''IN_F highp vec3 vertexLight;
IN_F highp float fogCoord;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    FRAG = vec4(mix(vexil_FogColor.rgb, _Color.rgb * vertexLight, SurfaceLeft(fogCoord)), 1.0);
}
#endif
'''

# The light pre-pass and deferred passes: the world normal, and the clip position where the final pass reads the
# light buffer.
PATH_VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec4 screen;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    screen = gl_Position;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
'''

PREPASS_BASE_FRAGMENT = r'''#ifdef FRAGMENT
IN_F highp vec3 worldNormal;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    // The normal as n * 0.5 + 0.5, specular power 0.
    FRAG = vec4(normalize(worldNormal) * 0.5 + 0.5, 0.0);
}
#endif
'''

PREPASS_FINAL_FRAGMENT = r'''#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
''' + FOG_FUNCTION + r'''IN_F highp vec4 screen;
IN_F highp float fogCoord;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec3 buffer = TEX2D(_LightBuffer, screen.xy / screen.w * 0.5 + 0.5).rgb;
#ifdef VEXIL_HDR_ON
    highp vec3 light = buffer;
#else
    // The LDR buffer keeps the light as exp2(-light).
    highp vec3 light = -log2(max(buffer, vec3(1.0 / 65536.0)));
#endif
    highp vec3 c = _Color.rgb * (vexil_Ambient.rgb + light);
    FRAG = vec4(mix(vexil_FogColor.rgb, c, SurfaceLeft(fogCoord)), 1.0);
}
#endif
'''

# OpenGL ES 3 writes the four targets: albedo, specular, normal and the ambient share the light passes add to
# (kept as exp2(-light) in an LDR target). OpenGL ES 2 has one target and never runs the deferred path: its
# program writes the albedo alone.
DEFERRED_FRAGMENT = {
    2: r'''#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main()
{
    gl_FragColor = vec4(_Color.rgb, 1.0);
}
#endif
''',
    3: r'''#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
IN_F highp vec3 worldNormal;
layout(location = 0) out lowp vec4 albedo;
layout(location = 1) out lowp vec4 specular;
layout(location = 2) out lowp vec4 normal;
layout(location = 3) out lowp vec4 emission;
void main()
{
    albedo = vec4(_Color.rgb, 1.0);
    specular = vec4(0.0);
    normal = vec4(normalize(worldNormal) * 0.5 + 0.5, 1.0);
    highp vec3 ambient = _Color.rgb * vexil_Ambient.rgb;
#ifdef VEXIL_HDR_ON
    emission = vec4(ambient, 1.0);
#else
    emission = vec4(exp2(-ambient), 1.0);
#endif
}
#endif
''',
}

# The shadow caster pass: the depth alone into a spot or directional light's map ("SHADOWS_DEPTH"); into a point
# light's cube the distance from the light over its range ("SHADOWS_CUBE"), packed into the four 8-bit channels
# on OpenGL ES 2 (whose cube is ARGB32), in the red channel on OpenGL ES 3.
# A depth map's caster lies behind its surface by the light's vexil_LightShadowBias, so that a lit face does not
# shadow itself where the map's texels cut it at a slant: moved in along its world normal by the normal bias (.z,
# world units: the light's normal bias times the map's texel) times the sine of the angle between the normal and
# the light (a face turned to the light keeps its place, one seen edge-on moves the whole bias), then its clip
# depth pushed away from the light by .x over w (a directional light's orthographic map has w 1, so .x is the
# clip-space offset of the light's bias; over a spot light's perspective the same division keeps the push an even
# distance), at most the whole clip depth. A point light's cube compares its distances with a margin of its own.
SHADOW_VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
#ifdef SHADOWS_DEPTH
uniform highp mat4 _World2Object;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 vexil_LightShadowBias;
#endif
OUT_V highp vec3 world;
void main()
{
    world = (_Object2World * _glesVertex).xyz;
#ifdef SHADOWS_DEPTH
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 toLight = _WorldSpaceLightPos0.w == 0.0 ? _WorldSpaceLightPos0.xyz
                                                       : normalize(_WorldSpaceLightPos0.xyz - world);
    highp float cosine = clamp(dot(n, toLight), -1.0, 1.0);
    highp vec3 inset = n * (vexil_LightShadowBias.z * sqrt(1.0 - cosine * cosine));
    highp vec4 clip = glstate_matrix_mvp * (_glesVertex - _World2Object * vec4(inset, 0.0));
    clip.z += clip.w > 0.0 ? min(vexil_LightShadowBias.x / clip.w, clip.w) : 0.0;
    gl_Position = clip;
#else
    gl_Position = glstate_matrix_mvp * _glesVertex;
#endif
}
#endif
'''

SHADOW_FRAGMENT = {
    2: r'''#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
IN_F highp vec3 world;
void main()
{
#ifdef SHADOWS_CUBE
    highp float d = min(length(world - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999);
    highp vec4 bytes = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * d);
    gl_FragColor = bytes - bytes.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
#else
    gl_FragColor = vec4(0.0);
#endif
}
#endif
''',
    3: r'''#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
IN_F highp vec3 world;
out highp vec4 fragColor;
void main()
{
#ifdef SHADOWS_CUBE
    highp float d = length(world - _LightPositionRange.xyz) * _LightPositionRange.w;
    fragColor = vec4(d, d, d, 1.0);
#else
    fragColor = vec4(0.0);
#endif
}
#endif
''',
}

# The meta pass: the albedo (_Color) or the emission (none: black) in the realtime lightmap's atlas space, the mesh
# placed by its second UVs through vexil_DynamicLightmapST (its first through vexil_LightmapST when
# vexil_MetaVertexControl.x is set), the albedo divided by the output boost and both capped at
# vexil_MaxOutputValue; alpha 1 marks the texels covered.
META_VERTEX = r'''#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
uniform highp vec4 vexil_DynamicLightmapST;
uniform highp vec4 vexil_MetaVertexControl;
void main()
{
    highp vec2 uv = vexil_MetaVertexControl.x > 0.5 ? _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw
                                                    : _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
}
#endif
'''

META_FRAGMENT = r'''#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_MetaFragmentControl;
uniform highp float vexil_OneOverOutputBoost;
uniform highp float vexil_MaxOutputValue;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec3 albedo = min(_Color.rgb * vexil_OneOverOutputBoost, vec3(vexil_MaxOutputValue));
    highp vec3 emission = vec3(0.0);
    FRAG = vec4(vexil_MetaFragmentControl.x > 0.5 ? albedo : emission, 1.0);
}
#endif
'''

META_BINDS = ['Bind "vertex" Vertex', 'Bind "texcoord" TexCoord0', 'Bind "texcoord1" TexCoord1']


def subprogram(api, keywords, vertex, fragment, binds):
    head, defines = API[api]
    out = '            SubProgram "gles " {\n'
    if keywords:
        out += '                Keywords { ' + ' '.join('"%s"' % k for k in keywords) + ' }\n'
    for b in binds:
        out += '                ' + b + '\n'
    out += head + defines
    if any(k in SHADOW_KEYWORDS for k in keywords):
        out += SHADOW_API[api]
    else:
        if 'POINT_COOKIE' in keywords:
            out += COOKIE_CUBE_API[api]
        # An unshadowed variant carries none of the receiver's code.
        for part in (RECEIVER_VERTEX_OUT, RECEIVER_VERTEX_MAIN, RECEIVER_EXTENSION):
            vertex, fragment = vertex.replace(part, ''), fragment.replace(part, '')
    for k in keywords:
        out += '#define %s 1\n' % k
    out += vertex + fragment.replace('@RECEIVER@\n', receiver_fragment(keywords)) + '"\n            }\n'
    return out

def passblock(tags, state, variants, vertex, fragment, binds=('Bind "vertex" Vertex', 'Bind "normal" Normal')):
    out = '    Pass {\n        Tags { %s }\n        %s\n        Program "vp" {\n' % (tags, state)
    for api in (2, 3):
        body = fragment[api] if isinstance(fragment, dict) else fragment  # a body per renderer, or one for both
        for keywords in (variants(api) if callable(variants) else variants):
            out += subprogram(api, keywords, vertex, body, binds)
    out += '        }\n    }\n'
    return out

# A receiver's shadow keywords per light type and renderer: a spot or directional light's depth map, read by
# comparison where the device has it ("SHADOWS_NATIVE"), four taps for soft shadows (not on OpenGL ES 2, which
# draws them hard), a directional light's screen-space map, a point light's cube.
def depth_shadows(api):
    hard = [('SHADOWS_DEPTH',), ('SHADOWS_DEPTH', 'SHADOWS_NATIVE')]
    return hard + ([k + ('SHADOWS_SOFT',) for k in hard] if api == 3 else [])


def light_shadows(light, api):
    light = light.replace('_COOKIE', '')  # a cookie light is shadowed as its type is
    if light == 'POINT':
        return [(), ('SHADOWS_CUBE',)] + ([('SHADOWS_CUBE', 'SHADOWS_SOFT')] if api == 3 else [])
    return [()] + depth_shadows(api) + ([('SHADOWS_SCREEN',)] if light == 'DIRECTIONAL' else [])


def base_variants(api):
    return [tuple(k for k in (vl,) + shadow + (fog,) if k) for shadow in light_shadows('DIRECTIONAL', api)
            for vl in (None, 'VERTEXLIGHT_ON') for fog in FOGS]


def add_variants(api):
    return [tuple(k for k in (light,) + shadow + (fog,) if k) for light in ('POINT', 'SPOT', 'DIRECTIONAL', 'POINT_COOKIE', 'DIRECTIONAL_COOKIE')
            for shadow in light_shadows(light, api) for fog in FOGS]


vertex_variants = [tuple(k for k in (fog,) if k) for fog in FOGS]
final_variants = [tuple(k for k in (hdr, fog) if k) for hdr in (None, 'VEXIL_HDR_ON') for fog in FOGS]
deferred_variants = [(), ('VEXIL_HDR_ON',)]
caster_variants = [('SHADOWS_DEPTH',), ('SHADOWS_CUBE',)]


# A shader of another surface than the lit shader's albedo of _Color: its declarations (uniforms, the texture
# coordinate it reads and a Surface() that sets surfaceAlbedo, with whatever else its highlight reads) stand where
# the body declares _Color, Surface() runs first in the fragment's main and surfaceAlbedo is lit where _Color.rgb
# was. A surface with a highlight (SurfaceHighlight(n, toLight, light), its text in `highlight`) adds it to each
# forward pass's light, reading the world position the vertex hands on.
class Surface:
    def __init__(self, declarations, highlight=None):
        self.declarations = declarations
        self.highlight = highlight


SURFACE_BINDS = ('Bind "vertex" Vertex', 'Bind "normal" Normal', 'Bind "texcoord" TexCoord0')


def _replace_once(text, old, new):
    if text.count(old) != 1:
        raise ValueError('the lit body holds %d of %r, not one' % (text.count(old), old))
    return text.replace(old, new)


def surface_vertex(vertex, world=False):
    """The vertex body handing the fragment the texture coordinate, and for a highlight the world position."""
    out = _replace_once(vertex, 'IN_V highp vec4 _glesVertex;\n',
                        'IN_V highp vec4 _glesVertex;\nIN_V highp vec4 _glesMultiTexCoord0;\n')
    out = _replace_once(out, 'void main()\n', 'OUT_V highp vec2 uv;\n' +
                        ('OUT_V highp vec3 surfaceWorld;\n' if world else '') + 'void main()\n')
    position = '    gl_Position = glstate_matrix_mvp * _glesVertex;\n'
    return _replace_once(out, position, position + '    uv = _glesMultiTexCoord0.xy;\n' +
                         ('    surfaceWorld = (_Object2World * _glesVertex).xyz;\n' if world else ''))


# Where the forward passes' light is final: the highlight joins it there, lit by the same light and shadow.
HIGHLIGHT_AT = {
    'base': ('    FRAG = vec4(mix(vexil_FogColor.rgb, c, SurfaceLeft(fogCoord)), 1.0);\n',
             '    c += SurfaceHighlight(n, _WorldSpaceLightPos0.xyz, _LightColor0.rgb * SHADOW_ATTENUATION);\n'),
    'add': ('    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);\n',
            '    c += SurfaceHighlight(n, toLight, _LightColor0.rgb * (atten * SHADOW_ATTENUATION));\n'),
}


def surface_fragment(fragment, surface, highlight_at=None, additive=False):
    """The fragment body lighting the surface's albedo. `highlight_at` ('base' or 'add') adds the surface's
    highlight to that forward pass's light; `additive` is for a pass blended onto one that drew the same pixels
    (a further splat pass): its fog fades its own light and leaves the fog's colour to the first pass."""
    if isinstance(fragment, dict):
        return {api: surface_fragment(body, surface, highlight_at, additive) for api, body in fragment.items()}
    out = fragment.replace('_Color.rgb', 'surfaceAlbedo')
    out = _replace_once(out, 'uniform lowp vec4 _Color;\n', surface.declarations)
    main = 'void main()\n{\n'
    if highlight_at is not None and surface.highlight is not None:
        at, line = HIGHLIGHT_AT[highlight_at]
        out = _replace_once(out, at, line + at)
        out = _replace_once(out, main, 'uniform highp vec4 _WorldSpaceCameraPos;\nIN_F highp vec3 surfaceWorld;\n' +
                            surface.highlight + main)
    out = _replace_once(out, main, main + '    Surface();\n')
    if additive:
        out = re.sub(r'mix\(vexil_FogColor\.rgb, ([^,]+), SurfaceLeft\(fogCoord\)\)', r'\1 * SurfaceLeft(fogCoord)', out)
    return out


# A surface whose vertices are placed by its own code (a bent tree, swaying grass, a billboard turned to the
# camera): the attributes it reads (those the vertex body lacks are declared), its declarations (uniforms, the
# varyings it hands its surface) before the vertex body's main, and its setup opening main with the object-space
# `shapedVertex` and `shapedNormal` and setting those varyings; the body lights the shaped vertex where it read
# the mesh's.
class Shape:
    def __init__(self, attributes, declarations, setup):
        self.attributes = attributes  # (type, name) pairs
        self.declarations = declarations
        self.setup = setup


def shaped_vertex(vertex, shape):
    head, body = _replace_once(vertex, 'void main()\n{\n', '@MAIN@').split('@MAIN@')
    body = body.replace('_glesVertex', 'shapedVertex').replace('_glesNormal', 'shapedNormal')
    attributes = ''.join('IN_V %s %s;\n' % (kind, name) for kind, name in shape.attributes
                         if (' %s;' % name) not in head)
    return head + attributes + shape.declarations + 'void main()\n{\n' + shape.setup + body


def surface_caster(fragment, surface):
    """The shadow caster's fragment body dropping what the surface drops (its Surface() discards cut texels)."""
    if isinstance(fragment, dict):
        return {api: surface_caster(body, surface) for api, body in fragment.items()}
    return _replace_once(fragment, 'void main()\n{\n', surface.declarations + 'void main()\n{\n    Surface();\n')
