// The twirl: within the radius about the centre the image turns by _RotationMatrix, fully at the centre and
// not at all at the edge of the radius; an angle of 0 leaves every coordinate as it is.
Shader "Hidden/Twirl Effect" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _CenterRadius ("Center Radius", Vector) = (0.5, 0.5, 0.3, 0.3)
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
uniform highp vec4 _CenterRadius;
uniform highp mat4 _RotationMatrix;
void main()
{
    vec2 offset = uv - _CenterRadius.xy;
    vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
    float amount = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);
    vec2 moved = (turned - offset) * amount;
    FRAG = TEX2D(_MainTex, uv + moved);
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
uniform highp vec4 _CenterRadius;
uniform highp mat4 _RotationMatrix;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 offset = uv - _CenterRadius.xy;
    vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
    float amount = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);
    vec2 moved = (turned - offset) * amount;
    FRAG = TEX2D(_MainTex, uv + moved);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
