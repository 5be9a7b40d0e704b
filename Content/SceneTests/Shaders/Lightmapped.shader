// The lightmapped floor of the scene: the forward base pass draws the albedo times the renderer's lightmap texel
// ("LIGHTMAP_ON": vexil_Lightmap at the mesh's first UVs through vexil_LightmapST, the texel as stored), and
// magenta when the renderer's lightmap is not bound, so a missing lightmap shows; for OpenGL ES 2 and 3. The
// deferred path's "Deferred" pass (OpenGL ES 3, four targets) writes the albedo, no specular, the normal and the
// same colour into the fourth target as exp2(-colour), the light buffer's encoding in 8-bit targets. The light
// pre-pass path's "PrePassBase" pass writes the normal, and its "PrePassFinal" pass the same colour as the
// forward pass, the light buffer left unread (OpenGL ES 3).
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
    Pass {
        Tags { "LightMode" = "PrePassBase" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_LightmapST;
out highp vec2 lightmapUV;
out highp vec3 worldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightmapUV = _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
uniform sampler2D vexil_Lightmap;
in highp vec2 lightmapUV;
in highp vec3 worldNormal;
out lowp vec4 fragColor;
void main() { fragColor = vec4(normalize(worldNormal) * 0.5 + 0.5, 0.0); }
#endif
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "PrePassFinal" }
        ZTest LEqual ZWrite Off Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_LightmapST;
out highp vec2 lightmapUV;
out highp vec3 worldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightmapUV = _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
uniform sampler2D vexil_Lightmap;
in highp vec2 lightmapUV;
in highp vec3 worldNormal;
out lowp vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
"
            }
            SubProgram "gles " {
                Keywords { "LIGHTMAP_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_LightmapST;
out highp vec2 lightmapUV;
out highp vec3 worldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightmapUV = _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
uniform sampler2D vexil_Lightmap;
in highp vec2 lightmapUV;
in highp vec3 worldNormal;
out lowp vec4 fragColor;
void main() { fragColor = vec4(_Color.rgb * texture(vexil_Lightmap, lightmapUV).rgb, 1.0); }
#endif
"
            }
        }
    }
    Pass {
        Tags { "LightMode" = "Deferred" }
        ZTest LEqual ZWrite On Cull Back
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_LightmapST;
out highp vec2 lightmapUV;
out highp vec3 worldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightmapUV = _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
uniform sampler2D vexil_Lightmap;
in highp vec2 lightmapUV;
in highp vec3 worldNormal;
layout(location = 0) out lowp vec4 albedo;
layout(location = 1) out lowp vec4 specular;
layout(location = 2) out lowp vec4 normal;
layout(location = 3) out lowp vec4 emission;
void main()
{
    albedo = vec4(_Color.rgb, 1.0);
    specular = vec4(0.0);
    normal = vec4(normalize(worldNormal) * 0.5 + 0.5, 1.0);
    emission = vec4(exp2(-vec3(1.0, 0.0, 1.0)), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "LIGHTMAP_ON" }
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 vexil_LightmapST;
out highp vec2 lightmapUV;
out highp vec3 worldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightmapUV = _glesMultiTexCoord0.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
uniform sampler2D vexil_Lightmap;
in highp vec2 lightmapUV;
in highp vec3 worldNormal;
layout(location = 0) out lowp vec4 albedo;
layout(location = 1) out lowp vec4 specular;
layout(location = 2) out lowp vec4 normal;
layout(location = 3) out lowp vec4 emission;
void main()
{
    albedo = vec4(_Color.rgb, 1.0);
    specular = vec4(0.0);
    normal = vec4(normalize(worldNormal) * 0.5 + 0.5, 1.0);
    emission = vec4(exp2(-(_Color.rgb * texture(vexil_Lightmap, lightmapUV).rgb)), 1.0);
}
#endif
"
            }
        }
    }
}
}
