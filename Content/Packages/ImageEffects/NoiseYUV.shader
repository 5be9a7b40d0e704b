// Film grain and scratches in colour: the grain texture's three channels apart, the scratches grey.
Shader "Hidden/Noise Shader YUV" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _GrainTex ("Grain", 2D) = "gray" {}
    _ScratchTex ("Scratch", 2D) = "gray" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_GrainTex] 2D 1
                SetTexture 2 [_ScratchTex] 2D 2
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
uniform sampler2D _GrainTex;
uniform sampler2D _ScratchTex;
uniform highp vec4 _GrainOffsetScale;
uniform highp vec4 _ScratchOffsetScale;
uniform highp vec4 _Intensity;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 grain = TEX2D(_GrainTex, uv * _GrainOffsetScale.zw + _GrainOffsetScale.xy);
    vec4 scratch = TEX2D(_ScratchTex, uv * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy);
    vec3 noise = (grain.rgb - 0.5) * 2.0 * _Intensity.x + vec3((scratch.r - 0.5) * 2.0 * _Intensity.y);
    FRAG = vec4(clamp(c.rgb + noise, 0.0, 1.0), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_GrainTex] 2D 1
                SetTexture 2 [_ScratchTex] 2D 2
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
uniform sampler2D _GrainTex;
uniform sampler2D _ScratchTex;
uniform highp vec4 _GrainOffsetScale;
uniform highp vec4 _ScratchOffsetScale;
uniform highp vec4 _Intensity;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 grain = TEX2D(_GrainTex, uv * _GrainOffsetScale.zw + _GrainOffsetScale.xy);
    vec4 scratch = TEX2D(_ScratchTex, uv * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy);
    vec3 noise = (grain.rgb - 0.5) * 2.0 * _Intensity.x + vec3((scratch.r - 0.5) * 2.0 * _Intensity.y);
    FRAG = vec4(clamp(c.rgb + noise, 0.0, 1.0), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
