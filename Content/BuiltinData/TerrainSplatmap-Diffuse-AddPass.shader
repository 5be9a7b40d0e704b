// A further splat pass of the terrain (legacy diffuse): the next four splats by the next control texture, added
// onto what the passes before it drew. OpenGL ES 2 and 3.
Shader "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass" {
Properties {
    _Control ("Control (RGBA)", 2D) = "red" {}
    _Splat3 ("Layer 3 (A)", 2D) = "white" {}
    _Splat2 ("Layer 2 (B)", 2D) = "white" {}
    _Splat1 ("Layer 1 (G)", 2D) = "white" {}
    _Splat0 ("Layer 0 (R)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue" = "Geometry-100" "IgnoreProjector" = "True" "RenderType" = "Opaque" "SplatCount" = "4" }
    Pass {
        ZTest LEqual ZWrite Off Cull Back
        Blend One One
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 glstate_lightmodel_ambient;
IN_F highp vec2 uv;

void main()
{
    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec3 colour = weights.r * TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw).rgb;
    colour += weights.g * TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw).rgb;
    colour += weights.b * TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw).rgb;
    colour += weights.a * TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw).rgb;
    // The fixed-function ambient is half the scene's.
    FRAG = vec4(colour * glstate_lightmodel_ambient.rgb * 2.0, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 glstate_lightmodel_ambient;
IN_F highp vec2 uv;
out lowp vec4 fragColor;
#define FRAG fragColor

void main()
{
    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec3 colour = weights.r * TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw).rgb;
    colour += weights.g * TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw).rgb;
    colour += weights.b * TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw).rgb;
    colour += weights.a * TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw).rgb;
    // The fixed-function ambient is half the scene's.
    FRAG = vec4(colour * glstate_lightmodel_ambient.rgb * 2.0, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
