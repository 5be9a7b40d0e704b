// The older depth of field's bokeh: one quad per texel of _Source (the spots), centred on it and _ArScale.xy
// wide in clip space, textured with the shape _MainTex and the spot's colour times _Intensity, added.
Shader "Hidden/Dof/Bokeh34" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _Source ("Spots", 2D) = "black" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off Blend One One
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Source] 2D 1
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
IN_V highp vec4 _glesMultiTexCoord1;
OUT_V highp vec2 uv;
OUT_V highp vec2 cell;
uniform highp vec4 _ArScale;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    cell = _glesMultiTexCoord1.xy;
    gl_Position = vec4(_glesVertex.xy + (uv - 0.5) * _ArScale.xy, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 cell;
uniform sampler2D _MainTex;
uniform sampler2D _Source;
uniform highp float _Intensity;
void main()
{
    vec4 spot = TEX2D(_Source, cell);
    FRAG = vec4(TEX2D(_MainTex, uv).rgb * spot.rgb * _Intensity, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Source] 2D 1
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
IN_V highp vec4 _glesMultiTexCoord1;
OUT_V highp vec2 uv;
OUT_V highp vec2 cell;
uniform highp vec4 _ArScale;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    cell = _glesMultiTexCoord1.xy;
    gl_Position = vec4(_glesVertex.xy + (uv - 0.5) * _ArScale.xy, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 cell;
uniform sampler2D _MainTex;
uniform sampler2D _Source;
uniform highp float _Intensity;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 spot = TEX2D(_Source, cell);
    FRAG = vec4(TEX2D(_MainTex, uv).rgb * spot.rgb * _Intensity, 0.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
