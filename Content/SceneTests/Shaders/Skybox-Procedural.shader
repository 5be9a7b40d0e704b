// The scene tests' procedural sky: one pass of light mode always drawn on the sky sphere; the ground colour below
// the horizon, _SkyTint from half at the horizon to whole at the zenith above it, and the sun's colour
// ("_LightColor0", none without a sun) added where the direction lies within _SunSize of the sun's
// ("_WorldSpaceLightPos0"), for OpenGL ES 2 and 3.
Shader "Skybox/Procedural" {
Properties {
    _SkyTint ("Sky Tint", Color) = (0.3,0.5,0.9,1)
    _GroundColor ("Ground", Color) = (0.35,0.3,0.25,1)
    _SunSize ("Sun Size", Float) = 0.01
}
SubShader {
    Tags { "Queue" = "Background" "RenderType" = "Background" }
    Pass {
        Tags { "LightMode" = "Always" }
        ZTest LEqual ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES
#define IN_V attribute
#define OUT_V varying
#define IN_F varying
#define TEX2D texture2D
#define TEXCUBE textureCube
#define FRAGCOLOR gl_FragColor
#define FRAG_OUT
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec3 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec3 uv;
uniform lowp vec4 _SkyTint;
uniform lowp vec4 _GroundColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp float _SunSize;
void main()
{
    highp vec3 direction = normalize(uv);
    // Ground below the horizon, the sky's tint fading from the horizon (half) to the zenith (whole), and the sun's
    // colour added within _SunSize (a cosine distance) of its direction.
    highp float up = clamp(direction.y, 0.0, 1.0);
    lowp vec3 sky = _SkyTint.rgb * (0.5 + 0.5 * up);
    lowp vec3 colour = direction.y < 0.0 ? _GroundColor.rgb : sky;
    highp float towardsSun = dot(direction, normalize(_WorldSpaceLightPos0.xyz));
    if (towardsSun > 1.0 - _SunSize)
        colour += _LightColor0.rgb;
    FRAGCOLOR = vec4(clamp(colour, 0.0, 1.0), 1.0);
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
#define TEXCUBE texture
#define FRAGCOLOR vexil_FragColor
#define FRAG_OUT out lowp vec4 vexil_FragColor;
#ifdef VERTEX
IN_V highp vec4 _glesVertex;
IN_V highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT_V highp vec3 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
FRAG_OUT
IN_F highp vec3 uv;
uniform lowp vec4 _SkyTint;
uniform lowp vec4 _GroundColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp float _SunSize;
void main()
{
    highp vec3 direction = normalize(uv);
    // Ground below the horizon, the sky's tint fading from the horizon (half) to the zenith (whole), and the sun's
    // colour added within _SunSize (a cosine distance) of its direction.
    highp float up = clamp(direction.y, 0.0, 1.0);
    lowp vec3 sky = _SkyTint.rgb * (0.5 + 0.5 * up);
    lowp vec3 colour = direction.y < 0.0 ? _GroundColor.rgb : sky;
    highp float towardsSun = dot(direction, normalize(_WorldSpaceLightPos0.xyz));
    if (towardsSun > 1.0 - _SunSize)
        colour += _LightColor0.rgb;
    FRAGCOLOR = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
