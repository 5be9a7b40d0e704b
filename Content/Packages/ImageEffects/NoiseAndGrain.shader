// Filmic grain drawn as a grid of quads: texture coordinate set 0 the cell's window of _NoiseTex (times the
// channel's tiling), set 1 the cell's own 0..1, the position the screen coordinate. The grain, the noise less
// 0.5 per channel times _NoisePerChannel, is weighed by _NoiseAmount: x everywhere, y on dark tones below
// _MidGrey.x, z on bright ones above it. 0 adds it to the image; 2 writes it, offset by 0.5, into the softened
// texture; 1 adds that texture (_NoiseTex, a full-screen blit) less 0.5 to the image.
Shader "Hidden/NoiseAndGrain" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _NoiseTex ("Noise", 2D) = "grey" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_NoiseTex] 2D 1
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
OUT_V highp vec2 uvNoise;
OUT_V highp vec2 uvCell;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesVertex.xy;
    uvNoise = _glesMultiTexCoord0.xy;
    uvCell = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 uvNoise;
IN_F highp vec2 uvCell;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _NoisePerChannel;
uniform highp vec4 _NoiseTilingPerChannel;
uniform highp vec4 _MidGrey;
uniform highp vec4 _NoiseAmount;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 n = vec3(TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.x).r, TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.y).g,
                  TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.z).b) - 0.5;
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float dark = clamp(1.0 - lum * (1.0 / max(_MidGrey.x, 0.0001)), 0.0, 1.0);
    float bright = clamp((lum - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);
    vec3 grain = n * _NoisePerChannel.rgb * (_NoiseAmount.x + _NoiseAmount.y * dark + _NoiseAmount.z * bright);
    FRAG = vec4(c.rgb + grain, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_NoiseTex] 2D 1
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
OUT_V highp vec2 uvNoise;
OUT_V highp vec2 uvCell;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesVertex.xy;
    uvNoise = _glesMultiTexCoord0.xy;
    uvCell = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 uvNoise;
IN_F highp vec2 uvCell;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _NoisePerChannel;
uniform highp vec4 _NoiseTilingPerChannel;
uniform highp vec4 _MidGrey;
uniform highp vec4 _NoiseAmount;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 n = vec3(TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.x).r, TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.y).g,
                  TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.z).b) - 0.5;
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float dark = clamp(1.0 - lum * (1.0 / max(_MidGrey.x, 0.0001)), 0.0, 1.0);
    float bright = clamp((lum - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);
    vec3 grain = n * _NoisePerChannel.rgb * (_NoiseAmount.x + _NoiseAmount.y * dark + _NoiseAmount.z * bright);
    FRAG = vec4(c.rgb + grain, c.a);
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
                SetTexture 1 [_NoiseTex] 2D 1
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
uniform sampler2D _NoiseTex;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb + TEX2D(_NoiseTex, uv).rgb - 0.5, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_NoiseTex] 2D 1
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
uniform sampler2D _NoiseTex;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb + TEX2D(_NoiseTex, uv).rgb - 0.5, c.a);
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
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_NoiseTex] 2D 1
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
OUT_V highp vec2 uvNoise;
OUT_V highp vec2 uvCell;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesVertex.xy;
    uvNoise = _glesMultiTexCoord0.xy;
    uvCell = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 uvNoise;
IN_F highp vec2 uvCell;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _NoisePerChannel;
uniform highp vec4 _NoiseTilingPerChannel;
uniform highp vec4 _MidGrey;
uniform highp vec4 _NoiseAmount;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 n = vec3(TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.x).r, TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.y).g,
                  TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.z).b) - 0.5;
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float dark = clamp(1.0 - lum * (1.0 / max(_MidGrey.x, 0.0001)), 0.0, 1.0);
    float bright = clamp((lum - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);
    vec3 grain = n * _NoisePerChannel.rgb * (_NoiseAmount.x + _NoiseAmount.y * dark + _NoiseAmount.z * bright);
    FRAG = vec4(grain + 0.5, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_NoiseTex] 2D 1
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
OUT_V highp vec2 uvNoise;
OUT_V highp vec2 uvCell;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesVertex.xy;
    uvNoise = _glesMultiTexCoord0.xy;
    uvCell = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
IN_F highp vec2 uv;
IN_F highp vec2 uvNoise;
IN_F highp vec2 uvCell;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _NoisePerChannel;
uniform highp vec4 _NoiseTilingPerChannel;
uniform highp vec4 _MidGrey;
uniform highp vec4 _NoiseAmount;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec3 n = vec3(TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.x).r, TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.y).g,
                  TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.z).b) - 0.5;
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float dark = clamp(1.0 - lum * (1.0 / max(_MidGrey.x, 0.0001)), 0.0, 1.0);
    float bright = clamp((lum - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);
    vec3 grain = n * _NoisePerChannel.rgb * (_NoiseAmount.x + _NoiseAmount.y * dark + _NoiseAmount.z * bright);
    FRAG = vec4(grain + 0.5, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
