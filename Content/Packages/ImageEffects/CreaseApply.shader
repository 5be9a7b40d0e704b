// The crease shading: the image darkened where the full-size depth _HrDepthTex lies behind its blurred half-size
// copy _LrDepthTex, by the step times intensity times 50; intensity 0 leaves the image.
Shader "Hidden/CreaseApply" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _HrDepthTex ("Depth", 2D) = "white" {}
    _LrDepthTex ("Blurred depth", 2D) = "white" {}
    intensity ("Intensity", Float) = 0.5
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_HrDepthTex] 2D 1
                SetTexture 2 [_LrDepthTex] 2D 2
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
uniform sampler2D _HrDepthTex;
uniform sampler2D _LrDepthTex;
uniform highp float intensity;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float step = TEX2D(_HrDepthTex, uv).r - TEX2D(_LrDepthTex, uv).r;
    FRAG = vec4(c.rgb * (1.0 - clamp(step * intensity * 50.0, 0.0, 1.0)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_HrDepthTex] 2D 1
                SetTexture 2 [_LrDepthTex] 2D 2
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
uniform sampler2D _HrDepthTex;
uniform sampler2D _LrDepthTex;
uniform highp float intensity;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float step = TEX2D(_HrDepthTex, uv).r - TEX2D(_LrDepthTex, uv).r;
    FRAG = vec4(c.rgb * (1.0 - clamp(step * intensity * 50.0, 0.0, 1.0)), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
