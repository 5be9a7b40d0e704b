// Mesh trees of a terrain: the vertex scaled by the tree's instance scale, bent by its sway and wind matrix and
// flattened toward the billboard plane by the squash amount; lit by the first two terrain tree lights with an
// ambient floor, tinted by the material colour and the tree's colour. Texels under the cut-off are dropped.
// Its imposter pictures are drawn with the billboard shader it names.
Shader "Nature/Tree Soft Occlusion" {
Properties {
    _Color ("Main Color", Color) = (1,1,1,1)
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _Cutoff ("Alpha cutoff", Range(0,1)) = 0.5
}
SubShader {
    Tags { "Queue" = "AlphaTest" "RenderType" = "TreeOpaque" }
    Pass {
        ZTest LEqual ZWrite On Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                Matrix 0 [_TerrainEngineBendTree]
                Vector 4 [_TreeInstanceScale]
                Vector 5 [_SquashPlaneNormal]
                Float 6 [_SquashAmount]
                Vector 7 [_TreeInstanceColor]
                Vector 8 [_Color]
                Vector 9 [_TerrainTreeLightDirections0]
                Vector 10 [_TerrainTreeLightColors0]
                Vector 11 [_TerrainTreeLightDirections1]
                Vector 12 [_TerrainTreeLightColors1]
                Float 13 [_Cutoff]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
varying lowp vec4 colour;
varying highp vec2 uv;
uniform highp vec4 _TreeInstanceScale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform lowp vec4 _TreeInstanceColor;
uniform lowp vec4 _Color;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform lowp vec4 _TerrainTreeLightColors0;
uniform highp vec4 _TerrainTreeLightDirections1;
uniform lowp vec4 _TerrainTreeLightColors1;
void main()
{
    highp vec4 p = _TerrainEngineBendTree * vec4(_glesVertex.xyz * _TreeInstanceScale.xyz, 1.0);
    highp vec3 plane = _SquashPlaneNormal.xyz;
    p.xyz -= plane * (dot(plane, p.xyz) * (1.0 - _SquashAmount));
    gl_Position = glstate_matrix_mvp * vec4(p.xyz, 1.0);
    highp vec3 n = normalize((_TerrainEngineBendTree * vec4(_glesNormal, 0.0)).xyz);
    lowp vec3 light = vec3(0.35) + _TerrainTreeLightColors0.rgb * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) +
                      _TerrainTreeLightColors1.rgb * max(dot(n, _TerrainTreeLightDirections1.xyz), 0.0);
    colour = vec4(min(light, vec3(1.0)) * _Color.rgb * _TreeInstanceColor.rgb, _Color.a);
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, uv);
    if (texel.a * colour.a < _Cutoff)
        discard;
    gl_FragColor = vec4(texel.rgb * colour.rgb, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                Matrix 0 [_TerrainEngineBendTree]
                Vector 4 [_TreeInstanceScale]
                Vector 5 [_SquashPlaneNormal]
                Float 6 [_SquashAmount]
                Vector 7 [_TreeInstanceColor]
                Vector 8 [_Color]
                Vector 9 [_TerrainTreeLightDirections0]
                Vector 10 [_TerrainTreeLightColors0]
                Vector 11 [_TerrainTreeLightDirections1]
                Vector 12 [_TerrainTreeLightColors1]
                Float 13 [_Cutoff]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
out lowp vec4 colour;
out highp vec2 uv;
uniform highp vec4 _TreeInstanceScale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform lowp vec4 _TreeInstanceColor;
uniform lowp vec4 _Color;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform lowp vec4 _TerrainTreeLightColors0;
uniform highp vec4 _TerrainTreeLightDirections1;
uniform lowp vec4 _TerrainTreeLightColors1;
void main()
{
    highp vec4 p = _TerrainEngineBendTree * vec4(_glesVertex.xyz * _TreeInstanceScale.xyz, 1.0);
    highp vec3 plane = _SquashPlaneNormal.xyz;
    p.xyz -= plane * (dot(plane, p.xyz) * (1.0 - _SquashAmount));
    gl_Position = glstate_matrix_mvp * vec4(p.xyz, 1.0);
    highp vec3 n = normalize((_TerrainEngineBendTree * vec4(_glesNormal, 0.0)).xyz);
    lowp vec3 light = vec3(0.35) + _TerrainTreeLightColors0.rgb * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) +
                      _TerrainTreeLightColors1.rgb * max(dot(n, _TerrainTreeLightDirections1.xyz), 0.0);
    colour = vec4(min(light, vec3(1.0)) * _Color.rgb * _TreeInstanceColor.rgb, _Color.a);
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 fragColor;
void main()
{
    lowp vec4 texel = texture(_MainTex, uv);
    if (texel.a * colour.a < _Cutoff)
        discard;
    fragColor = vec4(texel.rgb * colour.rgb, 1.0);
}
#endif
"
            }
        }
    }
}
Dependency "BillboardShader" = "Hidden/Nature/Tree Soft Occlusion Rendertex"
Fallback Off
}
