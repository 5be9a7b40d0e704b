// Two by two texels into one: the least red and the greatest green of the four.
Shader "Hidden/Contrast Stretch Reduction" {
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
uniform highp vec4 _MainTex_TexelSize;
void main()
{
    vec2 d = _MainTex_TexelSize.xy * 0.5;
    vec4 a = TEX2D(_MainTex, uv + vec2(-d.x, -d.y));
    vec4 b = TEX2D(_MainTex, uv + vec2(d.x, -d.y));
    vec4 c = TEX2D(_MainTex, uv + vec2(-d.x, d.y));
    vec4 e = TEX2D(_MainTex, uv + vec2(d.x, d.y));
    FRAG = vec4(min(min(a.r, b.r), min(c.r, e.r)), max(max(a.g, b.g), max(c.g, e.g)), 0.0, 1.0);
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
uniform highp vec4 _MainTex_TexelSize;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 d = _MainTex_TexelSize.xy * 0.5;
    vec4 a = TEX2D(_MainTex, uv + vec2(-d.x, -d.y));
    vec4 b = TEX2D(_MainTex, uv + vec2(d.x, -d.y));
    vec4 c = TEX2D(_MainTex, uv + vec2(-d.x, d.y));
    vec4 e = TEX2D(_MainTex, uv + vec2(d.x, d.y));
    FRAG = vec4(min(min(a.r, b.r), min(c.r, e.r)), max(max(a.g, b.g), max(c.g, e.g)), 0.0, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
