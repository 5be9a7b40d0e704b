// Each channel through its own channel of the ramp: (ramp(R).r, ramp(G).g, ramp(B).b); alpha kept.
Shader "Hidden/Color Correction Effect" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _RampTex ("Ramp", 2D) = "grayscaleRamp" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_RampTex] 2D 1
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
uniform sampler2D _RampTex;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float r = TEX2D(_RampTex, vec2(c.r, 0.5)).r;
    float g = TEX2D(_RampTex, vec2(c.g, 0.5)).g;
    float b = TEX2D(_RampTex, vec2(c.b, 0.5)).b;
    FRAG = vec4(r, g, b, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_RampTex] 2D 1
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
uniform sampler2D _RampTex;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float r = TEX2D(_RampTex, vec2(c.r, 0.5)).r;
    float g = TEX2D(_RampTex, vec2(c.g, 0.5)).g;
    float b = TEX2D(_RampTex, vec2(c.b, 0.5)).b;
    FRAG = vec4(r, g, b, c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
