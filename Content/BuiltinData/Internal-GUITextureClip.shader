// Immediate-mode GUI images and backgrounds: the texel of _MainTex times the vertex colour, masked by the alpha of
// the GUI clip texture read through the clip texture matrix from the vertex's content position (outside the
// visible rectangle it reads the texture's transparent ring); blended without depth.
Shader "Hidden/Internal-GUITextureClip" {
Properties {
    _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
    Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
    Pass {
        ZTest Always ZWrite Off Cull Off
        Blend SrcAlpha OneMinusSrcAlpha
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_GUIClipTexture] 2D 1
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipUV = (_GUIClipTextureMatrix * _glesVertex).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() { gl_FragColor = texture2D(_MainTex, uv) * colour; gl_FragColor.a *= texture2D(_GUIClipTexture, clipUV).a; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
                SetTexture 1 [_GUIClipTexture] 2D 1
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _GUIClipTextureMatrix;
out lowp vec4 colour;
out highp vec2 uv;
out highp vec2 clipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipUV = (_GUIClipTextureMatrix * _glesVertex).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
in lowp vec4 colour;
in highp vec2 uv;
in highp vec2 clipUV;
out lowp vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv) * colour; fragColor.a *= texture(_GUIClipTexture, clipUV).a; }
#endif
"
            }
        }
    }
}
Fallback Off
}
