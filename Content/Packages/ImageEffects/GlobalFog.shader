// Distance and height fog from the depth texture: a vertex's z names the row of _FrustumCornersWS that holds
// the ray to its far corner, so a pixel lies at _CameraWS plus the ray times its linear depth. Distance fog
// 1 - exp(-_GlobalDensity max(0, d _StartDistance.x - 1) _StartDistance.y) grows from _StartDistance; height
// fog exp(-((y - _Y.x) _Y.y)^2) thins above the fog height. 0 both, 1 height only, 2 distance only, 3 both with
// the height taken relative to the camera.
Shader "Hidden/GlobalFog" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _FogColor ("Fog", Color) = (0.5, 0.5, 0.5, 1)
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
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float fog = (1.0 - exp(-_GlobalDensity * distanceFog)) * exp(-heightFog * heightFog);
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
OUT_V highp vec2 uv;
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float fog = (1.0 - exp(-_GlobalDensity * distanceFog)) * exp(-heightFog * heightFog);
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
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
                SetTexture 1 [_CameraDepthTexture] 2D 1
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
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float fog = exp(-heightFog * heightFog) * step(0.0001, depth) * (1.0 - exp(-_GlobalDensity * 100.0));
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
OUT_V highp vec2 uv;
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float fog = exp(-heightFog * heightFog) * step(0.0001, depth) * (1.0 - exp(-_GlobalDensity * 100.0));
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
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
                SetTexture 1 [_CameraDepthTexture] 2D 1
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
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float fog = 1.0 - exp(-_GlobalDensity * distanceFog);
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
OUT_V highp vec2 uv;
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float fog = 1.0 - exp(-_GlobalDensity * distanceFog);
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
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
                SetTexture 1 [_CameraDepthTexture] 2D 1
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
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float rel = max(0.0, toPixel.y * _Y.y);
    float fog = (1.0 - exp(-_GlobalDensity * distanceFog)) * exp(-rel * rel);
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
OUT_V highp vec2 uv;
OUT_V highp vec4 ray;
uniform highp mat4 _FrustumCornersWS;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
    uv = _glesMultiTexCoord0.xy;
    int row = int(_glesVertex.z + 0.5);
    vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
    vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
    vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
    vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
    ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec4 ray;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform highp vec4 _FogColor;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
    vec3 toPixel = depth * ray.xyz;
    vec3 world = _CameraWS.xyz + toPixel;
    float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
    float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
    float rel = max(0.0, toPixel.y * _Y.y);
    float fog = (1.0 - exp(-_GlobalDensity * distanceFog)) * exp(-rel * rel);
    FRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
