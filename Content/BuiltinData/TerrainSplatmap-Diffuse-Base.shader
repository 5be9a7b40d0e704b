// The terrain's far patches (legacy diffuse): the base map (the splats blended once into one texture over the
// whole terrain) times the tint, under the scene's ambient; and realtime GI's "Meta" pass. OpenGL ES 2 and 3.
Shader "Hidden/TerrainEngine/Splatmap/Diffuse-Base" {
Properties {
    _Color ("Main Color", Color) = (1,1,1,1)
    _MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
    Pass {
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 glstate_lightmodel_ambient;
IN_F highp vec2 uv;

void main()
{
    // The fixed-function ambient is half the scene's.
    FRAG = vec4(TEX2D(_MainTex, uv).rgb * _Color.rgb * glstate_lightmodel_ambient.rgb * 2.0, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 glstate_lightmodel_ambient;
IN_F highp vec2 uv;
out lowp vec4 fragColor;
#define FRAG fragColor

void main()
{
    // The fixed-function ambient is half the scene's.
    FRAG = vec4(TEX2D(_MainTex, uv).rgb * _Color.rgb * glstate_lightmodel_ambient.rgb * 2.0, 1.0);
}
#endif
"
            }
        }
    }
    // Realtime GI's albedo: the terrain's GI quad placed at its lightmap rectangle (its only UV set), the part of
    // the base map the chunk covers (the base map's scale and offset); no emission.
    Pass {
        Tags { "LightMode" = "Meta" }
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
uniform highp vec4 vexil_DynamicLightmapST;
uniform highp vec4 vexil_MetaVertexControl;
OUT_V highp vec2 uv;
void main()
{
    highp vec4 st = vexil_MetaVertexControl.x > 0.5 ? vexil_LightmapST : vexil_DynamicLightmapST;
    gl_Position = glstate_matrix_mvp * vec4(_glesMultiTexCoord0.xy * st.xy + st.zw, 0.0, 1.0);
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 _Color;
uniform highp vec4 vexil_MetaFragmentControl;
uniform highp float vexil_OneOverOutputBoost;
uniform highp float vexil_MaxOutputValue;
IN_F highp vec2 uv;
void main()
{
    highp vec3 albedo = TEX2D(_MainTex, uv * _MainTex_ST.xy + _MainTex_ST.zw).rgb * _Color.rgb;
    albedo = min(albedo * vexil_OneOverOutputBoost, vec3(vexil_MaxOutputValue));
    FRAG = vec4(vexil_MetaFragmentControl.x > 0.5 ? albedo : vec3(0.0), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
uniform highp vec4 vexil_DynamicLightmapST;
uniform highp vec4 vexil_MetaVertexControl;
OUT_V highp vec2 uv;
void main()
{
    highp vec4 st = vexil_MetaVertexControl.x > 0.5 ? vexil_LightmapST : vexil_DynamicLightmapST;
    gl_Position = glstate_matrix_mvp * vec4(_glesMultiTexCoord0.xy * st.xy + st.zw, 0.0, 1.0);
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 _Color;
uniform highp vec4 vexil_MetaFragmentControl;
uniform highp float vexil_OneOverOutputBoost;
uniform highp float vexil_MaxOutputValue;
IN_F highp vec2 uv;
out lowp vec4 fragColor;
#define FRAG fragColor
void main()
{
    highp vec3 albedo = TEX2D(_MainTex, uv * _MainTex_ST.xy + _MainTex_ST.zw).rgb * _Color.rgb;
    albedo = min(albedo * vexil_OneOverOutputBoost, vec3(vexil_MaxOutputValue));
    FRAG = vec4(vexil_MetaFragmentControl.x > 0.5 ? albedo : vec3(0.0), 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
