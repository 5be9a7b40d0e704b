// The obscurance from the depth texture, positions rebuilt through _ProjInfo: 0 the obscurance (eight taps
// within _Radius; a neighbour rising in front of the surface darkens it, a flat surface facing the camera
// does not), 1 a five-tap blur along _Axis spaced by _BlurFilterDistance texels, 2 the image times _AOTex,
// 3 a copy, 4 the upsample.
Shader "Hidden/ScreenSpaceAmbientObscurance" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _AOTex ("Obscurance", 2D) = "white" {}
    _Rand ("Random", 2D) = "grey" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_Rand] 2D 2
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjInfo;
uniform highp float _Radius;
uniform highp float _Radius2;
uniform highp float _Intensity;
uniform sampler2D _Rand;
void main()
{
    float z = 1.0 / (_ZBufferParams.z * TEX2D(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    vec3 p = vec3((uv * _ProjInfo.xy * -1.0 - _ProjInfo.zw) * z, z);
    float ao = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785398;
        vec2 at = uv + vec2(cos(a), sin(a)) * _Radius / max(z, 0.1) * 0.5;
        float sz = 1.0 / (_ZBufferParams.z * TEX2D(_CameraDepthTexture, at).r + _ZBufferParams.w);
        vec3 q = vec3((at * _ProjInfo.xy * -1.0 - _ProjInfo.zw) * sz, sz);
        vec3 v = q - p;
        float vv = dot(v, v);
        float rise = -v.z - 0.01 * z;
        ao += vv < _Radius2 && rise > 0.0 ? rise / sqrt(vv + 0.0001) : 0.0;
    }
    FRAG = vec4(vec3(clamp(1.0 - ao / 8.0 * _Intensity * 4.0, 0.0, 1.0)), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_Rand] 2D 2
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjInfo;
uniform highp float _Radius;
uniform highp float _Radius2;
uniform highp float _Intensity;
uniform sampler2D _Rand;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    float z = 1.0 / (_ZBufferParams.z * TEX2D(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    vec3 p = vec3((uv * _ProjInfo.xy * -1.0 - _ProjInfo.zw) * z, z);
    float ao = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785398;
        vec2 at = uv + vec2(cos(a), sin(a)) * _Radius / max(z, 0.1) * 0.5;
        float sz = 1.0 / (_ZBufferParams.z * TEX2D(_CameraDepthTexture, at).r + _ZBufferParams.w);
        vec3 q = vec3((at * _ProjInfo.xy * -1.0 - _ProjInfo.zw) * sz, sz);
        vec3 v = q - p;
        float vv = dot(v, v);
        float rise = -v.z - 0.01 * z;
        ao += vv < _Radius2 && rise > 0.0 ? rise / sqrt(vv + 0.0001) : 0.0;
    }
    FRAG = vec4(vec3(clamp(1.0 - ao / 8.0 * _Intensity * 4.0, 0.0, 1.0)), 1.0);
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
uniform highp vec4 _Axis;
uniform highp float _BlurFilterDistance;
void main()
{
    vec2 o = _Axis.xy * _MainTex_TexelSize.xy * _BlurFilterDistance;
    FRAG = TEX2D(_MainTex, uv) * 0.4 + (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.2 +
           (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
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
uniform highp vec4 _Axis;
uniform highp float _BlurFilterDistance;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 o = _Axis.xy * _MainTex_TexelSize.xy * _BlurFilterDistance;
    FRAG = TEX2D(_MainTex, uv) * 0.4 + (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.2 +
           (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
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
                SetTexture 1 [_AOTex] 2D 1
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
uniform sampler2D _AOTex;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb * TEX2D(_AOTex, uv).r, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_AOTex] 2D 1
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
uniform sampler2D _AOTex;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb * TEX2D(_AOTex, uv).r, c.a);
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
}
Fallback Off
}
