// The lit test shader of the scene tests: the forward path's base pass ("FORWARDBASE": the ambient and the lights
// folded into the harmonics, up to four vertex lights under "VERTEXLIGHT_ON", the main directional light per pixel)
// and its additive pass ("FORWARDADD": one point, spot or directional light per draw), each with the fog of the
// render settings ("FOG_LINEAR", "FOG_EXP", "FOG_EXP2"), for OpenGL ES 2 and 3.
// A face of albedo A lit by the ambient C and a directional light of colour L at angle t shows A x (C + L x cos t);
// a point or spot light adds A x L x cos t x falloff(d^2 / range^2) with the attenuation ramp's falloff; fog blends
// towards its colour by the distance along the view. Each sub-program is its pass's one body behind the #define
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    highp vec3 c = _Color.rgb * (vertexLight + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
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
    // Inside the cone the projected point lies within half a unit of the axis; a soft edge over its last fifth.
    highp vec2 across = lightSpace.xy / max(lightSpace.w, 0.000001);
    highp float cone = lightSpace.w > 0.0 ? clamp((0.5 - length(across)) * 10.0, 0.0, 1.0) : 0.0;
    highp float atten = cone * Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#else
    highp float atten = Falloff(dot(lightSpace.xyz, lightSpace.xyz));
#endif
#endif
    highp vec3 c = _Color.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten);
    FRAG = vec4(c * SurfaceLeft(fogCoord), 1.0);
}
#endif
"
            }
        }
    }
}
}
