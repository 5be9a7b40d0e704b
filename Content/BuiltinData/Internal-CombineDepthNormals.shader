// The deferred paths' depth-normals texture, in the encoding of the cameras' depth-normals shader: from the
// depth texture and the paths' world normals (n * 0.5 + 0.5 in _CameraNormalsTexture), the view normal
// projected stereographically (scaled by 1 / 1.7777 about 0.5) in red and green and the linear depth over the
// far plane as two bytes, high in blue and low in alpha. Where nothing was drawn, the cleared (0.5, 0.5, 1, 1).
Shader "Hidden/Internal-CombineDepthNormals" {
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
IN highp vec2 uv;
void main()
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    if (depth >= 1.0) {
        FRAG_COLOR = vec4(0.5, 0.5, 1.0, 1.0);
        return;
    }
    highp vec3 world = TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The view normal faces the camera with z towards it, as the depth-normals shader's view normal does.
    highp vec3 n = normalize((_WorldToCamera * vec4(world, 0.0)).xyz * vec3(1.0, 1.0, -1.0));
    highp vec2 projected = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp float linear = clamp(1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y), 0.0, 1.0);
    highp vec2 bytes = fract(vec2(1.0, 255.0) * linear);
    bytes.x -= bytes.y / 255.0;
    FRAG_COLOR = vec4(projected, bytes);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
OUT highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
IN highp vec2 uv;
void main()
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    if (depth >= 1.0) {
        FRAG_COLOR = vec4(0.5, 0.5, 1.0, 1.0);
        return;
    }
    highp vec3 world = TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The view normal faces the camera with z towards it, as the depth-normals shader's view normal does.
    highp vec3 n = normalize((_WorldToCamera * vec4(world, 0.0)).xyz * vec3(1.0, 1.0, -1.0));
    highp vec2 projected = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp float linear = clamp(1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y), 0.0, 1.0);
    highp vec2 bytes = fract(vec2(1.0, 255.0) * linear);
    bytes.x -= bytes.y / 255.0;
    FRAG_COLOR = vec4(projected, bytes);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
