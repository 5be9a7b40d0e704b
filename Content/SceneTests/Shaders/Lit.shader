// The lit test shader of the scene tests: the forward path's base pass ("FORWARDBASE": the ambient and the lights
// folded into the harmonics, up to four vertex lights under "VERTEXLIGHT_ON", the main directional light per pixel)
// and its additive pass ("FORWARDADD": one point, spot or directional light per draw); the vertex-lit path's pass
// ("Vertex": the device's light slots per vertex); the light pre-pass path's "PrePassBase" (the normal) and
// "PrePassFinal" (the light buffer and the ambient); the shadow maps' "ShadowCaster" (the depth, or a point
// light's distance under "SHADOWS_CUBE"); the deferred path's "Deferred" (the G-buffer, the ambient share
// in the fourth target); each with the fog of the render settings ("FOG_LINEAR", "FOG_EXP", "FOG_EXP2") but the
// deferred one (that path draws without fog), the pre-pass final and deferred ones with an HDR camera's
// "VEXIL_HDR_ON", for OpenGL ES 2 and 3. The forward passes receive the shadows of their light: a spot or
// directional light's depth map ("SHADOWS_DEPTH", compared by the sampler under "SHADOWS_NATIVE"), a point light's
// cube of distances ("SHADOWS_CUBE", packed into ARGB32 on OpenGL ES 2), a directional light's screen-space map
// ("SHADOWS_SCREEN"), four taps under "SHADOWS_SOFT" (OpenGL ES 3, whose devices draw soft shadows); the light's
// share is scaled by how much of it the map lets through, 1 - strength in full shadow.
// A face of albedo A lit by the ambient C and a directional light of colour L at angle t shows A x (C + L x cos t);
// a point or spot light adds A x L x cos t x falloff(d^2 / range^2) with the attenuation ramp's falloff, a spot
// light's also scaled by its cookie's alpha where the cone projects the point (per vertex in the vertex-lit pass, with the device's quadratic attenuation 1 / (1 + 25 d^2 / range^2) and nothing beyond the
// range); fog blends towards its colour by the distance along the view. The pre-pass and deferred paths keep an LDR
// camera's light as exp2(-light) in 8-bit targets, so their faces show the same light through that rounding. Each sub-program is its pass's one body behind the #define
// lines of its variant, written by MakeLitShader.py beside it: change the bodies or the variants there.
Shader "Vexil Tests/Lit" {
Properties {
    _Color ("Albedo", Color) = (1,1,1,1)
}
SubShader {
    Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
    Pass {
        Tags { "LightMode" = "ForwardBase" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_LINEAR 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_EXP 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_EXP2 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VERTEXLIGHT_ON 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VERTEXLIGHT_ON 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VERTEXLIGHT_ON 1
#define FOG_EXP 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VERTEXLIGHT_ON 1
#define FOG_EXP2 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_SCREEN 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_SCREEN 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_SCREEN 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_LINEAR 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_EXP 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_EXP2 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VERTEXLIGHT_ON 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VERTEXLIGHT_ON 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VERTEXLIGHT_ON 1
#define FOG_EXP 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VERTEXLIGHT_ON 1
#define FOG_EXP2 1
#ifdef VERTEX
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
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_SCREEN 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_SCREEN 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_SCREEN 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_SCREEN 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define FOG_EXP 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
            SubProgram "gles " {
                Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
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
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "ForwardAdd" }
        ZTest LEqual ZWrite Off Cull Back Blend One One
        Program "vp" {
            SubProgram "gles " {
                Keywords { "POINT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define POINT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define POINT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define POINT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define POINT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define POINT 1
#define SHADOWS_CUBE 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define POINT 1
#define SHADOWS_CUBE 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define POINT 1
#define SHADOWS_CUBE 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define SPOT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define SPOT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define SPOT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define SPOT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define DIRECTIONAL 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define DIRECTIONAL 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define DIRECTIONAL 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define DIRECTIONAL 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define POINT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define POINT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define POINT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define POINT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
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
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp samplerCube _ShadowMapTexture;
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
    highp float t = 2.0 * _ShadowOffsets3.x * length(direction);
    highp float lit = (CubeTap(direction + vec3(t, t, t), distance) + CubeTap(direction + vec3(-t, -t, t), distance) +
                       CubeTap(direction + vec3(-t, t, -t), distance) + CubeTap(direction + vec3(t, -t, -t), distance)) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp samplerCube _ShadowMapTexture;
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
    highp float t = 2.0 * _ShadowOffsets3.x * length(direction);
    highp float lit = (CubeTap(direction + vec3(t, t, t), distance) + CubeTap(direction + vec3(-t, -t, t), distance) +
                       CubeTap(direction + vec3(-t, t, -t), distance) + CubeTap(direction + vec3(t, -t, -t), distance)) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp samplerCube _ShadowMapTexture;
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
    highp float t = 2.0 * _ShadowOffsets3.x * length(direction);
    highp float lit = (CubeTap(direction + vec3(t, t, t), distance) + CubeTap(direction + vec3(-t, -t, t), distance) +
                       CubeTap(direction + vec3(-t, t, -t), distance) + CubeTap(direction + vec3(t, -t, -t), distance)) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define POINT 1
#define SHADOWS_CUBE 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp samplerCube _ShadowMapTexture;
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
    highp float t = 2.0 * _ShadowOffsets3.x * length(direction);
    highp float lit = (CubeTap(direction + vec3(t, t, t), distance) + CubeTap(direction + vec3(-t, -t, t), distance) +
                       CubeTap(direction + vec3(-t, t, -t), distance) + CubeTap(direction + vec3(t, -t, -t), distance)) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define SPOT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define SPOT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define SPOT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define SPOT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define DIRECTIONAL 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define DIRECTIONAL 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define DIRECTIONAL 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define DIRECTIONAL 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
#define SHADOW_ATTENUATION 1.0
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp mat4 vexil_MatrixV;
highp float ShadowFade()
{
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : -(vexil_MatrixV * vec4(shadowWorld, 1.0)).z;
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 vexil_MatrixV;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp float fogCoord;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
OUT_V highp vec3 shadowWorld;
OUT_V highp vec4 shadowScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 world = _Object2World * _glesVertex;
#if defined(SHADOWS_DEPTH) || defined(SHADOWS_CUBE) || defined(SHADOWS_SCREEN)
    shadowWorld = world.xyz;
    shadowScreen = gl_Position;
#endif
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldPosition = world.xyz;
    fogCoord = -(vexil_MatrixV * world).z;
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
#endif
uniform highp vec4 vexil_FogParams;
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
uniform highp vec4 _LightShadowData;
IN_F highp vec3 shadowWorld;
IN_F highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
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
#else
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition);
    highp vec4 lightSpace = _LightMatrix0 * vec4(worldPosition, 1.0);
#if defined(SPOT)
    // The cone through the light's cookie (the scene's soft round one when the light has none): the projected
    // point lies within half a unit of the axis inside the cone, the cookie's centre on the axis; nothing behind.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? TEX2D(_LightTexture0, across + 0.5).a : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * SHADOW_ATTENUATION);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "Vertex" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_LINEAR 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_EXP 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_EXP2 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 vexil_LightPosition0;
uniform highp vec4 vexil_SpotDirection0;
uniform highp vec4 vexil_LightAtten0;
uniform highp vec4 vexil_LightColor0;
uniform highp vec4 vexil_LightPosition1;
uniform highp vec4 vexil_SpotDirection1;
uniform highp vec4 vexil_LightAtten1;
uniform highp vec4 vexil_LightColor1;
uniform highp vec4 vexil_LightPosition2;
uniform highp vec4 vexil_SpotDirection2;
uniform highp vec4 vexil_LightAtten2;
uniform highp vec4 vexil_LightColor2;
uniform highp vec4 vexil_LightPosition3;
uniform highp vec4 vexil_SpotDirection3;
uniform highp vec4 vexil_LightAtten3;
uniform highp vec4 vexil_LightColor3;
uniform highp vec4 vexil_LightPosition4;
uniform highp vec4 vexil_SpotDirection4;
uniform highp vec4 vexil_LightAtten4;
uniform highp vec4 vexil_LightColor4;
uniform highp vec4 vexil_LightPosition5;
uniform highp vec4 vexil_SpotDirection5;
uniform highp vec4 vexil_LightAtten5;
uniform highp vec4 vexil_LightColor5;
uniform highp vec4 vexil_LightPosition6;
uniform highp vec4 vexil_SpotDirection6;
uniform highp vec4 vexil_LightAtten6;
uniform highp vec4 vexil_LightColor6;
uniform highp vec4 vexil_LightPosition7;
uniform highp vec4 vexil_SpotDirection7;
uniform highp vec4 vexil_LightAtten7;
uniform highp vec4 vexil_LightColor7;
OUT_V highp vec3 vertexLight;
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
    light += DeviceLight(eye.xyz, n, vexil_LightPosition0, vexil_SpotDirection0, vexil_LightAtten0, vexil_LightColor0);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition1, vexil_SpotDirection1, vexil_LightAtten1, vexil_LightColor1);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition2, vexil_SpotDirection2, vexil_LightAtten2, vexil_LightColor2);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition3, vexil_SpotDirection3, vexil_LightAtten3, vexil_LightColor3);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition4, vexil_SpotDirection4, vexil_LightAtten4, vexil_LightColor4);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition5, vexil_SpotDirection5, vexil_LightAtten5, vexil_LightColor5);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition6, vexil_SpotDirection6, vexil_LightAtten6, vexil_LightColor6);
    light += DeviceLight(eye.xyz, n, vexil_LightPosition7, vexil_SpotDirection7, vexil_LightAtten7, vexil_LightColor7);
    vertexLight = light;
    fogCoord = -eye.z;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_FogColor;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec3 vertexLight;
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
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "PrePassBase" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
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
#ifdef FRAGMENT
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
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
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
#ifdef FRAGMENT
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
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "PrePassFinal" }
        ZTest LEqual ZWrite Off Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_LINEAR 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_EXP 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define FOG_EXP2 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VEXIL_HDR_ON 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VEXIL_HDR_ON 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VEXIL_HDR_ON 1
