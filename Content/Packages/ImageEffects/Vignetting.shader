// The corner darkening: v = 2 uv - 1, the colour times clamp(1 - _Intensity dot(v, v), 0, 1), alpha kept;
// with _Blur the corners first blend towards the blurred image _VignetteTex by clamp(_Blur dot(v, v), 0, 1).
Shader "Hidden/Vignetting" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _VignetteTex ("Blurred", 2D) = "black" {}
    _Intensity ("Intensity", Float) = 0.375
    _Blur ("Blur", Float) = 0
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_VignetteTex] 2D 1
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
uniform sampler2D _VignetteTex;
uniform highp float _Intensity;
uniform highp float _Blur;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = uv * 2.0 - 1.0;
    float d = dot(v, v);
    if (_Blur != 0.0)
        c.rgb = mix(c.rgb, TEX2D(_VignetteTex, uv).rgb, clamp(_Blur * d, 0.0, 1.0));
    FRAG = vec4(c.rgb * clamp(1.0 - _Intensity * d, 0.0, 1.0), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_VignetteTex] 2D 1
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
uniform sampler2D _VignetteTex;
uniform highp float _Intensity;
uniform highp float _Blur;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 v = uv * 2.0 - 1.0;
    float d = dot(v, v);
    if (_Blur != 0.0)
        c.rgb = mix(c.rgb, TEX2D(_VignetteTex, uv).rgb, clamp(_Blur * d, 0.0, 1.0));
    FRAG = vec4(c.rgb * clamp(1.0 - _Intensity * d, 0.0, 1.0), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
