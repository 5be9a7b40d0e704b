// The older depth of field's passes. The circles of confusion at depth d, a fraction of the clip range from
// the near plane as the focal distance is (focal distance
// _CurveParams.w, half the focus range .z): behind (d - w - z) * .y, in front (w - z - d) * .x, both clamped
// to 0..1. 3 the one behind into alpha, 5 the one in front; 0 the blurred background _TapLowBackground
// blended over the image by its alpha, 4 the blurred foreground _TapLowForeground by the larger of the
// alpha and its own alpha times _ForegroundBlurExtrude; 2 and 1 the two shown in orange and blue over the
// darkened image; 6 a four-tap downsample; 8 the bokeh added; 11 the bokeh spots: pixels brighter than
// _Threshhold.y and by .x than their surroundings, weighted by their circle. A pixel of circle 0 keeps its
// colour in 0 and 4. The others copy.
Shader "Hidden/Dof/DepthOfField34" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _TapLowBackground ("Background", 2D) = "black" {}
    _TapLowForeground ("Foreground", 2D) = "black" {}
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
                SetTexture 2 [_TapLowBackground] 2D 2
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
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
uniform sampler2D _TapLowBackground;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 low = TEX2D(_TapLowBackground, uv);
    FRAG = vec4(mix(c.rgb, low.rgb, c.a), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_TapLowBackground] 2D 2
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
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
uniform sampler2D _TapLowBackground;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 low = TEX2D(_TapLowBackground, uv);
    FRAG = vec4(mix(c.rgb, low.rgb, c.a), c.a);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(mix(c.rgb * 0.25, vec3(0.0, 0.5, 1.0), c.a), 1.0);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(mix(c.rgb * 0.25, vec3(0.0, 0.5, 1.0), c.a), 1.0);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, backCoc(clip01(TEX2D(_CameraDepthTexture, uv).r)));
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, backCoc(clip01(TEX2D(_CameraDepthTexture, uv).r)));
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
                SetTexture 2 [_TapLowForeground] 2D 2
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
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
uniform sampler2D _TapLowForeground;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 fg = TEX2D(_TapLowForeground, uv);
    float blend = clamp(max(c.a, fg.a * _ForegroundBlurExtrude), 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, fg.rgb, blend), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
                SetTexture 2 [_TapLowForeground] 2D 2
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
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
uniform sampler2D _TapLowForeground;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 fg = TEX2D(_TapLowForeground, uv);
    float blend = clamp(max(c.a, fg.a * _ForegroundBlurExtrude), 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, fg.rgb, blend), c.a);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, frontCoc(clip01(TEX2D(_CameraDepthTexture, uv).r)));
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb, frontCoc(clip01(TEX2D(_CameraDepthTexture, uv).r)));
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec2 o = _InvRenderTargetSize.xy * 0.25;
    FRAG = (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o) + TEX2D(_MainTex, uv + vec2(o.x, -o.y)) +
            TEX2D(_MainTex, uv - vec2(o.x, -o.y))) * 0.25;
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec2 o = _InvRenderTargetSize.xy * 0.25;
    FRAG = (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o) + TEX2D(_MainTex, uv + vec2(o.x, -o.y)) +
            TEX2D(_MainTex, uv - vec2(o.x, -o.y))) * 0.25;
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
        ZTest Always ZWrite Off Cull Off Blend One One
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    FRAG = vec4(TEX2D(_MainTex, uv).rgb, 0.0);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    FRAG = vec4(TEX2D(_MainTex, uv).rgb, 0.0);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 o = _InvRenderTargetSize.xy * 3.0;
    vec3 around = (TEX2D(_MainTex, uv + o).rgb + TEX2D(_MainTex, uv - o).rgb +
                   TEX2D(_MainTex, uv + vec2(o.x, -o.y)).rgb + TEX2D(_MainTex, uv - vec2(o.x, -o.y)).rgb) * 0.25;
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float spot = step(_Threshhold.x, l - dot(around, vec3(0.299, 0.587, 0.114))) * step(_Threshhold.y, l);
    FRAG = vec4(c.rgb * spot * c.a, spot * c.a);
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp float _ForegroundBlurExtrude;
uniform highp vec4 _Threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 o = _InvRenderTargetSize.xy * 3.0;
    vec3 around = (TEX2D(_MainTex, uv + o).rgb + TEX2D(_MainTex, uv - o).rgb +
                   TEX2D(_MainTex, uv + vec2(o.x, -o.y)).rgb + TEX2D(_MainTex, uv - vec2(o.x, -o.y)).rgb) * 0.25;
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float spot = step(_Threshhold.x, l - dot(around, vec3(0.299, 0.587, 0.114))) * step(_Threshhold.y, l);
    FRAG = vec4(c.rgb * spot * c.a, spot * c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
