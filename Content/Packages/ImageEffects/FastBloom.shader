// The cheap bloom: 0 the blurred bright parts _Bloom times _Parameter.w added to the image; 1 the downsample (four
// bilinear taps) less _Parameter.z, never below 0; 2 and 3 a seven-tap Gaussian along y and along x, taps
// _Parameter.x texels apart; 4 and 5 the same kernel in five taps.
Shader "Hidden/FastBloom" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _Bloom ("Bloom", 2D) = "black" {}
    _Parameter ("Parameters", Vector) = (1, 0, 0.25, 0.75)
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Bloom] 2D 1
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
uniform sampler2D _Bloom;
uniform highp vec4 _Parameter;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb + TEX2D(_Bloom, uv).rgb * _Parameter.w, c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Bloom] 2D 1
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
uniform sampler2D _Bloom;
uniform highp vec4 _Parameter;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    FRAG = vec4(c.rgb + TEX2D(_Bloom, uv).rgb * _Parameter.w, c.a);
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
void main()
{
    vec2 d = _MainTex_TexelSize.xy;
    vec4 c = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
              TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;
    FRAG = max(c - _Parameter.z, vec4(0.0));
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 d = _MainTex_TexelSize.xy;
    vec4 c = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
              TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;
    FRAG = max(c - _Parameter.z, vec4(0.0));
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
void main()
{
    vec2 step = vec2(0.0, 1.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = vec4(0.0);
    sum += TEX2D(_MainTex, uv + step * -3.0) * 0.0205;
    sum += TEX2D(_MainTex, uv + step * -2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * -1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 0.0) * 0.324;
    sum += TEX2D(_MainTex, uv + step * 1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * 3.0) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 step = vec2(0.0, 1.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = vec4(0.0);
    sum += TEX2D(_MainTex, uv + step * -3.0) * 0.0205;
    sum += TEX2D(_MainTex, uv + step * -2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * -1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 0.0) * 0.324;
    sum += TEX2D(_MainTex, uv + step * 1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * 3.0) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
void main()
{
    vec2 step = vec2(1.0, 0.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = vec4(0.0);
    sum += TEX2D(_MainTex, uv + step * -3.0) * 0.0205;
    sum += TEX2D(_MainTex, uv + step * -2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * -1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 0.0) * 0.324;
    sum += TEX2D(_MainTex, uv + step * 1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * 3.0) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 step = vec2(1.0, 0.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = vec4(0.0);
    sum += TEX2D(_MainTex, uv + step * -3.0) * 0.0205;
    sum += TEX2D(_MainTex, uv + step * -2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * -1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 0.0) * 0.324;
    sum += TEX2D(_MainTex, uv + step * 1.0) * 0.232;
    sum += TEX2D(_MainTex, uv + step * 2.0) * 0.0855;
    sum += TEX2D(_MainTex, uv + step * 3.0) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
void main()
{
    vec2 step = vec2(0.0, 1.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = TEX2D(_MainTex, uv) * 0.324;
    sum += (TEX2D(_MainTex, uv + step * 1.2647) + TEX2D(_MainTex, uv - step * 1.2647)) * 0.3175;
    sum += (TEX2D(_MainTex, uv + step * 3.0) + TEX2D(_MainTex, uv - step * 3.0)) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 step = vec2(0.0, 1.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = TEX2D(_MainTex, uv) * 0.324;
    sum += (TEX2D(_MainTex, uv + step * 1.2647) + TEX2D(_MainTex, uv - step * 1.2647)) * 0.3175;
    sum += (TEX2D(_MainTex, uv + step * 3.0) + TEX2D(_MainTex, uv - step * 3.0)) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
void main()
{
    vec2 step = vec2(1.0, 0.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = TEX2D(_MainTex, uv) * 0.324;
    sum += (TEX2D(_MainTex, uv + step * 1.2647) + TEX2D(_MainTex, uv - step * 1.2647)) * 0.3175;
    sum += (TEX2D(_MainTex, uv + step * 3.0) + TEX2D(_MainTex, uv - step * 3.0)) * 0.0205;
    FRAG = sum;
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 step = vec2(1.0, 0.0) * _MainTex_TexelSize.xy * _Parameter.x;
    vec4 sum = TEX2D(_MainTex, uv) * 0.324;
    sum += (TEX2D(_MainTex, uv + step * 1.2647) + TEX2D(_MainTex, uv - step * 1.2647)) * 0.3175;
    sum += (TEX2D(_MainTex, uv + step * 3.0) + TEX2D(_MainTex, uv - step * 3.0)) * 0.0205;
    FRAG = sum;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
