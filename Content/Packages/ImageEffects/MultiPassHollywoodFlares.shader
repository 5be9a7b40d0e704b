// The older bloom's streaks: 2 the cut (the luminance of what lies above _Threshhold.x, times _Threshhold.y,
// tinted by tintColor), 3 a three-texel horizontal smoothing, 1 the stretch (the brightest of seven taps along
// offsets times stretchWidth); 0 a copy.
Shader "Hidden/MultipassHollywoodFlares" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _Threshhold ("Threshold", Vector) = (0.3, 1.43, 0, 0)
    tintColor ("Tint", Color) = (1, 1, 1, 1)
    offsets ("Offsets", Vector) = (0, 0, 0, 0)
    stretchWidth ("Stretch", Float) = 3.5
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
void main()
{
    FRAG = TEX2D(_MainTex, uv);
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
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    FRAG = TEX2D(_MainTex, uv);
}
#endif
"
            }
        }
    }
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
uniform highp vec4 offsets;
uniform highp float stretchWidth;
void main()
{
    vec4 brightest = vec4(0.0);
    for (int i = -3; i <= 3; ++i)
        brightest = max(brightest, TEX2D(_MainTex, uv + offsets.xy * stretchWidth * float(i)));
    FRAG = brightest;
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
uniform highp vec4 offsets;
uniform highp float stretchWidth;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 brightest = vec4(0.0);
    for (int i = -3; i <= 3; ++i)
        brightest = max(brightest, TEX2D(_MainTex, uv + offsets.xy * stretchWidth * float(i)));
    FRAG = brightest;
}
#endif
"
            }
        }
    }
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
uniform highp vec4 _Threshhold;
uniform highp vec4 tintColor;
vec3 scaledAbove(vec3 c, float x, float y)
{
    vec3 over = max(c - x, 0.0);
    return vec3(over.r > 0.0 ? min(over.r * y, 65504.0) : 0.0, over.g > 0.0 ? min(over.g * y, 65504.0) : 0.0,
                over.b > 0.0 ? min(over.b * y, 65504.0) : 0.0);
}
void main()
{
    float y = min(dot(scaledAbove(TEX2D(_MainTex, uv).rgb, _Threshhold.x, _Threshhold.y), vec3(0.299, 0.587, 0.114)), 65504.0);
    FRAG = vec4(y * tintColor.rgb, 1.0);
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
uniform highp vec4 _Threshhold;
uniform highp vec4 tintColor;
out highp vec4 fragColor;
#define FRAG fragColor
vec3 scaledAbove(vec3 c, float x, float y)
{
    vec3 over = max(c - x, 0.0);
    return vec3(over.r > 0.0 ? min(over.r * y, 65504.0) : 0.0, over.g > 0.0 ? min(over.g * y, 65504.0) : 0.0,
                over.b > 0.0 ? min(over.b * y, 65504.0) : 0.0);
}
void main()
{
    float y = min(dot(scaledAbove(TEX2D(_MainTex, uv).rgb, _Threshhold.x, _Threshhold.y), vec3(0.299, 0.587, 0.114)), 65504.0);
    FRAG = vec4(y * tintColor.rgb, 1.0);
}
#endif
"
            }
        }
    }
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
    vec2 d = vec2(_MainTex_TexelSize.x, 0.0);
    FRAG = (TEX2D(_MainTex, uv - d) + TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv + d)) / 3.0;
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
    vec2 d = vec2(_MainTex_TexelSize.x, 0.0);
    FRAG = (TEX2D(_MainTex, uv - d) + TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv + d)) / 3.0;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
