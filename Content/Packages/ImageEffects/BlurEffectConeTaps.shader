// The four taps the multi-tap blit hands (one texture coordinate each), averaged.
Shader "Hidden/BlurEffectConeTap" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                Bind "texcoord2" TexCoord2
                Bind "texcoord3" TexCoord3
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
IN_V highp vec4 _glesMultiTexCoord1;
OUT_V highp vec2 uv1;
IN_V highp vec4 _glesMultiTexCoord2;
OUT_V highp vec2 uv2;
IN_V highp vec4 _glesMultiTexCoord3;
OUT_V highp vec2 uv3;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    uv1 = _glesMultiTexCoord1.xy;
    uv2 = _glesMultiTexCoord2.xy;
    uv3 = _glesMultiTexCoord3.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 uv1;
IN_F highp vec2 uv2;
IN_F highp vec2 uv3;
uniform sampler2D _MainTex;
void main()
{
    vec4 sum = TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv1) + TEX2D(_MainTex, uv2) + TEX2D(_MainTex, uv3);
    FRAG = sum * 0.25;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                Bind "texcoord2" TexCoord2
                Bind "texcoord3" TexCoord3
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
IN_V highp vec4 _glesMultiTexCoord1;
OUT_V highp vec2 uv1;
IN_V highp vec4 _glesMultiTexCoord2;
OUT_V highp vec2 uv2;
IN_V highp vec4 _glesMultiTexCoord3;
OUT_V highp vec2 uv3;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    uv1 = _glesMultiTexCoord1.xy;
    uv2 = _glesMultiTexCoord2.xy;
    uv3 = _glesMultiTexCoord3.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 uv1;
IN_F highp vec2 uv2;
IN_F highp vec2 uv3;
uniform sampler2D _MainTex;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 sum = TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv1) + TEX2D(_MainTex, uv2) + TEX2D(_MainTex, uv3);
    FRAG = sum * 0.25;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
