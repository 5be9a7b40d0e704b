// The colour through the 3D table _ClutTex, red along x, green y, blue z, each channel addressing
// c _Scale + _Offset (texel centre to texel centre): 0 in gamma space, 1 in linear space (the colour taken to
// gamma for the lookup and the result back).
Shader "Hidden/ColorCorrection3DLut" {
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
                SetTexture 1 [_ClutTex] 3D 1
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
#extension GL_OES_texture_3D : enable
#define TEX3D texture3D
precision highp sampler3D;
precision highp float;
IN_F highp vec2 uv;
uniform sampler2D _MainTex;
uniform sampler3D _ClutTex;
uniform highp float _Scale;
uniform highp float _Offset;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(TEX3D(_ClutTex, clamp(c.rgb, 0.0, 1.0) * _Scale + _Offset).rgb, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_ClutTex] 3D 1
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
#define TEX3D texture
precision highp sampler3D;
precision highp float;
IN_F highp vec2 uv;
uniform sampler2D _MainTex;
uniform sampler3D _ClutTex;
uniform highp float _Scale;
uniform highp float _Offset;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(TEX3D(_ClutTex, clamp(c.rgb, 0.0, 1.0) * _Scale + _Offset).rgb, c.a);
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
                SetTexture 1 [_ClutTex] 3D 1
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
#extension GL_OES_texture_3D : enable
#define TEX3D texture3D
precision highp sampler3D;
precision highp float;
IN_F highp vec2 uv;
uniform sampler2D _MainTex;
uniform sampler3D _ClutTex;
uniform highp float _Scale;
uniform highp float _Offset;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 g = pow(clamp(c.rgb, 0.0, 1.0), vec3(1.0 / 2.2));
    FRAG = vec4(pow(TEX3D(_ClutTex, g * _Scale + _Offset).rgb, vec3(2.2)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_ClutTex] 3D 1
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
#define TEX3D texture
precision highp sampler3D;
precision highp float;
IN_F highp vec2 uv;
uniform sampler2D _MainTex;
uniform sampler3D _ClutTex;
uniform highp float _Scale;
uniform highp float _Offset;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 g = pow(clamp(c.rgb, 0.0, 1.0), vec3(1.0 / 2.2));
    FRAG = vec4(pow(TEX3D(_ClutTex, g * _Scale + _Offset).rgb, vec3(2.2)), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
