// The GI debug view's preview of a system's debug texture: _MainTex at the quad's first UVs, decoded from the GI
// kit's RGBM (colour x alpha x _Decode_HDR.x) when _Decode_HDR.x is above 0 and below 90, converted to linear
// space when _ConvertToLinearSpace is set; opaque, for OpenGL ES 2 and 3.
Shader "Hidden/GIDebug/TextureUV" {
Properties {
    _MainTex ("Texture", 2D) = "white" {}
    _Decode_HDR ("Decode", Vector) = (-1,1,0,0)
    _ConvertToLinearSpace ("Linear", Float) = 0
    _StaticUV1 ("Static UVs", Float) = 0
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _Decode_HDR;
uniform highp float _ConvertToLinearSpace;
IN_F highp vec2 uv;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec4 texel = TEX2D(_MainTex, uv);
    highp vec3 c = texel.rgb;
    if (_Decode_HDR.x > 0.0 && _Decode_HDR.x < 90.0)
        c = texel.rgb * texel.a * _Decode_HDR.x;
    if (_ConvertToLinearSpace > 0.5)
        c = pow(c, vec3(2.2));
    FRAG = vec4(c, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _Decode_HDR;
uniform highp float _ConvertToLinearSpace;
IN_F highp vec2 uv;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
void main()
{
    highp vec4 texel = TEX2D(_MainTex, uv);
    highp vec3 c = texel.rgb;
    if (_Decode_HDR.x > 0.0 && _Decode_HDR.x < 90.0)
        c = texel.rgb * texel.a * _Decode_HDR.x;
    if (_ConvertToLinearSpace > 0.5)
        c = pow(c, vec3(2.2));
    FRAG = vec4(c, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
