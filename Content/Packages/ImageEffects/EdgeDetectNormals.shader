// The outlines, one pass per mode: 0 a triangle of depth-normals taps, 1 the Roberts cross of them (a normal
// step beyond 0.1 or a depth step beyond 9 % of the depth, each scaled by _Sensitivity, is an edge), 2 a Sobel
// filter of the linear depth, 3 its thin form (only the far side of a step), both scaled by _Sensitivity.x and
// raised to _Exponent, 4 a triangle of luminance taps differing by more than _Threshold; taps _SampleDistance
// texels apart. The image fades to _BgColor by _BgFade; an edge is black at no fade and the background's
// inverse at a full fade (light lines on a dark ground).
Shader "Hidden/EdgeDetect" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _BgColor ("Background", Color) = (1, 1, 1, 1)
    _BgFade ("Fade", Float) = 0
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthNormalsTexture;
float dnDepth(vec2 at) { vec4 e = TEX2D(_CameraDepthNormalsTexture, at); return dot(e.zw, vec2(1.0, 1.0 / 255.0)); }
vec2 dnNormal(vec2 at) { return TEX2D(_CameraDepthNormalsTexture, at).xy; }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    vec2 a = uv + d * vec2(-1.0, -1.0); vec2 b = uv + d * vec2(1.0, -1.0); vec2 e = uv + d * vec2(0.0, 1.0);
    float edge = 1.0;
    { vec2 dn = abs(dnNormal(uv) - dnNormal(a)) * _Sensitivity.y; float dd = abs(dnDepth(uv) - dnDepth(a)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(uv), 0.001) ? 1.0 : 0.0; }
    { vec2 dn = abs(dnNormal(uv) - dnNormal(b)) * _Sensitivity.y; float dd = abs(dnDepth(uv) - dnDepth(b)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(uv), 0.001) ? 1.0 : 0.0; }
    { vec2 dn = abs(dnNormal(uv) - dnNormal(e)) * _Sensitivity.y; float dd = abs(dnDepth(uv) - dnDepth(e)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(uv), 0.001) ? 1.0 : 0.0; }
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthNormalsTexture;
out highp vec4 fragColor;
#define FRAG fragColor
float dnDepth(vec2 at) { vec4 e = TEX2D(_CameraDepthNormalsTexture, at); return dot(e.zw, vec2(1.0, 1.0 / 255.0)); }
vec2 dnNormal(vec2 at) { return TEX2D(_CameraDepthNormalsTexture, at).xy; }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    vec2 a = uv + d * vec2(-1.0, -1.0); vec2 b = uv + d * vec2(1.0, -1.0); vec2 e = uv + d * vec2(0.0, 1.0);
    float edge = 1.0;
    { vec2 dn = abs(dnNormal(uv) - dnNormal(a)) * _Sensitivity.y; float dd = abs(dnDepth(uv) - dnDepth(a)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(uv), 0.001) ? 1.0 : 0.0; }
    { vec2 dn = abs(dnNormal(uv) - dnNormal(b)) * _Sensitivity.y; float dd = abs(dnDepth(uv) - dnDepth(b)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(uv), 0.001) ? 1.0 : 0.0; }
    { vec2 dn = abs(dnNormal(uv) - dnNormal(e)) * _Sensitivity.y; float dd = abs(dnDepth(uv) - dnDepth(e)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(uv), 0.001) ? 1.0 : 0.0; }
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthNormalsTexture;
float dnDepth(vec2 at) { vec4 e = TEX2D(_CameraDepthNormalsTexture, at); return dot(e.zw, vec2(1.0, 1.0 / 255.0)); }
vec2 dnNormal(vec2 at) { return TEX2D(_CameraDepthNormalsTexture, at).xy; }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    vec2 a = uv + d * vec2(1.0, 1.0); vec2 b = uv + d * vec2(-1.0, -1.0); vec2 e = uv + d * vec2(-1.0, 1.0); vec2 f = uv + d * vec2(1.0, -1.0);
    float edge = 1.0;
    { vec2 dn = abs(dnNormal(a) - dnNormal(b)) * _Sensitivity.y; float dd = abs(dnDepth(a) - dnDepth(b)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(a), 0.001) ? 1.0 : 0.0; }
    { vec2 dn = abs(dnNormal(e) - dnNormal(f)) * _Sensitivity.y; float dd = abs(dnDepth(e) - dnDepth(f)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(e), 0.001) ? 1.0 : 0.0; }
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthNormalsTexture] 2D 1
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthNormalsTexture;
out highp vec4 fragColor;
#define FRAG fragColor
float dnDepth(vec2 at) { vec4 e = TEX2D(_CameraDepthNormalsTexture, at); return dot(e.zw, vec2(1.0, 1.0 / 255.0)); }
vec2 dnNormal(vec2 at) { return TEX2D(_CameraDepthNormalsTexture, at).xy; }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    vec2 a = uv + d * vec2(1.0, 1.0); vec2 b = uv + d * vec2(-1.0, -1.0); vec2 e = uv + d * vec2(-1.0, 1.0); vec2 f = uv + d * vec2(1.0, -1.0);
    float edge = 1.0;
    { vec2 dn = abs(dnNormal(a) - dnNormal(b)) * _Sensitivity.y; float dd = abs(dnDepth(a) - dnDepth(b)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(a), 0.001) ? 1.0 : 0.0; }
    { vec2 dn = abs(dnNormal(e) - dnNormal(f)) * _Sensitivity.y; float dd = abs(dnDepth(e) - dnDepth(f)) * _Sensitivity.x;
      edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(e), 0.001) ? 1.0 : 0.0; }
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    float centre = linear01(TEX2D(_CameraDepthTexture, uv).r);
    float l = linear01(TEX2D(_CameraDepthTexture, uv - vec2(d.x, 0.0)).r);
    float r = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, 0.0)).r);
    float t = linear01(TEX2D(_CameraDepthTexture, uv + vec2(0.0, d.y)).r);
    float b = linear01(TEX2D(_CameraDepthTexture, uv - vec2(0.0, d.y)).r);
    float lt = linear01(TEX2D(_CameraDepthTexture, uv + vec2(-d.x, d.y)).r);
    float rt = linear01(TEX2D(_CameraDepthTexture, uv + d).r);
    float lb = linear01(TEX2D(_CameraDepthTexture, uv - d).r);
    float rb = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, -d.y)).r);
    float gx = (rt + 2.0 * r + rb) - (lt + 2.0 * l + lb);
    float gy = (lt + 2.0 * t + rt) - (lb + 2.0 * b + rb);
    float g = sqrt(gx * gx + gy * gy) * _Sensitivity.x * 10.0 / max(centre, 0.0001);
    float edge = 1.0 - clamp(pow(g, _Exponent), 0.0, 1.0);
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    float centre = linear01(TEX2D(_CameraDepthTexture, uv).r);
    float l = linear01(TEX2D(_CameraDepthTexture, uv - vec2(d.x, 0.0)).r);
    float r = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, 0.0)).r);
    float t = linear01(TEX2D(_CameraDepthTexture, uv + vec2(0.0, d.y)).r);
    float b = linear01(TEX2D(_CameraDepthTexture, uv - vec2(0.0, d.y)).r);
    float lt = linear01(TEX2D(_CameraDepthTexture, uv + vec2(-d.x, d.y)).r);
    float rt = linear01(TEX2D(_CameraDepthTexture, uv + d).r);
    float lb = linear01(TEX2D(_CameraDepthTexture, uv - d).r);
    float rb = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, -d.y)).r);
    float gx = (rt + 2.0 * r + rb) - (lt + 2.0 * l + lb);
    float gy = (lt + 2.0 * t + rt) - (lb + 2.0 * b + rb);
    float g = sqrt(gx * gx + gy * gy) * _Sensitivity.x * 10.0 / max(centre, 0.0001);
    float edge = 1.0 - clamp(pow(g, _Exponent), 0.0, 1.0);
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    float centre = linear01(TEX2D(_CameraDepthTexture, uv).r);
    float l = linear01(TEX2D(_CameraDepthTexture, uv - vec2(d.x, 0.0)).r);
    float r = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, 0.0)).r);
    float t = linear01(TEX2D(_CameraDepthTexture, uv + vec2(0.0, d.y)).r);
    float b = linear01(TEX2D(_CameraDepthTexture, uv - vec2(0.0, d.y)).r);
    float lt = linear01(TEX2D(_CameraDepthTexture, uv + vec2(-d.x, d.y)).r);
    float rt = linear01(TEX2D(_CameraDepthTexture, uv + d).r);
    float lb = linear01(TEX2D(_CameraDepthTexture, uv - d).r);
    float rb = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, -d.y)).r);
    float gx = max(0.0, (rt + 2.0 * r + rb) - 4.0 * centre) + max(0.0, (lt + 2.0 * l + lb) - 4.0 * centre);
    float gy = max(0.0, (lt + 2.0 * t + rt) - 4.0 * centre) + max(0.0, (lb + 2.0 * b + rb) - 4.0 * centre);
    float g = sqrt(gx * gx + gy * gy) * _Sensitivity.x * 10.0 / max(centre, 0.0001);
    float edge = 1.0 - clamp(pow(g, _Exponent), 0.0, 1.0);
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    float centre = linear01(TEX2D(_CameraDepthTexture, uv).r);
    float l = linear01(TEX2D(_CameraDepthTexture, uv - vec2(d.x, 0.0)).r);
    float r = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, 0.0)).r);
    float t = linear01(TEX2D(_CameraDepthTexture, uv + vec2(0.0, d.y)).r);
    float b = linear01(TEX2D(_CameraDepthTexture, uv - vec2(0.0, d.y)).r);
    float lt = linear01(TEX2D(_CameraDepthTexture, uv + vec2(-d.x, d.y)).r);
    float rt = linear01(TEX2D(_CameraDepthTexture, uv + d).r);
    float lb = linear01(TEX2D(_CameraDepthTexture, uv - d).r);
    float rb = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, -d.y)).r);
    float gx = max(0.0, (rt + 2.0 * r + rb) - 4.0 * centre) + max(0.0, (lt + 2.0 * l + lb) - 4.0 * centre);
    float gy = max(0.0, (lt + 2.0 * t + rt) - 4.0 * centre) + max(0.0, (lb + 2.0 * b + rb) - 4.0 * centre);
    float g = sqrt(gx * gx + gy * gy) * _Sensitivity.x * 10.0 / max(centre, 0.0001);
    float edge = 1.0 - clamp(pow(g, _Exponent), 0.0, 1.0);
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    float p = dot(TEX2D(_MainTex, uv).rgb, vec3(0.299, 0.587, 0.114));
    float a = dot(TEX2D(_MainTex, uv + d * vec2(-1.0, -1.0)).rgb, vec3(0.299, 0.587, 0.114));
    float b = dot(TEX2D(_MainTex, uv + d * vec2(1.0, -1.0)).rgb, vec3(0.299, 0.587, 0.114));
    float e = dot(TEX2D(_MainTex, uv + d * vec2(0.0, 1.0)).rgb, vec3(0.299, 0.587, 0.114));
    float diff = abs(p - a) + abs(p - b) + abs(p - e);
    float edge = diff > _Threshold ? 0.0 : 1.0;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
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
uniform highp vec4 _Sensitivity;
uniform highp float _BgFade;
uniform highp float _SampleDistance;
uniform highp vec4 _BgColor;
uniform highp float _Exponent;
uniform highp float _Threshold;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
    float p = dot(TEX2D(_MainTex, uv).rgb, vec3(0.299, 0.587, 0.114));
    float a = dot(TEX2D(_MainTex, uv + d * vec2(-1.0, -1.0)).rgb, vec3(0.299, 0.587, 0.114));
    float b = dot(TEX2D(_MainTex, uv + d * vec2(1.0, -1.0)).rgb, vec3(0.299, 0.587, 0.114));
    float e = dot(TEX2D(_MainTex, uv + d * vec2(0.0, 1.0)).rgb, vec3(0.299, 0.587, 0.114));
    float diff = abs(p - a) + abs(p - b) + abs(p - e);
    float edge = diff > _Threshold ? 0.0 : 1.0;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 shown = mix(c, _BgColor, _BgFade);
    vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
    FRAG = mix(line, shown, edge);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
