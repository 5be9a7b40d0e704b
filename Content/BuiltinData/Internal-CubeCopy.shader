// The reflection probes' level copy: each face of the target level takes _MainTex seen along the face's
// directions at mip level _Level (fractions blend two levels where the texture filters trilinearly), sampled
// within that face.
Shader "Hidden/CubeCopy" {
Properties {
    _MainTex ("Cubemap", CUBE) = "" {}
    _Level ("Level", Float) = 0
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
in highp vec3 dir;
out highp vec4 fragColor;
void main()
{
    // The direction is kept half a texel of the coarser level inside the face it points at, so that filtering
    // never reaches a neighbouring face.
    highp vec3 a = abs(dir);
    highp float m = max(a.x, max(a.y, a.z));
    int coarser = int(ceil(max(_Level, 0.0)));
    highp float size = float(max(textureSize(_MainTex, 0).x >> coarser, 1));
    highp float edge = (1.0 - 1.0 / size) * m;
    highp vec3 inside = clamp(dir, vec3(-edge), vec3(edge));
    if (a.x == m)
        inside.x = dir.x;
    else if (a.y == m)
        inside.y = dir.y;
    else
        inside.z = dir.z;
    fragColor = textureLod(_MainTex, inside, _Level);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
