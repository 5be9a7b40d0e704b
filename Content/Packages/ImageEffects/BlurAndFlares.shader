// The bloom's blur and streaks: 1 the stretch (the brightest of seven taps along _Offsets, spaced by a quarter
// of _StretchWidth), 2 the anamorphic cut (above _Threshhold.x, scaled by .y, desaturated by _Saturation,
// tinted by _TintColor), 3 a three-tap smoothing along _Offsets in texels, 4 a seven-tap Gaussian along
// _Offsets (texture coordinates per tap); 0 a copy.
Shader "Hidden/BlurAndFlares" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _Offsets ("Offsets", Vector) = (0, 0, 0, 0)
    _Threshhold ("Threshold", Vector) = (0.3, 1, 0, 0)
    _TintColor ("Tint", Color) = (1, 1, 1, 1)
    _Saturation ("Saturation", Float) = 0.75
    _StretchWidth ("Stretch", Float) = 2.5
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
uniform highp vec4 _Offsets;
uniform highp float _StretchWidth;
void main()
{
    vec4 brightest = vec4(0.0);
    for (int i = -3; i <= 3; ++i)
        brightest = max(brightest, TEX2D(_MainTex, uv + _Offsets.xy * _StretchWidth * 0.25 * float(i)));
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
uniform highp vec4 _Offsets;
uniform highp float _StretchWidth;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 brightest = vec4(0.0);
    for (int i = -3; i <= 3; ++i)
        brightest = max(brightest, TEX2D(_MainTex, uv + _Offsets.xy * _StretchWidth * 0.25 * float(i)));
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
uniform highp vec4 _TintColor;
uniform highp float _Saturation;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 cut = max(c.rgb - _Threshhold.x, 0.0) * _Threshhold.y;
    float y = dot(cut, vec3(0.299, 0.587, 0.114));
    FRAG = vec4(mix(vec3(y), cut, _Saturation) * _TintColor.rgb, 1.0);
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
uniform highp vec4 _TintColor;
uniform highp float _Saturation;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 cut = max(c.rgb - _Threshhold.x, 0.0) * _Threshhold.y;
    float y = dot(cut, vec3(0.299, 0.587, 0.114));
    FRAG = vec4(mix(vec3(y), cut, _Saturation) * _TintColor.rgb, 1.0);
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
uniform highp vec4 _Offsets;
uniform highp vec4 _MainTex_TexelSize;
void main()
{
    vec2 d = _Offsets.xy * _MainTex_TexelSize.xy;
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
uniform highp vec4 _Offsets;
uniform highp vec4 _MainTex_TexelSize;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 d = _Offsets.xy * _MainTex_TexelSize.xy;
    FRAG = (TEX2D(_MainTex, uv - d) + TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv + d)) / 3.0;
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
uniform highp vec4 _Offsets;
void main()
{
    vec4 sum = vec4(0.0);
    sum += TEX2D(_MainTex, uv + _Offsets.xy * -3.0) * 0.0205;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * -2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * -1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 0.0) * 0.324;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 3.0) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 sum = vec4(0.0);
    sum += TEX2D(_MainTex, uv + _Offsets.xy * -3.0) * 0.0205;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * -2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * -1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 0.0) * 0.324;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + _Offsets.xy * 3.0) * 0.0205;
    FRAG = sum;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
