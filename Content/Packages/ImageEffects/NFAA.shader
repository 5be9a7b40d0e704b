// The normal filter: 0 the luminance gradient taken _OffsetScale texels out, turned along the edge and scaled
// by _BlurRadius (at most 2 texels long), and the image read at four points along it averaged with the pixel;
// 1 the generated normal shown as a colour (0.5 grey where there is no edge).
Shader "Hidden/NFAA" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _OffsetScale ("Offset", Float) = 0.2
    _BlurRadius ("Radius", Float) = 18
}
SubShader {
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
uniform highp float _OffsetScale;
uniform highp float _BlurRadius;
float lumaOf(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 t = _MainTex_TexelSize.xy * _OffsetScale;
    float top = lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb);
    float bottom = lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb);
    float right = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb);
    float left = lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb);
    vec2 n = vec2(top - bottom, -(right - left)) * _BlurRadius;
    float len = length(n);
    n = len > 2.0 ? n * (2.0 / len) : n;
    vec2 d = n * _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 sum = m + TEX2D(_MainTex, uv + d * 0.5) + TEX2D(_MainTex, uv - d * 0.5) + TEX2D(_MainTex, uv + d) +
               TEX2D(_MainTex, uv - d);
    FRAG = vec4((sum / 5.0).rgb, m.a);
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
uniform highp float _OffsetScale;
uniform highp float _BlurRadius;
out highp vec4 fragColor;
#define FRAG fragColor
float lumaOf(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 t = _MainTex_TexelSize.xy * _OffsetScale;
    float top = lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb);
    float bottom = lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb);
    float right = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb);
    float left = lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb);
    vec2 n = vec2(top - bottom, -(right - left)) * _BlurRadius;
    float len = length(n);
    n = len > 2.0 ? n * (2.0 / len) : n;
    vec2 d = n * _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 sum = m + TEX2D(_MainTex, uv + d * 0.5) + TEX2D(_MainTex, uv - d * 0.5) + TEX2D(_MainTex, uv + d) +
               TEX2D(_MainTex, uv - d);
    FRAG = vec4((sum / 5.0).rgb, m.a);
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
uniform highp float _OffsetScale;
uniform highp float _BlurRadius;
float lumaOf(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 t = _MainTex_TexelSize.xy * _OffsetScale;
    float top = lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb);
    float bottom = lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb);
    float right = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb);
    float left = lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb);
    vec2 n = vec2(top - bottom, -(right - left)) * _BlurRadius;
    float len = length(n);
    n = len > 2.0 ? n * (2.0 / len) : n;
    FRAG = vec4(n * 0.25 + 0.5, 1.0, 1.0);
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
uniform highp float _OffsetScale;
uniform highp float _BlurRadius;
out highp vec4 fragColor;
#define FRAG fragColor
float lumaOf(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 t = _MainTex_TexelSize.xy * _OffsetScale;
    float top = lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb);
    float bottom = lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb);
    float right = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb);
    float left = lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb);
    vec2 n = vec2(top - bottom, -(right - left)) * _BlurRadius;
    float len = length(n);
    n = len > 2.0 ? n * (2.0 / len) : n;
    FRAG = vec4(n * 0.25 + 0.5, 1.0, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
