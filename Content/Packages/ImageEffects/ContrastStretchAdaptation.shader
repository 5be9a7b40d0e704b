// The adapted range (_MainTex, the last frame's) moved towards this frame's (_CurTex) by _AdaptParams.x, the
// range kept at least _AdaptParams.y wide and its top at least _AdaptParams.z.
Shader "Hidden/Contrast Stretch Adaptation" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _CurTex ("Current", 2D) = "white" {}
    _AdaptParams ("Parameters", Vector) = (0.02, 0.2, 0.6, 0)
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CurTex] 2D 1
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
uniform sampler2D _CurTex;
uniform highp vec4 _AdaptParams;
void main()
{
    vec4 old = TEX2D(_MainTex, uv);
    vec4 cur = TEX2D(_CurTex, vec2(0.5, 0.5));
    float lo = cur.r;
    float hi = max(max(cur.g, lo + _AdaptParams.y), _AdaptParams.z);
    FRAG = vec4(mix(old.rg, vec2(lo, hi), _AdaptParams.x), 0.0, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CurTex] 2D 1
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
uniform sampler2D _CurTex;
uniform highp vec4 _AdaptParams;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 old = TEX2D(_MainTex, uv);
    vec4 cur = TEX2D(_CurTex, vec2(0.5, 0.5));
    float lo = cur.r;
    float hi = max(max(cur.g, lo + _AdaptParams.y), _AdaptParams.z);
    FRAG = vec4(mix(old.rg, vec2(lo, hi), _AdaptParams.x), 0.0, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
