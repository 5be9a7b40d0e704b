// The selective colour: a pixel within 0.5 of selColor (distance of the colours) moves towards targetColor,
// fully at the colour itself, not at all at the distance.
Shader "Hidden/ColorCorrectionSelective" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    selColor ("Colour", Color) = (1, 1, 1, 1)
    targetColor ("Target", Color) = (1, 1, 1, 1)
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
uniform highp vec4 selColor;
uniform highp vec4 targetColor;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float near = clamp(1.0 - distance(c.rgb, selColor.rgb) * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, targetColor.rgb, near), c.a);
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
uniform highp vec4 selColor;
uniform highp vec4 targetColor;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float near = clamp(1.0 - distance(c.rgb, selColor.rgb) * 2.0, 0.0, 1.0);
    FRAG = vec4(mix(c.rgb, targetColor.rgb, near), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
