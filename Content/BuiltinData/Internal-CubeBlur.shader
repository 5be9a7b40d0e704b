// The reflection probes' blur: level _Level of _MainTex averaged over a Gaussian square of 2 x _Radius + 1
// texels a side, _Texel x _Scale apart in the face's plane (_Texel: the source level's texel, 2 across a face).
// Samples stay inside the face the direction points at, so a face of one colour keeps it at every level.
Shader "Hidden/CubeBlur" {
Properties {
    _MainTex ("Cubemap", CUBE) = "" {}
    _Level ("Level", Float) = 0
    _Texel ("Texel", Float) = 0.03125
    _Scale ("Scale", Float) = 1
    _Radius ("Radius", Float) = 3
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] CUBE 0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 dir;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    dir = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp samplerCube _MainTex;
uniform highp float _Level;
uniform highp float _Texel;
uniform highp float _Scale;
uniform highp float _Radius;
in highp vec3 dir;
out highp vec4 fragColor;
void main()
{
    highp vec3 a = abs(dir);
    highp vec3 n;
    highp vec3 t;
    highp vec3 b;
    highp float m;
    if (a.x >= a.y && a.x >= a.z) {
        m = a.x; n = vec3(sign(dir.x), 0.0, 0.0); t = vec3(0.0, 0.0, 1.0); b = vec3(0.0, 1.0, 0.0);
    } else if (a.y >= a.z) {
        m = a.y; n = vec3(0.0, sign(dir.y), 0.0); t = vec3(1.0, 0.0, 0.0); b = vec3(0.0, 0.0, 1.0);
    } else {
        m = a.z; n = vec3(0.0, 0.0, sign(dir.z)); t = vec3(1.0, 0.0, 0.0); b = vec3(0.0, 1.0, 0.0);
    }
    highp vec2 uv = vec2(dot(dir, t), dot(dir, b)) / m;
    highp float edge = max(1.0 - 0.5 * _Texel, 0.0);
    int radius = int(clamp(_Radius, 0.0, 8.0));
    highp float sigma = max(0.5 * _Radius, 0.5);
    highp float spread = 2.0 * sigma * sigma;
    highp vec4 sum = vec4(0.0);
    highp float total = 0.0;
    for (int i = -8; i <= 8; ++i) {
        for (int j = -8; j <= 8; ++j) {
            if (abs(i) > radius || abs(j) > radius)
                continue;
            highp vec2 p = clamp(uv + vec2(float(i), float(j)) * _Texel * _Scale, -edge, edge);
            highp float w = exp(-float(i * i + j * j) / spread);
            sum += w * textureLod(_MainTex, n + p.x * t + p.y * b, _Level);
            total += w;
        }
    }
    fragColor = sum / total;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
