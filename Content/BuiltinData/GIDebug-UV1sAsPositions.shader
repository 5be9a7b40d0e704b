// The GI debug view's UV layout: each vertex placed at its lightmap UVs (the second UV set through
// vexil_DynamicLightmapST, the first through vexil_LightmapST when _StaticUV1 is set) in the preview's space,
// drawn in _Color, blended over the preview; for OpenGL ES 2 and 3.
Shader "Hidden/GIDebug/UV1sAsPositions" {
Properties {
    _Color ("Colour", Color) = (1,1,1,1)
    _StaticUV1 ("Static UVs", Float) = 0
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off Blend SrcAlpha OneMinusSrcAlpha
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
uniform highp vec4 vexil_DynamicLightmapST;
uniform highp float _StaticUV1;
void main()
{
    highp vec2 uv = _StaticUV1 > 0.5 ? _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw
                                     : _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main() { FRAG = _Color; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
IN_V highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
uniform highp vec4 vexil_DynamicLightmapST;
uniform highp float _StaticUV1;
void main()
{
    highp vec2 uv = _StaticUV1 > 0.5 ? _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw
                                     : _glesMultiTexCoord1.xy * vexil_DynamicLightmapST.xy + vexil_DynamicLightmapST.zw;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main() { FRAG = _Color; }
#endif
"
            }
        }
    }
}
Fallback Off
}
