// The occlusion from the depth-normals texture: 0, 1 and 2 with 8, 12 and 16 samples in a disc of radius
// _Params.x (shrinking with depth), rotated by _RandomTexture tiled by _NoiseScale; a sample in front of the
// surface by more than _Params.y, towards its normal, occludes, fading with the depth step by _Params.z, all
// scaled by _Params.w; 3 a five-tap blur of _SSAO along _TexelOffsetScale; 4 the image times _SSAO.
Shader "Hidden/SSAO" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _RandomTexture ("Random", 2D) = "grey" {}
    _SSAO ("Occlusion", 2D) = "white" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
                SetTexture 2 [_RandomTexture] 2D 2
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
uniform highp vec4 _FarCorner;
void main()
{
    vec4 enc = TEX2D(_CameraDepthNormalsTexture, uv);
    float depth = dot(enc.zw, vec2(1.0, 1.0 / 255.0));
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    vec3 normal = vec3(g * nn.xy, g - 1.0);
    vec3 rnd = TEX2D(_RandomTexture, uv * _NoiseScale.xy).rgb * 2.0 - 1.0;
    float scale = _Params.x / max(depth, _Params.y);
    float occlusion = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996 + rnd.x;
        vec2 dir = vec2(cos(a), sin(a)) * (float(i + 1) / 8.0);
        vec2 at = uv + dir * scale * 0.1;
        vec4 sampleEnc = TEX2D(_CameraDepthNormalsTexture, at);
        float sampleDepth = dot(sampleEnc.zw, vec2(1.0, 1.0 / 255.0));
        float zd = clamp(depth - sampleDepth, 0.0, 1.0);
        vec3 toSample = normalize(vec3(dir, -zd * _FarCorner.z / max(_Params.x, 0.0001)));
        float facing = max(dot(toSample, normal), 0.0);
        occlusion += zd > _Params.y ? facing / (1.0 + zd * zd * _Params.z * 100.0) : 0.0;
    }
    occlusion = clamp(occlusion / 8.0 * _Params.w, 0.0, 1.0);
    FRAG = vec4(1.0 - occlusion);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
                SetTexture 2 [_RandomTexture] 2D 2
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
uniform highp vec4 _FarCorner;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 enc = TEX2D(_CameraDepthNormalsTexture, uv);
    float depth = dot(enc.zw, vec2(1.0, 1.0 / 255.0));
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    vec3 normal = vec3(g * nn.xy, g - 1.0);
    vec3 rnd = TEX2D(_RandomTexture, uv * _NoiseScale.xy).rgb * 2.0 - 1.0;
    float scale = _Params.x / max(depth, _Params.y);
    float occlusion = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996 + rnd.x;
        vec2 dir = vec2(cos(a), sin(a)) * (float(i + 1) / 8.0);
        vec2 at = uv + dir * scale * 0.1;
        vec4 sampleEnc = TEX2D(_CameraDepthNormalsTexture, at);
        float sampleDepth = dot(sampleEnc.zw, vec2(1.0, 1.0 / 255.0));
        float zd = clamp(depth - sampleDepth, 0.0, 1.0);
        vec3 toSample = normalize(vec3(dir, -zd * _FarCorner.z / max(_Params.x, 0.0001)));
        float facing = max(dot(toSample, normal), 0.0);
        occlusion += zd > _Params.y ? facing / (1.0 + zd * zd * _Params.z * 100.0) : 0.0;
    }
    occlusion = clamp(occlusion / 8.0 * _Params.w, 0.0, 1.0);
    FRAG = vec4(1.0 - occlusion);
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
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
                SetTexture 2 [_RandomTexture] 2D 2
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
uniform highp vec4 _FarCorner;
void main()
{
    vec4 enc = TEX2D(_CameraDepthNormalsTexture, uv);
    float depth = dot(enc.zw, vec2(1.0, 1.0 / 255.0));
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    vec3 normal = vec3(g * nn.xy, g - 1.0);
    vec3 rnd = TEX2D(_RandomTexture, uv * _NoiseScale.xy).rgb * 2.0 - 1.0;
    float scale = _Params.x / max(depth, _Params.y);
    float occlusion = 0.0;
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 2.39996 + rnd.x;
        vec2 dir = vec2(cos(a), sin(a)) * (float(i + 1) / 12.0);
        vec2 at = uv + dir * scale * 0.1;
        vec4 sampleEnc = TEX2D(_CameraDepthNormalsTexture, at);
        float sampleDepth = dot(sampleEnc.zw, vec2(1.0, 1.0 / 255.0));
        float zd = clamp(depth - sampleDepth, 0.0, 1.0);
        vec3 toSample = normalize(vec3(dir, -zd * _FarCorner.z / max(_Params.x, 0.0001)));
        float facing = max(dot(toSample, normal), 0.0);
        occlusion += zd > _Params.y ? facing / (1.0 + zd * zd * _Params.z * 100.0) : 0.0;
    }
    occlusion = clamp(occlusion / 12.0 * _Params.w, 0.0, 1.0);
    FRAG = vec4(1.0 - occlusion);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
                SetTexture 2 [_RandomTexture] 2D 2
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
uniform highp vec4 _FarCorner;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 enc = TEX2D(_CameraDepthNormalsTexture, uv);
    float depth = dot(enc.zw, vec2(1.0, 1.0 / 255.0));
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    vec3 normal = vec3(g * nn.xy, g - 1.0);
    vec3 rnd = TEX2D(_RandomTexture, uv * _NoiseScale.xy).rgb * 2.0 - 1.0;
    float scale = _Params.x / max(depth, _Params.y);
    float occlusion = 0.0;
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 2.39996 + rnd.x;
        vec2 dir = vec2(cos(a), sin(a)) * (float(i + 1) / 12.0);
        vec2 at = uv + dir * scale * 0.1;
        vec4 sampleEnc = TEX2D(_CameraDepthNormalsTexture, at);
        float sampleDepth = dot(sampleEnc.zw, vec2(1.0, 1.0 / 255.0));
        float zd = clamp(depth - sampleDepth, 0.0, 1.0);
        vec3 toSample = normalize(vec3(dir, -zd * _FarCorner.z / max(_Params.x, 0.0001)));
        float facing = max(dot(toSample, normal), 0.0);
        occlusion += zd > _Params.y ? facing / (1.0 + zd * zd * _Params.z * 100.0) : 0.0;
    }
    occlusion = clamp(occlusion / 12.0 * _Params.w, 0.0, 1.0);
    FRAG = vec4(1.0 - occlusion);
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
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
                SetTexture 2 [_RandomTexture] 2D 2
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
uniform highp vec4 _FarCorner;
void main()
{
    vec4 enc = TEX2D(_CameraDepthNormalsTexture, uv);
    float depth = dot(enc.zw, vec2(1.0, 1.0 / 255.0));
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    vec3 normal = vec3(g * nn.xy, g - 1.0);
    vec3 rnd = TEX2D(_RandomTexture, uv * _NoiseScale.xy).rgb * 2.0 - 1.0;
    float scale = _Params.x / max(depth, _Params.y);
    float occlusion = 0.0;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2.39996 + rnd.x;
        vec2 dir = vec2(cos(a), sin(a)) * (float(i + 1) / 16.0);
        vec2 at = uv + dir * scale * 0.1;
        vec4 sampleEnc = TEX2D(_CameraDepthNormalsTexture, at);
        float sampleDepth = dot(sampleEnc.zw, vec2(1.0, 1.0 / 255.0));
        float zd = clamp(depth - sampleDepth, 0.0, 1.0);
        vec3 toSample = normalize(vec3(dir, -zd * _FarCorner.z / max(_Params.x, 0.0001)));
        float facing = max(dot(toSample, normal), 0.0);
        occlusion += zd > _Params.y ? facing / (1.0 + zd * zd * _Params.z * 100.0) : 0.0;
    }
    occlusion = clamp(occlusion / 16.0 * _Params.w, 0.0, 1.0);
    FRAG = vec4(1.0 - occlusion);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
                SetTexture 2 [_RandomTexture] 2D 2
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
uniform highp vec4 _FarCorner;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 enc = TEX2D(_CameraDepthNormalsTexture, uv);
    float depth = dot(enc.zw, vec2(1.0, 1.0 / 255.0));
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    vec3 normal = vec3(g * nn.xy, g - 1.0);
    vec3 rnd = TEX2D(_RandomTexture, uv * _NoiseScale.xy).rgb * 2.0 - 1.0;
    float scale = _Params.x / max(depth, _Params.y);
    float occlusion = 0.0;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2.39996 + rnd.x;
        vec2 dir = vec2(cos(a), sin(a)) * (float(i + 1) / 16.0);
        vec2 at = uv + dir * scale * 0.1;
        vec4 sampleEnc = TEX2D(_CameraDepthNormalsTexture, at);
        float sampleDepth = dot(sampleEnc.zw, vec2(1.0, 1.0 / 255.0));
        float zd = clamp(depth - sampleDepth, 0.0, 1.0);
        vec3 toSample = normalize(vec3(dir, -zd * _FarCorner.z / max(_Params.x, 0.0001)));
        float facing = max(dot(toSample, normal), 0.0);
        occlusion += zd > _Params.y ? facing / (1.0 + zd * zd * _Params.z * 100.0) : 0.0;
    }
    occlusion = clamp(occlusion / 16.0 * _Params.w, 0.0, 1.0);
    FRAG = vec4(1.0 - occlusion);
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
                SetTexture 1 [_SSAO] 2D 1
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
uniform sampler2D _SSAO;
uniform highp vec4 _TexelOffsetScale;
void main()
{
    vec2 o = _TexelOffsetScale.xy;
    FRAG = TEX2D(_SSAO, uv) * 0.4 + (TEX2D(_SSAO, uv + o) + TEX2D(_SSAO, uv - o)) * 0.2 +
           (TEX2D(_SSAO, uv + o * 2.0) + TEX2D(_SSAO, uv - o * 2.0)) * 0.1;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_SSAO] 2D 1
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
uniform sampler2D _SSAO;
uniform highp vec4 _TexelOffsetScale;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 o = _TexelOffsetScale.xy;
    FRAG = TEX2D(_SSAO, uv) * 0.4 + (TEX2D(_SSAO, uv + o) + TEX2D(_SSAO, uv - o)) * 0.2 +
           (TEX2D(_SSAO, uv + o * 2.0) + TEX2D(_SSAO, uv - o * 2.0)) * 0.1;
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
                SetTexture 1 [_SSAO] 2D 1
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
uniform sampler2D _SSAO;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb * TEX2D(_SSAO, uv).r, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_SSAO] 2D 1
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
uniform sampler2D _SSAO;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb * TEX2D(_SSAO, uv).r, c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
