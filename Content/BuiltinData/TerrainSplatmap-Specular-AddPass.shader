// A further splat pass of the terrain (legacy specular): the next four splats by the next control texture,
// added onto what the passes before it drew.
// Written by MakeTerrainShaders.py: change the bodies there. OpenGL ES 2 and 3.
Shader "Hidden/TerrainEngine/Splatmap/Specular-AddPass" {
Properties {
    _SpecColor ("Specular Color", Color) = (0.5,0.5,0.5,1)
    _Shininess ("Shininess", Range(0.03, 1)) = 0.078125
    _Control ("Control (RGBA)", 2D) = "red" {}
    _Splat3 ("Layer 3 (A)", 2D) = "white" {}
    _Splat2 ("Layer 2 (B)", 2D) = "white" {}
    _Splat1 ("Layer 1 (G)", 2D) = "white" {}
    _Splat0 ("Layer 0 (R)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue" = "Geometry-100" "IgnoreProjector" = "True" "RenderType" = "Opaque" "SplatCount" = "4" }
    Pass {
        Tags { "LightMode" = "ForwardBase" }
        ZTest LEqual ZWrite Off Cull Back
        Blend One One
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
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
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
    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec4 s0 = TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw);
    mediump vec4 s1 = TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    mediump vec4 s2 = TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw);
    mediump vec4 s3 = TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    mediump vec3 albedo = weights.r * s0.rgb + weights.g * s1.rgb + weights.b * s2.rgb + weights.a * s3.rgb;
    // The splats' alphas are their gloss.
    mediump float gloss = dot(weights, vec4(s0.a, s1.a, s2.a, s3.a));
    FRAG = vec4(SpecularLight(albedo, gloss), 1.0);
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
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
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
    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec4 s0 = TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw);
    mediump vec4 s1 = TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    mediump vec4 s2 = TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw);
    mediump vec4 s3 = TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    mediump vec3 albedo = weights.r * s0.rgb + weights.g * s1.rgb + weights.b * s2.rgb + weights.a * s3.rgb;
    // The splats' alphas are their gloss.
    mediump float gloss = dot(weights, vec4(s0.a, s1.a, s2.a, s3.a));
    FRAG = vec4(SpecularLight(albedo, gloss), 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
