// Ghosts: the bright image mirrored about the centre at four scales, each tinted by its colour, added over the
// target.
Shader "Hidden/LensFlareCreate" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    colorA ("A", Color) = (0, 0, 0, 0)
    colorB ("B", Color) = (0, 0, 0, 0)
    colorC ("C", Color) = (0, 0, 0, 0)
    colorD ("D", Color) = (0, 0, 0, 0)
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off Blend One One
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
uniform highp vec4 colorA;
uniform highp vec4 colorB;
uniform highp vec4 colorC;
uniform highp vec4 colorD;
void main()
{
    vec2 m = uv - 0.5;
    vec4 sum = TEX2D(_MainTex, 0.5 - m * 0.85) * colorA + TEX2D(_MainTex, 0.5 - m * 0.45) * colorB +
               TEX2D(_MainTex, 0.5 - m * 2.5) * colorC + TEX2D(_MainTex, 0.5 + m * 0.3) * colorD;
    FRAG = vec4(sum.rgb, 0.0);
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
uniform highp vec4 colorA;
uniform highp vec4 colorB;
uniform highp vec4 colorC;
uniform highp vec4 colorD;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 m = uv - 0.5;
    vec4 sum = TEX2D(_MainTex, 0.5 - m * 0.85) * colorA + TEX2D(_MainTex, 0.5 - m * 0.45) * colorB +
               TEX2D(_MainTex, 0.5 - m * 2.5) * colorC + TEX2D(_MainTex, 0.5 + m * 0.3) * colorD;
    FRAG = vec4(sum.rgb, 0.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
