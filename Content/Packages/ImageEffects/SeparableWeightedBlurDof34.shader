// The older depth of field's blurs along offsets (texture coordinates): 0 and 4 seven taps, each neighbour
// weighted by its circle of confusion in alpha, so that sharp pixels do not bleed into the blur; 1 and 2 seven
// plain taps, which spread the foreground's circle too; 3 the medium layer _TapMedium with the low layer
// _TapLow blended over it by twice the medium layer's circle.
Shader "Hidden/Dof/SeparableWeightedBlurDof34" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
    _TapLow ("Low", 2D) = "black" {}
    _TapMedium ("Medium", 2D) = "black" {}
    _TapHigh ("High", 2D) = "black" {}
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
uniform highp vec4 offsets;
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a * a.a + b * b.a) * w;
        weight += (a.a + b.a) * w;
    }
    FRAG = sum / weight;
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
uniform highp vec4 offsets;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a * a.a + b * b.a) * w;
        weight += (a.a + b.a) * w;
    }
    FRAG = sum / weight;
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
uniform highp vec4 offsets;
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a + b) * w;
        weight += 2.0 * w;
    }
    FRAG = sum / weight;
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
uniform highp vec4 offsets;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a + b) * w;
        weight += 2.0 * w;
    }
    FRAG = sum / weight;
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
uniform highp vec4 offsets;
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a + b) * w;
        weight += 2.0 * w;
    }
    FRAG = sum / weight;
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
uniform highp vec4 offsets;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a + b) * w;
        weight += 2.0 * w;
    }
    FRAG = sum / weight;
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
                SetTexture 1 [_TapLow] 2D 1
                SetTexture 2 [_TapMedium] 2D 2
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
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
void main()
{
    vec4 medium = TEX2D(_TapMedium, uv);
    vec4 low = TEX2D(_TapLow, uv);
    FRAG = vec4(mix(medium.rgb, low.rgb, clamp(medium.a * 2.0, 0.0, 1.0)), medium.a);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_TapLow] 2D 1
                SetTexture 2 [_TapMedium] 2D 2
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
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec4 medium = TEX2D(_TapMedium, uv);
    vec4 low = TEX2D(_TapLow, uv);
    FRAG = vec4(mix(medium.rgb, low.rgb, clamp(medium.a * 2.0, 0.0, 1.0)), medium.a);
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
uniform highp vec4 offsets;
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a * a.a + b * b.a) * w;
        weight += (a.a + b.a) * w;
    }
    FRAG = sum / weight;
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
uniform highp vec4 offsets;
out highp vec4 fragColor;
#define FRAG fragColor
void main()
{
    vec2 o = offsets.xy;
    vec4 c = TEX2D(_MainTex, uv);
    vec4 sum = c * 0.4;
    float weight = 0.4;
    for (int i = 1; i <= 3; ++i) {
        float w = 0.2 - float(i) * 0.05;
        vec4 a = TEX2D(_MainTex, uv + o * float(i));
        vec4 b = TEX2D(_MainTex, uv - o * float(i));
        sum += (a * a.a + b * b.a) * w;
        weight += (a.a + b.a) * w;
    }
    FRAG = sum / weight;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
