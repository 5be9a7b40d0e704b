// The frame stretched from the adapted range (_AdaptTex: red the low end, green the high) to 0..1.
Shader "Hidden/Contrast Stretch Apply" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _AdaptTex ("Adapted", 2D) = "white" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_AdaptTex] 2D 1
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
uniform sampler2D _AdaptTex;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 range = TEX2D(_AdaptTex, vec2(0.5, 0.5));
    float width = max(range.g - range.r, 0.01);
    FRAG = vec4(clamp((c.rgb - range.r) / width, 0.0, 1.0), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_AdaptTex] 2D 1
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
uniform sampler2D _AdaptTex;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 range = TEX2D(_AdaptTex, vec2(0.5, 0.5));
    float width = max(range.g - range.r, 0.01);
    FRAG = vec4(clamp((c.rgb - range.r) / width, 0.0, 1.0), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
