// The scene tests' six-sided sky: one pass a face, in the order front (+Z), back (-Z), left (+X), right (-X), up
// (+Y), down (-Y), each showing its texture across the face times _Tint (white: the texture as it is), behind
// whatever the camera drew (depth test, no depth write), for OpenGL ES 2 and 3.
Shader "Skybox/6 Sided" {
Properties {
    _Tint ("Tint", Color) = (1,1,1,1)
    _FrontTex ("Front [+Z]", 2D) = "grey" {}
    _BackTex ("Back [-Z]", 2D) = "grey" {}
    _LeftTex ("Left [+X]", 2D) = "grey" {}
    _RightTex ("Right [-X]", 2D) = "grey" {}
    _UpTex ("Up [+Y]", 2D) = "grey" {}
    _DownTex ("Down [-Y]", 2D) = "grey" {}
}
SubShader {
    Tags { "Queue" = "Background" "RenderType" = "Background" }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_FrontTex] 2D 0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define TEX2D texture2D
#define TEXCUBE textureCube
#define FRAGCOLOR gl_FragColor
#define FRAG_OUT
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _FrontTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_FrontTex, uv) * _Tint;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_FrontTex] 2D 0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define FRAGCOLOR vexil_FragColor
#define FRAG_OUT out lowp vec4 vexil_FragColor;
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _FrontTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_FrontTex, uv) * _Tint;
}
#endif
"
            }
        }
    }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_BackTex] 2D 0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define TEX2D texture2D
#define TEXCUBE textureCube
#define FRAGCOLOR gl_FragColor
#define FRAG_OUT
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _BackTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_BackTex, uv) * _Tint;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_BackTex] 2D 0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define FRAGCOLOR vexil_FragColor
#define FRAG_OUT out lowp vec4 vexil_FragColor;
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _BackTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_BackTex, uv) * _Tint;
}
#endif
"
            }
        }
    }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_LeftTex] 2D 0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define TEX2D texture2D
#define TEXCUBE textureCube
#define FRAGCOLOR gl_FragColor
#define FRAG_OUT
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _LeftTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_LeftTex, uv) * _Tint;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_LeftTex] 2D 0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define FRAGCOLOR vexil_FragColor
#define FRAG_OUT out lowp vec4 vexil_FragColor;
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _LeftTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_LeftTex, uv) * _Tint;
}
#endif
"
            }
        }
    }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_RightTex] 2D 0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define TEX2D texture2D
#define TEXCUBE textureCube
#define FRAGCOLOR gl_FragColor
#define FRAG_OUT
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _RightTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_RightTex, uv) * _Tint;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_RightTex] 2D 0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define FRAGCOLOR vexil_FragColor
#define FRAG_OUT out lowp vec4 vexil_FragColor;
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _RightTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_RightTex, uv) * _Tint;
}
#endif
"
            }
        }
    }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_UpTex] 2D 0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define TEX2D texture2D
#define TEXCUBE textureCube
#define FRAGCOLOR gl_FragColor
#define FRAG_OUT
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _UpTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_UpTex, uv) * _Tint;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_UpTex] 2D 0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define FRAGCOLOR vexil_FragColor
#define FRAG_OUT out lowp vec4 vexil_FragColor;
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _UpTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_UpTex, uv) * _Tint;
}
#endif
"
            }
        }
    }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_DownTex] 2D 0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define TEX2D texture2D
#define TEXCUBE textureCube
#define FRAGCOLOR gl_FragColor
#define FRAG_OUT
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _DownTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_DownTex, uv) * _Tint;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_DownTex] 2D 0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#define TEXCUBE texture
#define FRAGCOLOR vexil_FragColor
#define FRAG_OUT out lowp vec4 vexil_FragColor;
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec2 uv;
uniform lowp sampler2D _DownTex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEX2D(_DownTex, uv) * _Tint;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
