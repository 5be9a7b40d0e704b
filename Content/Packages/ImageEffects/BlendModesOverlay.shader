// The overlay _Overlay over the image by _Intensity, its coordinates through _UV_Transform: 0 added, 1 screen
// blended, 2 multiplied, 3 overlaid, 4 alpha blended.
Shader "Hidden/BlendModesOverlay" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _Overlay ("Overlay", 2D) = "grey" {}
    _Intensity ("Intensity", Float) = 1
    _UV_Transform ("UV transform", Vector) = (1, 0, 0, 1)
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(c.rgb + o.rgb * _Intensity, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(c.rgb + o.rgb * _Intensity, c.a);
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
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(1.0 - (1.0 - c.rgb) * (1.0 - clamp(o.rgb * _Intensity, 0.0, 1.0)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(1.0 - (1.0 - c.rgb) * (1.0 - clamp(o.rgb * _Intensity, 0.0, 1.0)), c.a);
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
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(c.rgb * mix(vec3(1.0), o.rgb, _Intensity), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(c.rgb * mix(vec3(1.0), o.rgb, _Intensity), c.a);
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
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    vec3 low = 2.0 * c.rgb * o.rgb;
    vec3 high = 1.0 - 2.0 * (1.0 - c.rgb) * (1.0 - o.rgb);
    vec3 mixed = mix(low, high, step(0.5, c.rgb));
    FRAG = vec4(mix(c.rgb, mixed, _Intensity), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    vec3 low = 2.0 * c.rgb * o.rgb;
    vec3 high = 1.0 - 2.0 * (1.0 - c.rgb) * (1.0 - o.rgb);
    vec3 mixed = mix(low, high, step(0.5, c.rgb));
    FRAG = vec4(mix(c.rgb, mixed, _Intensity), c.a);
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
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(mix(c.rgb, o.rgb, clamp(o.a * _Intensity, 0.0, 1.0)), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Overlay] 2D 1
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
uniform sampler2D _Overlay;
uniform highp float _Intensity;
uniform highp vec4 _UV_Transform;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
    vec4 o = TEX2D(_Overlay, ouv);
    FRAG = vec4(mix(c.rgb, o.rgb, clamp(o.a * _Intensity, 0.0, 1.0)), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
