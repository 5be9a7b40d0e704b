// The default reflection scene's sphere: the reflection probe cube vexil_SpecCube0 along the view direction
// reflected about the sphere's normal (its object-space position from the centre), the texel as stored; for
// OpenGL ES 2 and 3.
Shader "Vexil Tests/Reflective" {
SubShader {
    Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
    Pass {
        Tags { "LightMode" = "ForwardBase" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 worldPosition;
varying highp vec3 worldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldPosition = (_Object2World * _glesVertex).xyz;
    worldNormal = (_Object2World * vec4(_glesVertex.xyz, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec3 _WorldSpaceCameraPos;
uniform lowp samplerCube vexil_SpecCube0;
varying highp vec3 worldPosition;
varying highp vec3 worldNormal;
void main()
{
    highp vec3 view = normalize(worldPosition - _WorldSpaceCameraPos);
    gl_FragColor = vec4(textureCube(vexil_SpecCube0, reflect(view, normalize(worldNormal))).rgb, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 worldPosition;
out highp vec3 worldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldPosition = (_Object2World * _glesVertex).xyz;
    worldNormal = (_Object2World * vec4(_glesVertex.xyz, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec3 _WorldSpaceCameraPos;
uniform lowp samplerCube vexil_SpecCube0;
in highp vec3 worldPosition;
in highp vec3 worldNormal;
out lowp vec4 fragColor;
void main()
{
    highp vec3 view = normalize(worldPosition - _WorldSpaceCameraPos);
    fragColor = vec4(texture(vexil_SpecCube0, reflect(view, normalize(worldNormal))).rgb, 1.0);
}
#endif
"
            }
        }
    }
}
}
