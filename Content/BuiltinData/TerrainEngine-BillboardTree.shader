// Far terrain trees: every vertex of a quad stands at the tree's foot; texcoord 1 holds the corner's sideways
// and upward offset, expanded along the imposter camera's right and up vectors; texcoord 0 holds the strip's u
// and, by its sign, the bottom or top of the imposter. Trees beyond the tree distance are dropped, and texels
// of low alpha (the imposter's background) are cut.
Shader "Hidden/TerrainEngine/BillboardTree" {
Properties {
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue" = "Transparent-100" "RenderType" = "TreeBillboard" }
    Pass {
        ZTest LEqual ZWrite On Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_TreeBillboardCameraRight]
                Vector 1 [_TreeBillboardCameraUp]
                Vector 2 [_TreeBillboardCameraPos]
                Vector 3 [_TreeBillboardDistances]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    highp vec3 p = _glesVertex.xyz + _glesMultiTexCoord1.x * _TreeBillboardCameraRight.xyz +
                   _glesMultiTexCoord1.y * _TreeBillboardCameraUp.xyz;
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    highp vec3 d = _glesVertex.xyz - _TreeBillboardCameraPos.xyz;
    lowp float inside = step(d.x * d.x + d.z * d.z, _TreeBillboardDistances.x);
    colour = vec4(_glesColor.rgb, inside);
    uv = vec2(_glesMultiTexCoord0.x, step(0.0, _glesMultiTexCoord0.y));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, uv);
    if (texel.a < 0.5 || colour.a < 0.5)
        discard;
    gl_FragColor = vec4(texel.rgb * colour.rgb, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_TreeBillboardCameraRight]
                Vector 1 [_TreeBillboardCameraUp]
                Vector 2 [_TreeBillboardCameraPos]
                Vector 3 [_TreeBillboardDistances]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
out lowp vec4 colour;
out highp vec2 uv;
void main()
{
    highp vec3 p = _glesVertex.xyz + _glesMultiTexCoord1.x * _TreeBillboardCameraRight.xyz +
                   _glesMultiTexCoord1.y * _TreeBillboardCameraUp.xyz;
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    highp vec3 d = _glesVertex.xyz - _TreeBillboardCameraPos.xyz;
    lowp float inside = step(d.x * d.x + d.z * d.z, _TreeBillboardDistances.x);
    colour = vec4(_glesColor.rgb, inside);
    uv = vec2(_glesMultiTexCoord0.x, step(0.0, _glesMultiTexCoord0.y));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 fragColor;
void main()
{
    lowp vec4 texel = texture(_MainTex, uv);
    if (texel.a < 0.5 || colour.a < 0.5)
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
