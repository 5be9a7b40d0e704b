// The flares' fade towards the edges: the image times 1 - 2 d^2 vignetteIntensity (d from the centre in
// texture coordinates), clamped to 0..1.
Shader "Hidden/VignetteShader" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    vignetteIntensity ("Intensity", Float) = 0.975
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
uniform highp float vignetteIntensity;
void main()
{
    vec2 d = uv - 0.5;
    FRAG = TEX2D(_MainTex, uv) * clamp(1.0 - dot(d, d) * 2.0 * vignetteIntensity, 0.0, 1.0);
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
uniform highp float vignetteIntensity;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 d = uv - 0.5;
    FRAG = TEX2D(_MainTex, uv) * clamp(1.0 - dot(d, d) * 2.0 * vignetteIntensity, 0.0, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
