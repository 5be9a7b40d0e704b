// The sun shafts: 2 the sky mask from the depth texture (far pixels, their colour weighed by _NoSkyBoxMask
// off the sky), 3 the same against the skybox-only image _Skybox, within _SunPosition.w of the sun; 1 a radial
// blur of six taps towards the sun (_SunPosition.xy) spaced by _BlurRadius4; 0 the shafts (_ColorBuffer times
// _SunColor) screen-blended over the image, 4 added.
Shader "Hidden/SunShaftsComposite" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _ColorBuffer ("Shafts", 2D) = "black" {}
    _Skybox ("Sky", 2D) = "black" {}
    _SunColor ("Sun", Color) = (1, 1, 1, 1)
    _SunPosition ("Sun position", Vector) = (0.5, 0.5, 0, 0.75)
    _BlurRadius4 ("Blur", Vector) = (0.003, 0.003, 0, 0)
    _NoSkyBoxMask ("No sky", Float) = 0.25
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_ColorBuffer] 2D 1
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
uniform sampler2D _ColorBuffer;
uniform highp vec4 _SunColor;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 shafts = clamp(TEX2D(_ColorBuffer, uv).rgb * _SunColor.rgb, 0.0, 1.0);
    FRAG = vec4(1.0 - (1.0 - c.rgb) * (1.0 - shafts), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_ColorBuffer] 2D 1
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
uniform sampler2D _ColorBuffer;
uniform highp vec4 _SunColor;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 shafts = clamp(TEX2D(_ColorBuffer, uv).rgb * _SunColor.rgb, 0.0, 1.0);
    FRAG = vec4(1.0 - (1.0 - c.rgb) * (1.0 - shafts), c.a);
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
uniform highp vec4 _BlurRadius4;
uniform highp vec4 _SunPosition;
void main()
{
    vec2 step = (_SunPosition.xy - uv) * _BlurRadius4.xy;
    vec4 sum = vec4(0.0);
    vec2 at = uv;
    for (int i = 0; i < 6; ++i) {
        sum += TEX2D(_MainTex, at);
        at += step;
    }
    FRAG = sum / 6.0;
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
uniform highp vec4 _BlurRadius4;
uniform highp vec4 _SunPosition;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 step = (_SunPosition.xy - uv) * _BlurRadius4.xy;
    vec4 sum = vec4(0.0);
    vec2 at = uv;
    for (int i = 0; i < 6; ++i) {
        sum += TEX2D(_MainTex, at);
        at += step;
    }
    FRAG = sum / 6.0;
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
                SetTexture 1 [_CameraDepthTexture] 2D 1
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _SunPosition;
uniform highp float _NoSkyBoxMask;
void main()
{
    float depth = 1.0 / (_ZBufferParams.x * TEX2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    vec4 c = TEX2D(_MainTex, uv);
    float sky = depth > 0.99 ? 1.0 : _NoSkyBoxMask * 0.0;
    float reach = clamp(_SunPosition.w - length(uv - _SunPosition.xy), 0.0, 1.0);
    FRAG = vec4(c.rgb * sky * reach, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_CameraDepthTexture] 2D 1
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
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _SunPosition;
uniform highp float _NoSkyBoxMask;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    float depth = 1.0 / (_ZBufferParams.x * TEX2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    vec4 c = TEX2D(_MainTex, uv);
    float sky = depth > 0.99 ? 1.0 : _NoSkyBoxMask * 0.0;
    float reach = clamp(_SunPosition.w - length(uv - _SunPosition.xy), 0.0, 1.0);
    FRAG = vec4(c.rgb * sky * reach, 1.0);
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
                SetTexture 1 [_Skybox] 2D 1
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
uniform sampler2D _Skybox;
uniform highp vec4 _SunPosition;
uniform highp float _NoSkyBoxMask;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sky = TEX2D(_Skybox, uv);
    float same = 1.0 - clamp(length(c.rgb - sky.rgb) * 8.0, 0.0, 1.0);
    float reach = clamp(_SunPosition.w - length(uv - _SunPosition.xy), 0.0, 1.0);
    FRAG = vec4(c.rgb * mix(_NoSkyBoxMask, 1.0, same) * reach, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Skybox] 2D 1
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
uniform sampler2D _Skybox;
uniform highp vec4 _SunPosition;
uniform highp float _NoSkyBoxMask;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sky = TEX2D(_Skybox, uv);
    float same = 1.0 - clamp(length(c.rgb - sky.rgb) * 8.0, 0.0, 1.0);
    float reach = clamp(_SunPosition.w - length(uv - _SunPosition.xy), 0.0, 1.0);
    FRAG = vec4(c.rgb * mix(_NoSkyBoxMask, 1.0, same) * reach, 1.0);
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
                SetTexture 1 [_ColorBuffer] 2D 1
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
uniform sampler2D _ColorBuffer;
uniform highp vec4 _SunColor;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb + TEX2D(_ColorBuffer, uv).rgb * _SunColor.rgb, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_ColorBuffer] 2D 1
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
uniform sampler2D _ColorBuffer;
uniform highp vec4 _SunColor;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb + TEX2D(_ColorBuffer, uv).rgb * _SunColor.rgb, c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
