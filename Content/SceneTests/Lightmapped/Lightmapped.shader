// The lightmapped floor of the scene: the forward base pass draws the albedo times the renderer's lightmap texel
// ("LIGHTMAP_ON": vexil_Lightmap at the mesh's first UVs through vexil_LightmapST, the texel as stored), and
// magenta when the renderer's lightmap is not bound, so a missing lightmap shows; for OpenGL ES 2 and 3.
Shader "Vexil Tests/Lightmapped" {
Properties {
    _Color ("Albedo", Color) = (1,1,1,1)
}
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
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
"
            }
            SubProgram "gles " {
                Keywords { "LIGHTMAP_ON" }
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
varying highp vec2 lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lightmapUV = _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
uniform sampler2D vexil_Lightmap;
varying highp vec2 lightmapUV;
void main() { gl_FragColor = vec4(_Color.rgb * texture2D(vexil_Lightmap, lightmapUV).rgb, 1.0); }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
out lowp vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
"
            }
            SubProgram "gles " {
                Keywords { "LIGHTMAP_ON" }
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vexil_LightmapST;
out highp vec2 lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lightmapUV = _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
uniform sampler2D vexil_Lightmap;
in highp vec2 lightmapUV;
out lowp vec4 fragColor;
void main() { fragColor = vec4(_Color.rgb * texture(vexil_Lightmap, lightmapUV).rgb, 1.0); }
#endif
"
            }
        }
    }
}
}
