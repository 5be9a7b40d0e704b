// The reflection probes' blend: _TexA and _TexB at mip level _Level mixed by _value (0: A, 1: B).
Shader "Hidden/CubeBlend" {
Properties {
    _TexA ("Cubemap A", CUBE) = "" {}
    _TexB ("Cubemap B", CUBE) = "" {}
    _Level ("Level", Float) = 0
    _value ("Value", Float) = 0
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_TexA] CUBE 0
                SetTexture 1 [_TexB] CUBE 1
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
uniform highp samplerCube _TexA;
uniform highp samplerCube _TexB;
uniform highp float _Level;
uniform highp float _value;
in highp vec3 dir;
out highp vec4 fragColor;
void main() { fragColor = mix(textureLod(_TexA, dir, _Level), textureLod(_TexB, dir, _Level), _value); }
#endif
"
            }
        }
    }
}
Fallback Off
}
