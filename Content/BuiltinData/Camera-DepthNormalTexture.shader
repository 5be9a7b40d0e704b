// The camera's depth-normals texture: for opaque geometry, the view-space normal projected stereographically
// (scaled by 1 / 1.7777 about 0.5) in red and green, and the linear depth over the far plane as two bytes, high
// in blue and low in alpha. Objects of other render types are not drawn.
Shader "Hidden/Camera-DepthNormalTexture" {
SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass {
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 normalAndDepth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 normalAndDepth;
void main()
{
    highp vec3 n = normalize(normalAndDepth.xyz);
    highp vec2 projected = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp float depth = clamp(normalAndDepth.w, 0.0, 1.0);
    highp vec2 bytes = vec2(1.0, 255.0) * depth;
    bytes = fract(bytes);
    bytes.x -= bytes.y / 255.0;
    if (depth >= 1.0)
        bytes = vec2(1.0);
    gl_FragColor = vec4(projected, bytes);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out highp vec4 normalAndDepth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in highp vec4 normalAndDepth;
out lowp vec4 fragColor;
void main()
{
    highp vec3 n = normalize(normalAndDepth.xyz);
    highp vec2 projected = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp float depth = clamp(normalAndDepth.w, 0.0, 1.0);
    highp vec2 bytes = vec2(1.0, 255.0) * depth;
    bytes = fract(bytes);
    bytes.x -= bytes.y / 255.0;
    if (depth >= 1.0)
        bytes = vec2(1.0);
    fragColor = vec4(projected, bytes);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
