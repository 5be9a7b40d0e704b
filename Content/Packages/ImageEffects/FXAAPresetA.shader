// The directional edge filter, the first preset: a span of up to 4 texels.
Shader "Hidden/FXAA Preset 2" {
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
    float lNW = lumaOf(TEX2D(_MainTex, uv + vec2(-t.x, t.y)).rgb);
    float lNE = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, t.y)).rgb);
    float lSW = lumaOf(TEX2D(_MainTex, uv + vec2(-t.x, -t.y)).rgb);
    float lSE = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, -t.y)).rgb);
    float lM = lumaOf(m.rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float dirReduce = max((lNW + lNE + lSW + lSE) * 0.25 * 1.0 / 4.0, 1.0 / 128.0);
    float rcpDirMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + dirReduce);
    dir = clamp(dir * rcpDirMin, vec2(-4.0), vec2(4.0)) * t;
    vec4 a = 0.5 * (TEX2D(_MainTex, uv + dir * (1.0 / 3.0 - 0.5)) + TEX2D(_MainTex, uv + dir * (2.0 / 3.0 - 0.5)));
    vec4 b = a * 0.5 + 0.25 * (TEX2D(_MainTex, uv - dir * 0.5) + TEX2D(_MainTex, uv + dir * 0.5));
    float lB = lumaOf(b.rgb);
    FRAG = (lB < lMin || lB > lMax) ? a : b;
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
    float lNW = lumaOf(TEX2D(_MainTex, uv + vec2(-t.x, t.y)).rgb);
    float lNE = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, t.y)).rgb);
    float lSW = lumaOf(TEX2D(_MainTex, uv + vec2(-t.x, -t.y)).rgb);
    float lSE = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, -t.y)).rgb);
    float lM = lumaOf(m.rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float dirReduce = max((lNW + lNE + lSW + lSE) * 0.25 * 1.0 / 4.0, 1.0 / 128.0);
    float rcpDirMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + dirReduce);
    dir = clamp(dir * rcpDirMin, vec2(-4.0), vec2(4.0)) * t;
    vec4 a = 0.5 * (TEX2D(_MainTex, uv + dir * (1.0 / 3.0 - 0.5)) + TEX2D(_MainTex, uv + dir * (2.0 / 3.0 - 0.5)));
    vec4 b = a * 0.5 + 0.25 * (TEX2D(_MainTex, uv - dir * 0.5) + TEX2D(_MainTex, uv + dir * 0.5));
    float lB = lumaOf(b.rgb);
    FRAG = (lB < lMin || lB > lMax) ? a : b;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
