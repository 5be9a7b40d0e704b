// The ramp's colour at the luminance (0.299 R + 0.587 G + 0.114 B) plus _RampOffset; alpha kept.
Shader "Hidden/Grayscale Effect" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _RampTex ("Ramp", 2D) = "grayscaleRamp" {}
    _RampOffset ("Offset", Float) = 0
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
uniform highp float _RampOffset;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec4 ramp = TEX2D(_RampTex, vec2(y + _RampOffset, 0.5));
    FRAG = vec4(ramp.rgb, c.a);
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
uniform highp float _RampOffset;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec4 ramp = TEX2D(_RampTex, vec2(y + _RampOffset, 0.5));
    FRAG = vec4(ramp.rgb, c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
