// Waving grass meshes of a terrain's details: positions sway with the wave clock by their vertex alpha, the
// colour is tinted toward the waving tint as it sways and fades out toward the detail distance; texels under
// the cut-off are dropped.
Shader "Hidden/TerrainEngine/Details/WavingDoublePass" {
Properties {
    _WavingTint ("Fade Color", Color) = (0.7,0.6,0.5,0)
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _WaveAndDistance ("Wave and distance", Vector) = (12,3.6,1,1)
    _Cutoff ("Cutoff", Float) = 0.5
}
SubShader {
    Tags { "Queue" = "Geometry+200" "RenderType" = "Grass" }
    Pass {
        ZTest LEqual ZWrite On Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_WavingTint]
                Vector 1 [_WaveAndDistance]
                Vector 2 [_CameraPosition]
                Float 3 [_Cutoff]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;

uniform lowp vec4 _WavingTint;
uniform highp vec4 _WaveAndDistance;
uniform highp vec4 _CameraPosition;
varying lowp vec4 colour;
varying highp vec2 uv;

// The grass sways with the wave clock (x), its speed (y) and amount (z), weighted by the vertex alpha; it fades
// out toward the detail distance (w is its square).
highp vec3 Wave(highp vec3 p, lowp float weight)
{
    highp float phase = _WaveAndDistance.x * _WaveAndDistance.y * 20.0 + p.x * 0.3 + p.z * 0.2;
    highp float sway = sin(phase) * _WaveAndDistance.z * weight * 0.1;
    return p + vec3(sway, 0.0, sway * 0.5);
}
lowp float Fade(highp vec3 p)
{
    highp vec3 d = p - _CameraPosition.xyz;
    return clamp(2.0 * (1.0 - dot(d, d) * _CameraPosition.w), 0.0, 1.0);
}

void main()
{
    highp vec3 p = Wave(_glesVertex.xyz, _glesColor.a);
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    colour = vec4(mix(_glesColor.rgb, _WavingTint.rgb, _glesColor.a * 0.3) * 0.5, Fade(p));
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
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_WavingTint]
                Vector 1 [_WaveAndDistance]
                Vector 2 [_CameraPosition]
                Float 3 [_Cutoff]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;

uniform lowp vec4 _WavingTint;
uniform highp vec4 _WaveAndDistance;
uniform highp vec4 _CameraPosition;
out lowp vec4 colour;
out highp vec2 uv;

// The grass sways with the wave clock (x), its speed (y) and amount (z), weighted by the vertex alpha; it fades
// out toward the detail distance (w is its square).
highp vec3 Wave(highp vec3 p, lowp float weight)
{
    highp float phase = _WaveAndDistance.x * _WaveAndDistance.y * 20.0 + p.x * 0.3 + p.z * 0.2;
    highp float sway = sin(phase) * _WaveAndDistance.z * weight * 0.1;
    return p + vec3(sway, 0.0, sway * 0.5);
}
lowp float Fade(highp vec3 p)
{
    highp vec3 d = p - _CameraPosition.xyz;
    return clamp(2.0 * (1.0 - dot(d, d) * _CameraPosition.w), 0.0, 1.0);
}

void main()
{
    highp vec3 p = Wave(_glesVertex.xyz, _glesColor.a);
    gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
    colour = vec4(mix(_glesColor.rgb, _WavingTint.rgb, _glesColor.a * 0.3) * 0.5, Fade(p));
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
