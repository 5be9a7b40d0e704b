// The motion blur's passes; velocities in texture coordinates per frame. 0 the velocity: the pixel's world
// position rebuilt from the depth through _InvViewProj, taken to the last frame by _PrevViewProj, the
// difference times _VelocityScale, at most _MaxVelocity texels long; 1 its display (|velocity| in texels times
// _DisplayVelocityScale over 8, red and green); 2 the tile maximum (the longest velocity of a
// _MaxRadiusOrKInPaper-texel tile); 3 the neighbour maximum (the longest of the 3 x 3 tiles); 4 the
// reconstruction: twelve taps along the neighbourhood's velocity, each weighted by how far it moves itself
// (softened by _SoftZDistance); 7 the same in a disc pattern; 5 eight taps along the pixel's own velocity;
// 6 the camera's own motion, eight taps along _BlurDirectionPacked (texels). A velocity below _MinVelocity
// texels leaves the pixel.
Shader "Hidden/CameraMotionBlur" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _VelTex ("Velocity", 2D) = "black" {}
    _NeighbourMaxTex ("Neighbours", 2D) = "black" {}
    _NoiseTex ("Noise", 2D) = "grey" {}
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
uniform sampler2D _CameraDepthTexture;
uniform highp mat4 _InvViewProj;
uniform highp mat4 _PrevViewProj;
uniform highp float _VelocityScale;
uniform highp float _MaxVelocity;
void main()
{
    float d = TEX2D(_CameraDepthTexture, uv).r;
    vec4 ndc = vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec4 world = _InvViewProj * ndc;
    world /= world.w;
    vec4 prev = _PrevViewProj * world;
    vec2 prevUv = prev.xy / prev.w * 0.5 + 0.5;
    vec2 v = (uv - prevUv) * _VelocityScale;
    vec2 px = v * _MainTex_TexelSize.zw;
    float len = length(px);
    v = len > _MaxVelocity ? v * (_MaxVelocity / len) : v;
    FRAG = vec4(v, 0.0, 1.0);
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
uniform sampler2D _CameraDepthTexture;
uniform highp mat4 _InvViewProj;
uniform highp mat4 _PrevViewProj;
uniform highp float _VelocityScale;
uniform highp float _MaxVelocity;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    float d = TEX2D(_CameraDepthTexture, uv).r;
    vec4 ndc = vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec4 world = _InvViewProj * ndc;
    world /= world.w;
    vec4 prev = _PrevViewProj * world;
    vec2 prevUv = prev.xy / prev.w * 0.5 + 0.5;
    vec2 v = (uv - prevUv) * _VelocityScale;
    vec2 px = v * _MainTex_TexelSize.zw;
    float len = length(px);
    v = len > _MaxVelocity ? v * (_MaxVelocity / len) : v;
    FRAG = vec4(v, 0.0, 1.0);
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
uniform highp float _DisplayVelocityScale;
void main()
{
    vec2 v = TEX2D(_MainTex, uv).rg * _MainTex_TexelSize.zw;
    FRAG = vec4(clamp(abs(v) * _DisplayVelocityScale / 8.0, 0.0, 1.0), 0.0, 1.0);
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
uniform highp float _DisplayVelocityScale;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 v = TEX2D(_MainTex, uv).rg * _MainTex_TexelSize.zw;
    FRAG = vec4(clamp(abs(v) * _DisplayVelocityScale / 8.0, 0.0, 1.0), 0.0, 1.0);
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
uniform highp float _MaxRadiusOrKInPaper;
void main()
{
    vec2 best = vec2(0.0);
    vec2 origin = uv;
    for (int j = 0; j < 10; ++j) {
        if (float(j) >= _MaxRadiusOrKInPaper)
            break;
        for (int i = 0; i < 10; ++i) {
            if (float(i) >= _MaxRadiusOrKInPaper)
                break;
            vec2 at = origin + (vec2(float(i), float(j)) - 0.5 * (_MaxRadiusOrKInPaper - 1.0)) * _MainTex_TexelSize.xy;
            vec2 v = TEX2D(_MainTex, at).rg;
            best = dot(v, v) > dot(best, best) ? v : best;
        }
    }
    FRAG = vec4(best, 0.0, 1.0);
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
uniform highp float _MaxRadiusOrKInPaper;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 best = vec2(0.0);
    vec2 origin = uv;
    for (int j = 0; j < 10; ++j) {
        if (float(j) >= _MaxRadiusOrKInPaper)
            break;
        for (int i = 0; i < 10; ++i) {
            if (float(i) >= _MaxRadiusOrKInPaper)
                break;
            vec2 at = origin + (vec2(float(i), float(j)) - 0.5 * (_MaxRadiusOrKInPaper - 1.0)) * _MainTex_TexelSize.xy;
            vec2 v = TEX2D(_MainTex, at).rg;
            best = dot(v, v) > dot(best, best) ? v : best;
        }
    }
    FRAG = vec4(best, 0.0, 1.0);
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
    vec2 best = vec2(0.0);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            vec2 v = TEX2D(_MainTex, uv + vec2(float(i), float(j)) * _MainTex_TexelSize.xy).rg;
            best = dot(v, v) > dot(best, best) ? v : best;
        }
    FRAG = vec4(best, 0.0, 1.0);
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
    vec2 best = vec2(0.0);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            vec2 v = TEX2D(_MainTex, uv + vec2(float(i), float(j)) * _MainTex_TexelSize.xy).rg;
            best = dot(v, v) > dot(best, best) ? v : best;
        }
    FRAG = vec4(best, 0.0, 1.0);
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
                SetTexture 1 [_VelTex] 2D 1
                SetTexture 2 [_NeighbourMaxTex] 2D 2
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
uniform sampler2D _VelTex;
uniform sampler2D _NeighbourMaxTex;
uniform highp float _MaxVelocity;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = TEX2D(_NeighbourMaxTex, uv).rg;
    float len = length(v * _MainTex_TexelSize.zw);
    if (len < _MinVelocity) {
        FRAG = c;
        return;
    }
    vec4 sum = c;
    float weight = 1.0;
    for (int i = 0; i < 12; ++i) {
        float t = (float(i) + 0.5) / 12.0 - 0.5;
        vec2 at = uv + v * t;
        vec2 sv = TEX2D(_VelTex, at).rg;
        float w = clamp(length(sv * _MainTex_TexelSize.zw) / max(len, 0.0001) + _SoftZDistance * 100.0, 0.0, 1.0);
        sum += TEX2D(_MainTex, at) * w;
        weight += w;
    }
    FRAG = vec4((sum / weight).rgb, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_VelTex] 2D 1
                SetTexture 2 [_NeighbourMaxTex] 2D 2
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
uniform sampler2D _VelTex;
uniform sampler2D _NeighbourMaxTex;
uniform highp float _MaxVelocity;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = TEX2D(_NeighbourMaxTex, uv).rg;
    float len = length(v * _MainTex_TexelSize.zw);
    if (len < _MinVelocity) {
        FRAG = c;
        return;
    }
    vec4 sum = c;
    float weight = 1.0;
    for (int i = 0; i < 12; ++i) {
        float t = (float(i) + 0.5) / 12.0 - 0.5;
        vec2 at = uv + v * t;
        vec2 sv = TEX2D(_VelTex, at).rg;
        float w = clamp(length(sv * _MainTex_TexelSize.zw) / max(len, 0.0001) + _SoftZDistance * 100.0, 0.0, 1.0);
        sum += TEX2D(_MainTex, at) * w;
        weight += w;
    }
    FRAG = vec4((sum / weight).rgb, c.a);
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
                SetTexture 1 [_VelTex] 2D 1
                SetTexture 2 [_NeighbourMaxTex] 2D 2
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
uniform sampler2D _VelTex;
uniform sampler2D _NeighbourMaxTex;
uniform highp float _MaxVelocity;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = TEX2D(_VelTex, uv).rg;
    float len = length(v * _MainTex_TexelSize.zw);
    if (len < _MinVelocity) {
        FRAG = c;
        return;
    }
    vec4 sum = c;
    float weight = 1.0;
    for (int i = 0; i < 8; ++i) {
        float t = (float(i) + 0.5) / 8.0 - 0.5;
        vec2 at = uv + v * t;
        vec2 sv = TEX2D(_VelTex, at).rg;
        float w = clamp(length(sv * _MainTex_TexelSize.zw) / max(len, 0.0001) + _SoftZDistance * 100.0, 0.0, 1.0);
        sum += TEX2D(_MainTex, at) * w;
        weight += w;
    }
    FRAG = vec4((sum / weight).rgb, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_VelTex] 2D 1
                SetTexture 2 [_NeighbourMaxTex] 2D 2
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
uniform sampler2D _VelTex;
uniform sampler2D _NeighbourMaxTex;
uniform highp float _MaxVelocity;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = TEX2D(_VelTex, uv).rg;
    float len = length(v * _MainTex_TexelSize.zw);
    if (len < _MinVelocity) {
        FRAG = c;
        return;
    }
    vec4 sum = c;
    float weight = 1.0;
    for (int i = 0; i < 8; ++i) {
        float t = (float(i) + 0.5) / 8.0 - 0.5;
        vec2 at = uv + v * t;
        vec2 sv = TEX2D(_VelTex, at).rg;
        float w = clamp(length(sv * _MainTex_TexelSize.zw) / max(len, 0.0001) + _SoftZDistance * 100.0, 0.0, 1.0);
        sum += TEX2D(_MainTex, at) * w;
        weight += w;
    }
    FRAG = vec4((sum / weight).rgb, c.a);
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
uniform highp vec4 _BlurDirectionPacked;
uniform highp float _MinVelocity;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 dir = vec2(_BlurDirectionPacked.y + _BlurDirectionPacked.z, _BlurDirectionPacked.x) * 0.01;
    dir += (uv - 0.5) * _BlurDirectionPacked.w * 0.0001;
    if (length(dir) < _MinVelocity * 0.01) {
        FRAG = c;
        return;
    }
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i)
        sum += TEX2D(_MainTex, uv + dir * _MainTex_TexelSize.xy * ((float(i) + 0.5) / 8.0 - 0.5));
    FRAG = vec4((sum / 8.0).rgb, c.a);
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
uniform highp vec4 _BlurDirectionPacked;
uniform highp float _MinVelocity;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 dir = vec2(_BlurDirectionPacked.y + _BlurDirectionPacked.z, _BlurDirectionPacked.x) * 0.01;
    dir += (uv - 0.5) * _BlurDirectionPacked.w * 0.0001;
    if (length(dir) < _MinVelocity * 0.01) {
        FRAG = c;
        return;
    }
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i)
        sum += TEX2D(_MainTex, uv + dir * _MainTex_TexelSize.xy * ((float(i) + 0.5) / 8.0 - 0.5));
    FRAG = vec4((sum / 8.0).rgb, c.a);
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
                SetTexture 1 [_VelTex] 2D 1
                SetTexture 2 [_NeighbourMaxTex] 2D 2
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
uniform sampler2D _VelTex;
uniform sampler2D _NeighbourMaxTex;
uniform highp float _MaxVelocity;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = TEX2D(_NeighbourMaxTex, uv).rg;
    float len = length(v * _MainTex_TexelSize.zw);
    if (len < _MinVelocity) {
        FRAG = c;
        return;
    }
    vec4 sum = c;
    float weight = 1.0;
    for (int i = 0; i < 12; ++i) {
        float t = (float(i) + 0.5) / 12.0 - 0.5;
        vec2 at = uv + v * t + vec2(-v.y, v.x) * 0.25 * sin(float(i) * 2.39996);
        vec2 sv = TEX2D(_VelTex, at).rg;
        float w = clamp(length(sv * _MainTex_TexelSize.zw) / max(len, 0.0001) + _SoftZDistance * 100.0, 0.0, 1.0);
        sum += TEX2D(_MainTex, at) * w;
        weight += w;
    }
    FRAG = vec4((sum / weight).rgb, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_VelTex] 2D 1
                SetTexture 2 [_NeighbourMaxTex] 2D 2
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
uniform sampler2D _VelTex;
uniform sampler2D _NeighbourMaxTex;
uniform highp float _MaxVelocity;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = TEX2D(_NeighbourMaxTex, uv).rg;
    float len = length(v * _MainTex_TexelSize.zw);
    if (len < _MinVelocity) {
        FRAG = c;
        return;
    }
    vec4 sum = c;
    float weight = 1.0;
    for (int i = 0; i < 12; ++i) {
        float t = (float(i) + 0.5) / 12.0 - 0.5;
        vec2 at = uv + v * t + vec2(-v.y, v.x) * 0.25 * sin(float(i) * 2.39996);
        vec2 sv = TEX2D(_VelTex, at).rg;
        float w = clamp(length(sv * _MainTex_TexelSize.zw) / max(len, 0.0001) + _SoftZDistance * 100.0, 0.0, 1.0);
        sum += TEX2D(_MainTex, at) * w;
        weight += w;
    }
    FRAG = vec4((sum / weight).rgb, c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
