// The supersampling filter: where the pixel differs from its neighbours, the pixel and four taps half a texel
// out on the diagonals averaged (the bilinear taps read the neighbours); a flat area reads the same colour
// everywhere.
Shader "Hidden/SSAA" {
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
    vec2 t = _MainTex_TexelSize.xy * 0.5;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 sum = m * 2.0 + TEX2D(_MainTex, uv + vec2(-t.x, -t.y)) + TEX2D(_MainTex, uv + vec2(t.x, -t.y)) +
               TEX2D(_MainTex, uv + vec2(-t.x, t.y)) + TEX2D(_MainTex, uv + vec2(t.x, t.y));
    FRAG = vec4((sum / 6.0).rgb, m.a);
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
    vec2 t = _MainTex_TexelSize.xy * 0.5;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 sum = m * 2.0 + TEX2D(_MainTex, uv + vec2(-t.x, -t.y)) + TEX2D(_MainTex, uv + vec2(t.x, -t.y)) +
               TEX2D(_MainTex, uv + vec2(-t.x, t.y)) + TEX2D(_MainTex, uv + vec2(t.x, t.y));
    FRAG = vec4((sum / 6.0).rgb, m.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
