// The terrain's first splat pass (standard): up to four splats weighted by the control texture, each with its
// metallic value and smoothness (a splat texture with alpha holds its smoothness there), lit by the ambient and
// the main directional light. Further groups of four draw with the add pass; far patches with the base-map
// shader.
// Written by MakeTerrainShaders.py: change the bodies there. OpenGL ES 2 and 3.
Shader "Nature/Terrain/Standard" {
Properties {
    _Control ("Control (RGBA)", 2D) = "red" {}
    _Splat3 ("Layer 3 (A)", 2D) = "white" {}
    _Splat2 ("Layer 2 (B)", 2D) = "white" {}
    _Splat1 ("Layer 1 (G)", 2D) = "white" {}
    _Splat0 ("Layer 0 (R)", 2D) = "white" {}
    _Metallic0 ("Metallic 0", Range(0, 1)) = 0
    _Metallic1 ("Metallic 1", Range(0, 1)) = 0
    _Metallic2 ("Metallic 2", Range(0, 1)) = 0
    _Metallic3 ("Metallic 3", Range(0, 1)) = 0
    _Smoothness0 ("Smoothness 0", Range(0, 1)) = 1
    _Smoothness1 ("Smoothness 1", Range(0, 1)) = 1
    _Smoothness2 ("Smoothness 2", Range(0, 1)) = 1
    _Smoothness3 ("Smoothness 3", Range(0, 1)) = 1
}
SubShader {
    Tags { "Queue" = "Geometry-100" "RenderType" = "Opaque" "SplatCount" = "4" }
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
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp float _Metallic0;
uniform highp float _Metallic1;
uniform highp float _Metallic2;
uniform highp float _Metallic3;
uniform highp float _Smoothness0;
uniform highp float _Smoothness1;
uniform highp float _Smoothness2;
uniform highp float _Smoothness3;
highp vec3 StandardLight(mediump vec3 albedo, mediump float metallic, mediump float smoothness, highp float weight)
{
    highp vec3 n = normalize(worldNormal);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    highp float diffuse = max(0.0, dot(n, toLight));
    highp float exponent = exp2(10.0 * smoothness + 1.0);
    highp float highlight = diffuse > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), exponent) : 0.0;
    mediump vec3 diffuseColour = albedo * (1.0 - metallic);
    mediump vec3 specularColour = mix(vec3(0.04) * weight, albedo, metallic);
    return diffuseColour * (ambient + _LightColor0.rgb * diffuse) +
           specularColour * _LightColor0.rgb * (highlight * smoothness * diffuse);
}
void main()
{
    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec4 s0 = TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw);
    mediump vec4 s1 = TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    mediump vec4 s2 = TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw);
    mediump vec4 s3 = TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    mediump vec3 albedo = weights.r * s0.rgb + weights.g * s1.rgb + weights.b * s2.rgb + weights.a * s3.rgb;
    // A splat texture with alpha carries its smoothness there (its value is then 1); one without reads alpha 1.
    mediump float smoothness = dot(weights, vec4(s0.a * _Smoothness0, s1.a * _Smoothness1, s2.a * _Smoothness2,
                                                 s3.a * _Smoothness3));
    mediump float metallic = dot(weights, vec4(_Metallic0, _Metallic1, _Metallic2, _Metallic3));
    highp float weight = dot(weights, vec4(1.0));
    FRAG = vec4(StandardLight(albedo, metallic, smoothness, weight), 1.0);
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
uniform highp float _Metallic0;
uniform highp float _Metallic1;
uniform highp float _Metallic2;
uniform highp float _Metallic3;
uniform highp float _Smoothness0;
uniform highp float _Smoothness1;
uniform highp float _Smoothness2;
uniform highp float _Smoothness3;
highp vec3 StandardLight(mediump vec3 albedo, mediump float metallic, mediump float smoothness, highp float weight)
{
    highp vec3 n = normalize(worldNormal);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    highp float diffuse = max(0.0, dot(n, toLight));
    highp float exponent = exp2(10.0 * smoothness + 1.0);
    highp float highlight = diffuse > 0.0 ? pow(max(0.0, dot(n, normalize(toLight + toEye))), exponent) : 0.0;
    mediump vec3 diffuseColour = albedo * (1.0 - metallic);
    mediump vec3 specularColour = mix(vec3(0.04) * weight, albedo, metallic);
    return diffuseColour * (ambient + _LightColor0.rgb * diffuse) +
           specularColour * _LightColor0.rgb * (highlight * smoothness * diffuse);
}
void main()
{
    lowp vec4 weights = TEX2D(_Control, uv);
    mediump vec4 s0 = TEX2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw);
    mediump vec4 s1 = TEX2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    mediump vec4 s2 = TEX2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw);
    mediump vec4 s3 = TEX2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    mediump vec3 albedo = weights.r * s0.rgb + weights.g * s1.rgb + weights.b * s2.rgb + weights.a * s3.rgb;
    // A splat texture with alpha carries its smoothness there (its value is then 1); one without reads alpha 1.
    mediump float smoothness = dot(weights, vec4(s0.a * _Smoothness0, s1.a * _Smoothness1, s2.a * _Smoothness2,
                                                 s3.a * _Smoothness3));
    mediump float metallic = dot(weights, vec4(_Metallic0, _Metallic1, _Metallic2, _Metallic3));
    highp float weight = dot(weights, vec4(1.0));
    FRAG = vec4(StandardLight(albedo, metallic, smoothness, weight), 1.0);
}
#endif
"
            }
        }
    }
}
Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Standard-AddPass"
Dependency "BaseMapShader" = "Hidden/TerrainEngine/Splatmap/Standard-Base"
Fallback Off
}
