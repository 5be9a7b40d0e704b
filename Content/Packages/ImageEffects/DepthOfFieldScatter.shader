// The scatter depth of field's passes. The circle of confusion from the depth texture:
// clamp(_CurveParams.z |d - _CurveParams.w| / d - _CurveParams.y, 0, 1) at linear depth d, 0 at the focal
// distance _CurveParams.w; the foreground's only in front of it. 0 it into alpha; 4 the foreground's; 2 a
// seven-tap blur along _Offsets keeping the larger alpha (the dilation), 13 and 3 the dilated foreground
// merged into alpha; 5, 19 and 21 seven-tap blurs along _Offsets; 6, 15 and 20 copies (the downsample and
// the layouts); 11 and 17 the disc blur, 8 and 24 samples within _Offsets.y times the circle texels, each
// weighted by its own circle; 12 the blurred _LowRez blended over the image by twice the circle, 9 by the
// larger of it and the foreground's _FgOverlap, 18 as 12 from four taps; 16 the circle shown in orange over the darkened
// image. An in-focus pixel (circle 0) keeps its colour in every combining pass. The others copy.
Shader "Hidden/Dof/DepthOfFieldHdr" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _LowRez ("Low", 2D) = "black" {}
    _FgOverlap ("Foreground", 2D) = "black" {}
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, cocOf(uv));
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, cocOf(uv));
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
    FRAG = vec4(sum.rgb, max(sum.a, TEX2D(_MainTex, uv).a));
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
    FRAG = vec4(sum.rgb, max(sum.a, TEX2D(_MainTex, uv).a));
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
                SetTexture 2 [_FgOverlap] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _FgOverlap;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, max(c.a, TEX2D(_FgOverlap, uv).a));
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_FgOverlap] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _FgOverlap;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, max(c.a, TEX2D(_FgOverlap, uv).a));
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, fgCocOf(uv));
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, fgCocOf(uv));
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
    FRAG = sum;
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
    FRAG = sum;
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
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
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_LowRez] 2D 2
                SetTexture 3 [_FgOverlap] 2D 3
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _LowRez;
uniform sampler2D _FgOverlap;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 low = TEX2D(_LowRez, uv).rgb;
    float blend = clamp(max(c.a, TEX2D(_FgOverlap, uv).a) * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, low, blend), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_LowRez] 2D 2
                SetTexture 3 [_FgOverlap] 2D 3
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _LowRez;
uniform sampler2D _FgOverlap;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 low = TEX2D(_LowRez, uv).rgb;
    float blend = clamp(max(c.a, TEX2D(_FgOverlap, uv).a) * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, low, blend), c.a);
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 radius = _MainTex_TexelSize.xy * _Offsets.y * c.a * 4.0;
    vec4 sum = vec4(c.rgb, 1.0);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996;
        vec2 at = uv + vec2(cos(a), sin(a)) * sqrt(float(i + 1) / 8.0) * radius;
        vec4 t = TEX2D(_MainTex, at);
        sum += vec4(t.rgb, 1.0) * t.a;
    }
    FRAG = vec4(sum.rgb / sum.a, c.a);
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 radius = _MainTex_TexelSize.xy * _Offsets.y * c.a * 4.0;
    vec4 sum = vec4(c.rgb, 1.0);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996;
        vec2 at = uv + vec2(cos(a), sin(a)) * sqrt(float(i + 1) / 8.0) * radius;
        vec4 t = TEX2D(_MainTex, at);
        sum += vec4(t.rgb, 1.0) * t.a;
    }
    FRAG = vec4(sum.rgb / sum.a, c.a);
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
                SetTexture 2 [_LowRez] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _LowRez;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 low = TEX2D(_LowRez, uv).rgb;
    float blend = clamp(c.a * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, low, blend), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_LowRez] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _LowRez;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 low = TEX2D(_LowRez, uv).rgb;
    float blend = clamp(c.a * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, low, blend), c.a);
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
                SetTexture 2 [_FgOverlap] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _FgOverlap;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, max(c.a, TEX2D(_FgOverlap, uv).a));
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_FgOverlap] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _FgOverlap;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, max(c.a, TEX2D(_FgOverlap, uv).a));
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(mix(c.rgb * 0.25, vec3(1.0, 0.5, 0.0), c.a), 1.0);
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(mix(c.rgb * 0.25, vec3(1.0, 0.5, 0.0), c.a), 1.0);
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 radius = _MainTex_TexelSize.xy * _Offsets.y * c.a * 4.0;
    vec4 sum = vec4(c.rgb, 1.0);
    for (int i = 0; i < 24; ++i) {
        float a = float(i) * 2.39996;
        vec2 at = uv + vec2(cos(a), sin(a)) * sqrt(float(i + 1) / 24.0) * radius;
        vec4 t = TEX2D(_MainTex, at);
        sum += vec4(t.rgb, 1.0) * t.a;
    }
    FRAG = vec4(sum.rgb / sum.a, c.a);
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 radius = _MainTex_TexelSize.xy * _Offsets.y * c.a * 4.0;
    vec4 sum = vec4(c.rgb, 1.0);
    for (int i = 0; i < 24; ++i) {
        float a = float(i) * 2.39996;
        vec2 at = uv + vec2(cos(a), sin(a)) * sqrt(float(i + 1) / 24.0) * radius;
        vec4 t = TEX2D(_MainTex, at);
        sum += vec4(t.rgb, 1.0) * t.a;
    }
    FRAG = vec4(sum.rgb / sum.a, c.a);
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
                SetTexture 2 [_LowRez] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _LowRez;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy * 0.5;
    vec3 low = (TEX2D(_LowRez, uv + o).rgb + TEX2D(_LowRez, uv - o).rgb +
                TEX2D(_LowRez, uv + vec2(o.x, -o.y)).rgb + TEX2D(_LowRez, uv - vec2(o.x, -o.y)).rgb) * 0.25;
    float blend = clamp(c.a * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, low, blend), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_LowRez] 2D 2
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
uniform sampler2D _LowRez;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy * 0.5;
    vec3 low = (TEX2D(_LowRez, uv + o).rgb + TEX2D(_LowRez, uv - o).rgb +
                TEX2D(_LowRez, uv + vec2(o.x, -o.y)).rgb + TEX2D(_LowRez, uv - vec2(o.x, -o.y)).rgb) * 0.25;
    float blend = clamp(c.a * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, low, blend), c.a);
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
    FRAG = sum;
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
    FRAG = sum;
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
    FRAG = sum;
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
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
void main()
{
    vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
    vec4 sum = TEX2D(_MainTex, uv) * 0.4;
    sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
    sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
    sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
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
