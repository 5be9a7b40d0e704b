// The curves by depth: the near curves _RgbTex and the far ones _RgbDepthTex, blended by the depth curve
// _ZCurve (256 x 1) at the pixel's linear depth; then the saturation.
Shader "Hidden/ColorCorrectionCurves" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _RgbTex ("Curves", 2D) = "white" {}
    _RgbDepthTex ("Far curves", 2D) = "white" {}
    _ZCurve ("Depth curve", 2D) = "white" {}
    _Saturation ("Saturation", Float) = 1
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_RgbTex] 2D 1
                SetTexture 2 [_RgbDepthTex] 2D 2
                SetTexture 3 [_ZCurve] 2D 3
                SetTexture 4 [_CameraDepthTexture] 2D 4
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
uniform sampler2D _RgbTex;
uniform sampler2D _RgbDepthTex;
uniform sampler2D _ZCurve;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp float _Saturation;
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 at = clamp(c.rgb, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0;
    vec3 curved = vec3(TEX2D(_RgbTex, vec2(at.r, 0.125)).r, TEX2D(_RgbTex, vec2(at.g, 0.375)).g,
                       TEX2D(_RgbTex, vec2(at.b, 0.625)).b);
    vec3 far = vec3(TEX2D(_RgbDepthTex, vec2(at.r, 0.125)).r,
                    TEX2D(_RgbDepthTex, vec2(at.g, 0.375)).g, TEX2D(_RgbDepthTex, vec2(at.b, 0.625)).b);
    float z = linear01(TEX2D(_CameraDepthTexture, uv).r) * (255.0 / 256.0) + 0.5 / 256.0;
    curved = mix(curved, far, TEX2D(_ZCurve, vec2(z, 0.5)).r);
    float lum = dot(curved, vec3(0.299, 0.587, 0.114));
    FRAG = vec4(mix(vec3(lum), curved, _Saturation), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_RgbTex] 2D 1
                SetTexture 2 [_RgbDepthTex] 2D 2
                SetTexture 3 [_ZCurve] 2D 3
                SetTexture 4 [_CameraDepthTexture] 2D 4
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
uniform sampler2D _RgbTex;
uniform sampler2D _RgbDepthTex;
uniform sampler2D _ZCurve;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp float _Saturation;
out highp vec4 fragColor;
#define FRAG fragColor
float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 at = clamp(c.rgb, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0;
    vec3 curved = vec3(TEX2D(_RgbTex, vec2(at.r, 0.125)).r, TEX2D(_RgbTex, vec2(at.g, 0.375)).g,
                       TEX2D(_RgbTex, vec2(at.b, 0.625)).b);
    vec3 far = vec3(TEX2D(_RgbDepthTex, vec2(at.r, 0.125)).r,
                    TEX2D(_RgbDepthTex, vec2(at.g, 0.375)).g, TEX2D(_RgbDepthTex, vec2(at.b, 0.625)).b);
    float z = linear01(TEX2D(_CameraDepthTexture, uv).r) * (255.0 / 256.0) + 0.5 / 256.0;
    curved = mix(curved, far, TEX2D(_ZCurve, vec2(z, 0.5)).r);
    float lum = dot(curved, vec3(0.299, 0.587, 0.114));
    FRAG = vec4(mix(vec3(lum), curved, _Saturation), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
