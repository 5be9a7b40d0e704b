// The tilt shift's lens blur: a disc of samples of radius _BlurSize texels, growing away from the sharp band
// (even passes) or circle (odd passes) that _BlurArea sets; passes 0 and 1 take 8 samples, 2 and 3 take 16, 4
// and 5 take 32; the blur amount goes to alpha. Pass 6 blends the reduced-size blur _Blurred over the image by it.
Shader "Hidden/TiltShiftHdrLensBlur" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _Blurred ("Blurred", 2D) = "black" {}
    _BlurSize ("Blur size", Float) = 5
    _BlurArea ("Area", Float) = 1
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp float _BlurSize;
uniform highp float _BlurArea;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(abs(uv.y * 2.0 - 1.0) * _BlurArea - 0.0, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 8.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 9.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(abs(uv.y * 2.0 - 1.0) * _BlurArea - 0.0, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 8.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 9.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(length(uv * 2.0 - 1.0) * _BlurArea, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 8.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 9.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(length(uv * 2.0 - 1.0) * _BlurArea, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 8.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 9.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(abs(uv.y * 2.0 - 1.0) * _BlurArea - 0.0, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 16.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 17.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(abs(uv.y * 2.0 - 1.0) * _BlurArea - 0.0, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 16.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 17.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(length(uv * 2.0 - 1.0) * _BlurArea, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 16.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 17.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(length(uv * 2.0 - 1.0) * _BlurArea, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 16.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 17.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(abs(uv.y * 2.0 - 1.0) * _BlurArea - 0.0, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 32; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 32.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 33.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(abs(uv.y * 2.0 - 1.0) * _BlurArea - 0.0, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 32; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 32.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 33.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(length(uv * 2.0 - 1.0) * _BlurArea, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 32; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 32.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 33.0).rgb, amount);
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
uniform highp float _BlurSize;
uniform highp float _BlurArea;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    float amount = clamp(length(uv * 2.0 - 1.0) * _BlurArea, 0.0, 1.0);
    vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
    vec4 sum = c;
    for (int i = 0; i < 32; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 32.0);
        sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
    }
    FRAG = vec4((sum / 33.0).rgb, amount);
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
                SetTexture 1 [_Blurred] 2D 1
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
uniform sampler2D _Blurred;
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 b = TEX2D(_Blurred, uv);
    FRAG = vec4(mix(c.rgb, b.rgb, b.a), c.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_Blurred] 2D 1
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
uniform sampler2D _Blurred;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 c = TEX2D(_MainTex, uv);
    vec4 b = TEX2D(_Blurred, uv);
    FRAG = vec4(mix(c.rgb, b.rgb, b.a), c.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
