// A seven-tap blur along "offsets" (in texture coordinates per tap), weights 0.4, 0.15, 0.1, 0.05 each side.
Shader "Hidden/SeparableBlur" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    offsets ("Offsets", Vector) = (0, 0, 0, 0)
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
OUT_V highp vec2 uv;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
uniform sampler2D _MainTex;
uniform highp vec4 offsets;
void main()
{
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += TEX2D(_MainTex, uv + offsets.xy) * 0.15;
    sum += TEX2D(_MainTex, uv - offsets.xy) * 0.15;
    sum += TEX2D(_MainTex, uv + offsets.xy * 2.0) * 0.1;
    sum += TEX2D(_MainTex, uv - offsets.xy * 2.0) * 0.1;
    sum += TEX2D(_MainTex, uv + offsets.xy * 3.0) * 0.05;
    sum += TEX2D(_MainTex, uv - offsets.xy * 3.0) * 0.05;
    FRAG = sum;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
OUT_V highp vec2 uv;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
uniform sampler2D _MainTex;
uniform highp vec4 offsets;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += TEX2D(_MainTex, uv + offsets.xy) * 0.15;
    sum += TEX2D(_MainTex, uv - offsets.xy) * 0.15;
    sum += TEX2D(_MainTex, uv + offsets.xy * 2.0) * 0.1;
    sum += TEX2D(_MainTex, uv - offsets.xy * 2.0) * 0.1;
    sum += TEX2D(_MainTex, uv + offsets.xy * 3.0) * 0.05;
    sum += TEX2D(_MainTex, uv - offsets.xy * 3.0) * 0.05;
    FRAG = sum;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
