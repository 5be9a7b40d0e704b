// The terrain's far patches (legacy specular): the base map (alpha the blended gloss) times the tint, lit as
// the splat passes light them; and realtime GI's "Meta" pass.
// Written by MakeTerrainShaders.py: change the bodies there. OpenGL ES 2 and 3.
Shader "Hidden/TerrainEngine/Splatmap/Specular-Base" {
Properties {
    _Color ("Main Color", Color) = (1,1,1,1)
    _SpecColor ("Specular Color", Color) = (0.5,0.5,0.5,1)
    _Shininess ("Shininess", Range(0.03, 1)) = 0.078125
    _MainTex ("Base (RGB) Gloss (A)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
    Pass {
        Tags { "LightMode" = "ForwardBase" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define FRAG gl_FragColor
#define TEX2D texture2D
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_SHAr;
uniform highp vec4 vexil_SHAg;
uniform highp vec4 vexil_SHAb;
uniform highp vec4 vexil_SHBr;
uniform highp vec4 vexil_SHBg;
uniform highp vec4 vexil_SHBb;
uniform highp vec4 vexil_SHC;
OUT_V highp vec2 uv;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp vec3 ambient;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldPosition = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldNormal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nn = n.xyzz * n.yzzx;
    highp vec3 light = vec3(dot(vexil_SHAr, n1), dot(vexil_SHAg, n1), dot(vexil_SHAb, n1));
    light += vec3(dot(vexil_SHBr, nn), dot(vexil_SHBg, nn), dot(vexil_SHBb, nn));
    light += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
    ambient = max(light, vec3(0.0));
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 _WorldSpaceCameraPos;
IN_F highp vec2 uv;
IN_F highp vec3 worldNormal;
IN_F highp vec3 worldPosition;
IN_F highp vec3 ambient;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _SpecColor;
uniform mediump float _Shininess;
highp vec3 SpecularLight(mediump vec3 albedo, mediump float gloss)
{
    highp vec3 n = normalize(worldNormal);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    highp float diffuse = max(0.0, dot(n, toLight));
    highp float highlight =
        diffuse > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), max(_Shininess, 0.001) * 128.0) : 0.0;
    return albedo * (ambient + _LightColor0.rgb * diffuse) + _SpecColor.rgb * _LightColor0.rgb * (highlight * gloss);
}
void main()
{
    mediump vec4 base = TEX2D(_MainTex, uv);
    FRAG = vec4(SpecularLight(base.rgb * _Color.rgb, base.a), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#define IN_V in
#define OUT_V out
#define IN_F in
#define TEX2D texture
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec3 _glesNormal;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_SHAr;
uniform highp vec4 vexil_SHAg;
uniform highp vec4 vexil_SHAb;
uniform highp vec4 vexil_SHBr;
uniform highp vec4 vexil_SHBg;
uniform highp vec4 vexil_SHBb;
uniform highp vec4 vexil_SHC;
OUT_V highp vec2 uv;
OUT_V highp vec3 worldNormal;
OUT_V highp vec3 worldPosition;
OUT_V highp vec3 ambient;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldPosition = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    worldNormal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nn = n.xyzz * n.yzzx;
    highp vec3 light = vec3(dot(vexil_SHAr, n1), dot(vexil_SHAg, n1), dot(vexil_SHAb, n1));
    light += vec3(dot(vexil_SHBr, nn), dot(vexil_SHBg, nn), dot(vexil_SHBb, nn));
    light += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
    ambient = max(light, vec3(0.0));
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec4 _WorldSpaceCameraPos;
IN_F highp vec2 uv;
IN_F highp vec3 worldNormal;
IN_F highp vec3 worldPosition;
IN_F highp vec3 ambient;
#ifndef FRAG
out lowp vec4 fragColor;
#define FRAG fragColor
#endif
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _SpecColor;
uniform mediump float _Shininess;
highp vec3 SpecularLight(mediump vec3 albedo, mediump float gloss)
{
    highp vec3 n = normalize(worldNormal);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    highp float diffuse = max(0.0, dot(n, toLight));
    highp float highlight =
        diffuse > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), max(_Shininess, 0.001) * 128.0) : 0.0;
    return albedo * (ambient + _LightColor0.rgb * diffuse) + _SpecColor.rgb * _LightColor0.rgb * (highlight * gloss);
}
void main()
{
    mediump vec4 base = TEX2D(_MainTex, uv);
    FRAG = vec4(SpecularLight(base.rgb * _Color.rgb, base.a), 1.0);
}
#endif
"
            }
        }
    }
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
