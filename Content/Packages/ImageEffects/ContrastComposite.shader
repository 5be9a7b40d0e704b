// The unsharp mask: where the image differs from its blur _MainTexBlurred by more than threshhold in luminance,
// the difference times intensity is added; intensity 0 leaves the image.
Shader "Hidden/ContrastComposite" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _MainTexBlurred ("Blurred", 2D) = "white" {}
    intensity ("Intensity", Float) = 0.5
    threshhold ("Threshold", Float) = 0
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_MainTexBlurred] 2D 1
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
uniform sampler2D _MainTexBlurred;
uniform highp float intensity;
uniform highp float threshhold;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 blurred = TEX2D(_MainTexBlurred, uv);
    vec4 diff = c - blurred;
    float step = abs(dot(diff.rgb, vec3(0.299, 0.587, 0.114))) > threshhold ? 1.0 : 0.0;
    FRAG = vec4(c.rgb + diff.rgb * intensity * step, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_MainTexBlurred] 2D 1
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
uniform sampler2D _MainTexBlurred;
uniform highp float intensity;
uniform highp float threshhold;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 blurred = TEX2D(_MainTexBlurred, uv);
    vec4 diff = c - blurred;
    float step = abs(dot(diff.rgb, vec3(0.299, 0.587, 0.114))) > threshhold ? 1.0 : 0.0;
    FRAG = vec4(c.rgb + diff.rgb * intensity * step, c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
