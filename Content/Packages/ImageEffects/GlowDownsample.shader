// The glow's source: four taps about the texel averaged and tinted by _Color.rgb, the tint's alpha (a quarter
// of the glow tint's) adding the whole image to what the frame's alpha marks as glowing.
Shader "Hidden/Glow Downsample" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _Color ("Tint", Color) = (1, 1, 1, 0)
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
uniform highp vec4 _Color;
void main()
{
    vec2 d = _MainTex_TexelSize.xy;
    vec4 c = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
              TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;
    float glow = clamp(c.a + _Color.a * 4.0, 0.0, 1.0);
    FRAG = vec4(c.rgb * _Color.rgb * glow, glow);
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
uniform highp vec4 _Color;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 d = _MainTex_TexelSize.xy;
    vec4 c = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
              TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;
    float glow = clamp(c.a + _Color.a * 4.0, 0.0, 1.0);
    FRAG = vec4(c.rgb * _Color.rgb * glow, glow);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
