// The realtime GI scenes' surfaces (RealtimeGI's floor, RealtimeGILoad's cubes): the albedo _Color times the flat
// _Ambient plus the renderer's realtime lightmap texel ("DYNAMICLIGHTMAP_ON": vexil_DynamicLightmap at the mesh's
// second UVs through vexil_DynamicLightmapST, decoded from the GI kit's RGBM as colour x alpha x 8), and its "Meta"
// pass (the albedo at those UVs in the system's atlas space), for OpenGL ES 2 and 3.
Shader "Vexil Tests/RealtimeGI Floor" {
Properties {
    _Color ("Albedo", Color) = (1,1,1,1)
    _Ambient ("Ambient", Float) = 0.25
}
SubShader {
    Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
    Pass {
        Tags { "LightMode" = "ForwardBase" }
        ZTest LEqual ZWrite On Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord1" TexCoord1
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_DynamicLightmapST;
OUT_V highp vec2 lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lightmapUV = _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp float _Ambient;
uniform sampler2D vexil_DynamicLightmap;
IN_F highp vec2 lightmapUV;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec3 light = vec3(_Ambient);
#ifdef DYNAMICLIGHTMAP_ON
    // The kit's RGBM: the colour times alpha times 8.
    highp vec4 texel = TEX2D(vexil_DynamicLightmap, lightmapUV);
    light += texel.rgb * texel.a * 8.0;
#endif
    FRAG = vec4(_Color.rgb * light, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DYNAMICLIGHTMAP_ON" }
                Bind "vertex" Vertex
                Bind "texcoord1" TexCoord1
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#define DYNAMICLIGHTMAP_ON 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_DynamicLightmapST;
OUT_V highp vec2 lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lightmapUV = _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp float _Ambient;
uniform sampler2D vexil_DynamicLightmap;
IN_F highp vec2 lightmapUV;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec3 light = vec3(_Ambient);
#ifdef DYNAMICLIGHTMAP_ON
    // The kit's RGBM: the colour times alpha times 8.
    highp vec4 texel = TEX2D(vexil_DynamicLightmap, lightmapUV);
    light += texel.rgb * texel.a * 8.0;
#endif
    FRAG = vec4(_Color.rgb * light, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord1" TexCoord1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_DynamicLightmapST;
OUT_V highp vec2 lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lightmapUV = _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp float _Ambient;
uniform sampler2D vexil_DynamicLightmap;
IN_F highp vec2 lightmapUV;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec3 light = vec3(_Ambient);
#ifdef DYNAMICLIGHTMAP_ON
    // The kit's RGBM: the colour times alpha times 8.
    highp vec4 texel = TEX2D(vexil_DynamicLightmap, lightmapUV);
    light += texel.rgb * texel.a * 8.0;
#endif
    FRAG = vec4(_Color.rgb * light, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DYNAMICLIGHTMAP_ON" }
                Bind "vertex" Vertex
                Bind "texcoord1" TexCoord1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define DYNAMICLIGHTMAP_ON 1
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_DynamicLightmapST;
OUT_V highp vec2 lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lightmapUV = _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform highp float _Ambient;
uniform sampler2D vexil_DynamicLightmap;
IN_F highp vec2 lightmapUV;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec3 light = vec3(_Ambient);
#ifdef DYNAMICLIGHTMAP_ON
    // The kit's RGBM: the colour times alpha times 8.
    highp vec4 texel = TEX2D(vexil_DynamicLightmap, lightmapUV);
    light += texel.rgb * texel.a * 8.0;
#endif
    FRAG = vec4(_Color.rgb * light, 1.0);
}
#endif
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "Meta" }
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord1" TexCoord1
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_DynamicLightmapST;
void main()
{
    highp vec2 uv = _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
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
    FRAG = vec4(vexil_MetaFragmentControl.x > 0.5 ? albedo : vec3(0.0), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord1" TexCoord1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_DynamicLightmapST;
void main()
{
    highp vec2 uv = _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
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
    FRAG = vec4(vexil_MetaFragmentControl.x > 0.5 ? albedo : vec3(0.0), 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