#define FOG_EXP 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VEXIL_HDR_ON 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_LINEAR 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_EXP 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define FOG_EXP2 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VEXIL_HDR_ON 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" "FOG_LINEAR" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VEXIL_HDR_ON 1
#define FOG_LINEAR 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" "FOG_EXP" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VEXIL_HDR_ON 1
#define FOG_EXP 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" "FOG_EXP2" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VEXIL_HDR_ON 1
#define FOG_EXP2 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp vec4 vexil_Ambient;
uniform highp vec4 vexil_FogColor;
uniform sampler2D _LightBuffer;
uniform highp vec4 vexil_FogParams;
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
IN_F highp vec4 screen;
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
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "ShadowCaster" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
OUT_V highp vec3 world;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_CUBE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
OUT_V highp vec3 world;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_DEPTH 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
OUT_V highp vec3 world;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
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
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_CUBE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define SHADOWS_CUBE 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
OUT_V highp vec3 world;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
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
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "Deferred" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main()
{
    gl_FragColor = vec4(_Color.rgb, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define VEXIL_HDR_ON 1
#ifdef VERTEX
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
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main()
{
    gl_FragColor = vec4(_Color.rgb, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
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
#ifdef FRAGMENT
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
"
            }
            SubProgram "gles " {
                Keywords { "VEXIL_HDR_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define VEXIL_HDR_ON 1
#ifdef VERTEX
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
#ifdef FRAGMENT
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
"
            }
        }
    }
}
}
