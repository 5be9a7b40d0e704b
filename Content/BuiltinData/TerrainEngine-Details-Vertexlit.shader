// Lit detail meshes of a terrain: the texel times the vertex colour, lit from above by the mesh normal (half
// of it as a floor); texels under the cut-off are dropped.
Shader "Hidden/TerrainEngine/Details/Vertexlit" {
Properties {
    _MainTex ("Main Texture", 2D) = "white" {}
    _Cutoff ("Cutoff", Float) = 0.5
}
SubShader {
    Tags { "Queue" = "Geometry+200" "RenderType" = "Opaque" }
    Pass {
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                Float 0 [_Cutoff]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lowp float light = 0.5 + 0.5 * max(normalize(_glesNormal).y, 0.0);
    colour = vec4(_glesColor.rgb * light * 0.5, _glesColor.a);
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
    gl_FragColor = vec4(texel.rgb * colour.rgb * 2.0, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                Float 0 [_Cutoff]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 colour;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lowp float light = 0.5 + 0.5 * max(normalize(_glesNormal).y, 0.0);
    colour = vec4(_glesColor.rgb * light * 0.5, _glesColor.a);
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
    fragColor = vec4(texel.rgb * colour.rgb * 2.0, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
