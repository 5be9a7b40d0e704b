// The older bloom's bright pass: what each channel holds above threshhold.x, times threshhold.y, masked by
// the image's alpha as far as useSrcAlphaAsMask (0 no mask, 1 the alpha); alpha kept.
Shader "Hidden/BrightPassFilterForBloom" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    threshhold ("Threshold", Vector) = (0.5, 2, 0, 0)
    useSrcAlphaAsMask ("Alpha mask", Float) = 0.5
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
uniform highp vec4 threshhold;
uniform highp float useSrcAlphaAsMask;
vec3 scaledAbove(vec3 c, float x, float y)
{
    vec3 over = max(c - x, 0.0);
    return vec3(over.r > 0.0 ? min(over.r * y, 65504.0) : 0.0, over.g > 0.0 ? min(over.g * y, 65504.0) : 0.0,
                over.b > 0.0 ? min(over.b * y, 65504.0) : 0.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float mask = mix(1.0, c.a, useSrcAlphaAsMask);
    FRAG = vec4(scaledAbove(c.rgb * mask, threshhold.x, threshhold.y), c.a);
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
uniform highp vec4 threshhold;
uniform highp float useSrcAlphaAsMask;
out highp vec4 fragColor;
#define FRAG fragColor
vec3 scaledAbove(vec3 c, float x, float y)
{
    vec3 over = max(c - x, 0.0);
    return vec3(over.r > 0.0 ? min(over.r * y, 65504.0) : 0.0, over.g > 0.0 ? min(over.g * y, 65504.0) : 0.0,
                over.b > 0.0 ? min(over.b * y, 65504.0) : 0.0);
}
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float mask = mix(1.0, c.a, useSrcAlphaAsMask);
    FRAG = vec4(scaledAbove(c.rgb * mask, threshhold.x, threshhold.y), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
