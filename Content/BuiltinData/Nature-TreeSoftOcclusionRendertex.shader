// A mesh tree drawn into the imposter atlas: unlit, its material colour times the texel (the billboard shader lights
// that albedo as the mesh tree's side facing the camera is lit, so no shade is baked in here); alpha past half of
// the cut-off (scaled by _HalfOverCutoff) marks the tree, the rest keeps the atlas background.
Shader "Hidden/Nature/Tree Soft Occlusion Rendertex" {
Properties {
    _Color ("Main Color", Color) = (1,1,1,1)
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _HalfOverCutoff ("0.5 / alpha cutoff", Float) = 1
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
                Vector 4 [_Color]
                Float 5 [_HalfOverCutoff]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
varying lowp vec4 colour;
varying highp vec2 uv;
uniform lowp vec4 _Color;
void main()
{
    gl_Position = glstate_matrix_mvp * (_TerrainEngineBendTree * _glesVertex);
    colour = _Color;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _HalfOverCutoff;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, uv);
    lowp float alpha = clamp(texel.a * colour.a * _HalfOverCutoff, 0.0, 1.0);
    if (alpha < 0.5)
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
                Vector 4 [_Color]
                Float 5 [_HalfOverCutoff]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
out lowp vec4 colour;
out highp vec2 uv;
uniform lowp vec4 _Color;
void main()
{
    gl_Position = glstate_matrix_mvp * (_TerrainEngineBendTree * _glesVertex);
    colour = _Color;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _HalfOverCutoff;
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 fragColor;
void main()
{
    lowp vec4 texel = texture(_MainTex, uv);
    lowp float alpha = clamp(texel.a * colour.a * _HalfOverCutoff, 0.0, 1.0);
    if (alpha < 0.5)
        discard;
    fragColor = vec4(texel.rgb * colour.rgb, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
