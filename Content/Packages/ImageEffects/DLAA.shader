// The directionally localised filter: 0 the image with its edge amount in alpha (the luminance step to the
// four neighbours, scaled and clamped); 1 the marked pixels blended towards their neighbours by it; 2 the sharp
// form, half as far. Unmarked pixels are copied.
Shader "Hidden/DLAA" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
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
float lumaOf(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 t = _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    float l = lumaOf(m.rgb);
    float step4 = abs(lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb) - l) +
                  abs(lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb) - l) +
                  abs(lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb) - l) +
                  abs(lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb) - l);
    FRAG = vec4(m.rgb, clamp(step4 * 4.0, 0.0, 1.0));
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
float lumaOf(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 t = _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    float l = lumaOf(m.rgb);
    float step4 = abs(lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb) - l) +
                  abs(lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb) - l) +
                  abs(lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb) - l) +
                  abs(lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb) - l);
    FRAG = vec4(m.rgb, clamp(step4 * 4.0, 0.0, 1.0));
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
    vec2 t = _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 h = (TEX2D(_MainTex, uv - vec2(t.x, 0.0)) + TEX2D(_MainTex, uv + vec2(t.x, 0.0))) * 0.5;
    vec4 v = (TEX2D(_MainTex, uv - vec2(0.0, t.y)) + TEX2D(_MainTex, uv + vec2(0.0, t.y))) * 0.5;
    float edge = m.a * 1.0;
    FRAG = vec4(mix(m.rgb, (h.rgb + v.rgb + m.rgb * 2.0) * 0.25, edge), 1.0);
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
    vec2 t = _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 h = (TEX2D(_MainTex, uv - vec2(t.x, 0.0)) + TEX2D(_MainTex, uv + vec2(t.x, 0.0))) * 0.5;
    vec4 v = (TEX2D(_MainTex, uv - vec2(0.0, t.y)) + TEX2D(_MainTex, uv + vec2(0.0, t.y))) * 0.5;
    float edge = m.a * 1.0;
    FRAG = vec4(mix(m.rgb, (h.rgb + v.rgb + m.rgb * 2.0) * 0.25, edge), 1.0);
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
    vec2 t = _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 h = (TEX2D(_MainTex, uv - vec2(t.x, 0.0)) + TEX2D(_MainTex, uv + vec2(t.x, 0.0))) * 0.5;
    vec4 v = (TEX2D(_MainTex, uv - vec2(0.0, t.y)) + TEX2D(_MainTex, uv + vec2(0.0, t.y))) * 0.5;
    float edge = m.a * 0.5;
    FRAG = vec4(mix(m.rgb, (h.rgb + v.rgb + m.rgb * 2.0) * 0.25, edge), 1.0);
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
    vec2 t = _MainTex_TexelSize.xy;
    vec4 m = TEX2D(_MainTex, uv);
    vec4 h = (TEX2D(_MainTex, uv - vec2(t.x, 0.0)) + TEX2D(_MainTex, uv + vec2(t.x, 0.0))) * 0.5;
    vec4 v = (TEX2D(_MainTex, uv - vec2(0.0, t.y)) + TEX2D(_MainTex, uv + vec2(0.0, t.y))) * 0.5;
    float edge = m.a * 0.5;
    FRAG = vec4(mix(m.rgb, (h.rgb + v.rgb + m.rgb * 2.0) * 0.25, edge), 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
