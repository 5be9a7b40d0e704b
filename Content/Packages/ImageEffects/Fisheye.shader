// The fisheye: c = 2 uv - 1, the image read at uv - ((1 - c.y^2) intensity.y c.x, (1 - c.x^2) intensity.x c.y),
// so a zero intensity reads every pixel where it is.
Shader "Hidden/FisheyeShader" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    intensity ("Intensity", Vector) = (0, 0, 0, 0)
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
uniform highp vec4 intensity;
void main()
{
    vec2 c = (uv - 0.5) * 2.0;
    vec2 offset = vec2((1.0 - c.y * c.y) * intensity.y * c.x, (1.0 - c.x * c.x) * intensity.x * c.y);
    FRAG = TEX2D(_MainTex, uv - offset);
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
uniform highp vec4 intensity;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 c = (uv - 0.5) * 2.0;
    vec2 offset = vec2((1.0 - c.y * c.y) * intensity.y * c.x, (1.0 - c.x * c.x) * intensity.x * c.y);
    FRAG = TEX2D(_MainTex, uv - offset);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
