// The scene tests' cube-map sky: the sphere's direction looked up in _Tex times _Tint, behind whatever the camera
// drew, one pass (light mode always), for OpenGL ES 2 and 3.
Shader "Skybox/Cubemap" {
Properties {
    _Tint ("Tint", Color) = (1,1,1,1)
    _Tex ("Cubemap", CUBE) = "grey" {}
}
SubShader {
    Tags { "Queue" = "Background" "RenderType" = "Background" }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_Tex] CUBE 0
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
OUT_V highp vec3 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec3 uv;
uniform lowp samplerCube _Tex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEXCUBE(_Tex, uv) * _Tint;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_Tex] CUBE 0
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
OUT_V highp vec3 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec3 uv;
uniform lowp samplerCube _Tex;
uniform lowp vec4 _Tint;
void main()
{
    FRAGCOLOR = TEXCUBE(_Tex, uv) * _Tint;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
