// Halos: the vertex colour at full strength within half the radius, falling off linearly to nothing at the rim,
// added to the camera's image behind the scene's depth.
Shader "Hidden/Internal-Halo" {
SubShader {
    Tags { "Queue" = "Transparent" "RenderType" = "Transparent" }
    Pass {
        ZTest LEqual ZWrite Off Cull Off
        Blend One One
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 colour;
varying highp vec2 uv;
void main() { gl_FragColor = colour * clamp((0.5 - length(uv - vec2(0.5))) * 4.0, 0.0, 1.0); }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 colour;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 fragColor;
void main() { fragColor = colour * clamp((0.5 - length(uv - vec2(0.5))) * 4.0, 0.0, 1.0); }
#endif
"
            }
        }
    }
}
Fallback Off
}
