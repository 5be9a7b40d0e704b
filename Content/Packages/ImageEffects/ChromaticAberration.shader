// Pass 0 a copy (the downsample of the corner blur); pass 1 the simple aberration: red and blue read
// apart along the direction from the centre by _ChromaticAberration texels times its squared length, so 0 is a
// copy; pass 2 the advanced one: the same spread growing with _AxialAberration, blended by the luminance
// difference scaled by _Luminance, over _BlurDistance.
Shader "Hidden/ChromaticAberration" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _ChromaticAberration ("Aberration", Float) = 0.2
    _AxialAberration ("Axial", Float) = 0.5
    _Luminance ("Luminance", Float) = 4
    _BlurDistance ("Distance", Vector) = (-2.5, 2.5, 0, 0)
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp float _ChromaticAberration;
void main()
{
    vec2 v = uv * 2.0 - 1.0;
    vec2 shift = v * dot(v, v) * _ChromaticAberration * _MainTex_TexelSize.xy;
    vec4 c = TEX2D(_MainTex, uv);
    c.r = TEX2D(_MainTex, uv - shift).r;
    c.b = TEX2D(_MainTex, uv + shift).b;
    FRAG = c;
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
uniform highp float _ChromaticAberration;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 v = uv * 2.0 - 1.0;
    vec2 shift = v * dot(v, v) * _ChromaticAberration * _MainTex_TexelSize.xy;
    vec4 c = TEX2D(_MainTex, uv);
    c.r = TEX2D(_MainTex, uv - shift).r;
    c.b = TEX2D(_MainTex, uv + shift).b;
    FRAG = c;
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
uniform highp float _ChromaticAberration;
uniform highp float _AxialAberration;
uniform highp float _Luminance;
uniform highp vec4 _BlurDistance;
void main()
{
    vec2 v = uv * 2.0 - 1.0;
    float d = dot(v, v);
    vec2 shift = v * d * _ChromaticAberration * _MainTex_TexelSize.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 spread = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        float t = mix(_BlurDistance.x, _BlurDistance.y, float(i) / 3.0) * _AxialAberration * d;
        spread += TEX2D(_MainTex, uv + shift * t) * 0.25;
    }
    float lum = clamp(abs(dot(spread.rgb - c.rgb, vec3(0.299, 0.587, 0.114))) * _Luminance, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, spread.rgb, lum), c.a);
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
uniform highp float _ChromaticAberration;
uniform highp float _AxialAberration;
uniform highp float _Luminance;
uniform highp vec4 _BlurDistance;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 v = uv * 2.0 - 1.0;
    float d = dot(v, v);
    vec2 shift = v * d * _ChromaticAberration * _MainTex_TexelSize.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 spread = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        float t = mix(_BlurDistance.x, _BlurDistance.y, float(i) / 3.0) * _AxialAberration * d;
        spread += TEX2D(_MainTex, uv + shift * t) * 0.25;
    }
    float lum = clamp(abs(dot(spread.rgb - c.rgb, vec3(0.299, 0.587, 0.114))) * _Luminance, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, spread.rgb, lum), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
