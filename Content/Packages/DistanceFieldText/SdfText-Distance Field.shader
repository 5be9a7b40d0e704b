// The distance-field text: the face, outline, underlay and glow of the Alpha8 field in _MainTex, the vertex colour
// (alpha = half the opacity, top bit = bold: the bold weight dilates the face), the scale ratios the text
// component keeps, and the soft or hard mask of the container (keywords MASK_SOFT, MASK_HARD; MASK_OFF and no
// keyword draw unmasked). The edges are smoothed over a pixel of the screen (at least a texel of the field), so a
// text drawn small keeps its thin strokes. GLOW_ON and UNDERLAY_ON are the component's switches for the padding: the effects show
// by their colours' alpha. Depth test and culling come from _ZTestMode and _CullMode. Each variant has its OpenGL ES
// 2 program and, after it, the same program in the OpenGL ES 3 language.
Shader "SdfText/Distance Field" {
Properties {
    _FaceColor ("Face Color", Color) = (1,1,1,1)
    _FaceDilate ("Face Dilate", Range(-1,1)) = 0
    _OutlineColor ("Outline Color", Color) = (0,0,0,1)
    _OutlineWidth ("Outline Thickness", Range(0,1)) = 0
    _OutlineSoftness ("Outline Softness", Range(0,1)) = 0
    _UnderlayColor ("Underlay Color", Color) = (0,0,0,0.5)
    _UnderlayOffsetX ("Underlay Offset X", Range(-1,1)) = 0
    _UnderlayOffsetY ("Underlay Offset Y", Range(-1,1)) = 0
    _UnderlayDilate ("Underlay Dilate", Range(-1,1)) = 0
    _UnderlaySoftness ("Underlay Softness", Range(0,1)) = 0
    _GlowColor ("Glow Color", Color) = (0,1,0,0)
    _GlowOffset ("Glow Offset", Range(-1,1)) = 0
    _GlowOuter ("Glow Outer", Range(0,1)) = 0.05
    _GlowPower ("Glow Power", Range(1,0)) = 0.75
    _WeightNormal ("Weight Normal", Float) = 0
    _WeightBold ("Weight Bold", Float) = 0.5
    _ShaderFlags ("Flags", Float) = 0
    _ScaleRatioA ("Scale Ratio A", Float) = 1
    _ScaleRatioB ("Scale Ratio B", Float) = 1
    _ScaleRatioC ("Scale Ratio C", Float) = 1
    _MainTex ("Font Atlas", 2D) = "white" {}
    _TextureWidth ("Texture Width", Float) = 512
    _TextureHeight ("Texture Height", Float) = 512
    _GradientScale ("Gradient Scale", Float) = 5
    _ScaleX ("Scale X", Float) = 1
    _ScaleY ("Scale Y", Float) = 1
    _PerspectiveFilter ("Perspective Correction", Range(0,1)) = 0.875
    _VertexOffsetX ("Vertex OffsetX", Float) = 0
    _VertexOffsetY ("Vertex OffsetY", Float) = 0
    _MaskID ("Mask ID", Float) = 0
    _MaskCoord ("Mask Coords", Vector) = (0,0,100000,100000)
    _MaskSoftnessX ("Mask SoftnessX", Float) = 0
    _MaskSoftnessY ("Mask SoftnessY", Float) = 0
    _ZTestMode ("ZTest Mode", Float) = 4
    _CullMode ("Cull Mode", Float) = 0
}
SubShader {
    Tags { "Queue" = "Transparent" "RenderType" = "Transparent" }
    Pass {
        ZTest [_ZTestMode] ZWrite Off Cull [_CullMode]
        Blend SrcAlpha OneMinusSrcAlpha
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_FaceColor]
                Vector 1 [_OutlineColor]
                Vector 2 [_GlowColor]
                Vector 3 [_UnderlayColor]
                Vector 4 [_MaskCoord]
                Float 5 [_FaceDilate]
                Float 6 [_WeightNormal]
                Float 7 [_WeightBold]
                Float 8 [_OutlineWidth]
                Float 9 [_OutlineSoftness]
                Float 10 [_GradientScale]
                Float 11 [_ScaleRatioA]
                Float 12 [_ScaleRatioB]
                Float 13 [_ScaleRatioC]
                Float 14 [_GlowOffset]
                Float 15 [_GlowOuter]
                Float 16 [_GlowPower]
                Float 17 [_UnderlayOffsetX]
                Float 18 [_UnderlayOffsetY]
                Float 19 [_UnderlayDilate]
                Float 20 [_UnderlaySoftness]
                Float 21 [_TextureWidth]
                Float 22 [_TextureHeight]
                Float 23 [_MaskSoftnessX]
                Float 24 [_MaskSoftnessY]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _WeightNormal;
uniform highp float _WeightBold;
uniform highp float _FaceDilate;
uniform highp float _ScaleRatioA;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 local;
varying highp float dilate;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Alpha: half the opacity in the low seven bits, the bold flag in the top bit.
    highp float stored = floor(_glesColor.a * 255.0 + 0.5);
    highp float bold = step(128.0, stored);
    colour = vec4(_glesColor.rgb, (stored - bold * 128.0) / 127.0);
    highp float weight = mix(_WeightNormal, _WeightBold, bold) / 4.0;
    dilate = (weight + _FaceDilate) * _ScaleRatioA;
    uv = _glesMultiTexCoord0.xy;
    local = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
#extension GL_OES_standard_derivatives : enable
uniform sampler2D _MainTex;
uniform lowp vec4 _FaceColor;
uniform lowp vec4 _OutlineColor;
uniform lowp vec4 _GlowColor;
uniform lowp vec4 _UnderlayColor;
uniform highp vec4 _MaskCoord;
uniform highp float _OutlineWidth;
uniform highp float _OutlineSoftness;
uniform highp float _GradientScale;
uniform highp float _ScaleRatioA;
uniform highp float _ScaleRatioB;
uniform highp float _ScaleRatioC;
uniform highp float _GlowOffset;
uniform highp float _GlowOuter;
uniform highp float _GlowPower;
uniform highp float _UnderlayOffsetX;
uniform highp float _UnderlayOffsetY;
uniform highp float _UnderlayDilate;
uniform highp float _UnderlaySoftness;
uniform highp float _TextureWidth;
uniform highp float _TextureHeight;
uniform highp float _MaskSoftnessX;
uniform highp float _MaskSoftnessY;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 local;
varying highp float dilate;
// The signed distance in atlas pixels (positive inside) of the Alpha8 field, 0.5 on the edge.
highp float Distance(highp vec2 at) { return (texture2D(_MainTex, at).a - 0.5) * 2.0 * _GradientScale; }
// One pixel of the screen measured in atlas texels, never less than one texel (text drawn larger than its field
// keeps the texel-wide edge it has always had). The edge is smoothed over that width, so a text drawn smaller than
// its field keeps a stroke thinner than a pixel: it lights the pixels it crosses in part instead of missing their
// centres and vanishing.
#ifdef GL_OES_standard_derivatives
highp float PixelInTexels()
{
    highp vec2 size = vec2(max(_TextureWidth, 1.0), max(_TextureHeight, 1.0));
    highp vec2 across = dFdx(uv) * size;
    highp vec2 up = dFdy(uv) * size;
    return max(sqrt(0.5 * (dot(across, across) + dot(up, up))), 1.0);
}
#else
highp float PixelInTexels() { return 1.0; }
#endif
void main()
{
    highp float gs = max(_GradientScale, 1.0);
    // Drawn smaller than its field, a letter's strokes narrow below a pixel: the edge moves out by half of what a
    // pixel spans beyond a texel (at most half the field's reach), so the strokes keep about a pixel's weight.
    highp float pixel = PixelInTexels();
    highp float widen = min(0.5 * (pixel - 1.0), 0.5 * gs);
    highp float d = Distance(uv) + dilate * gs + widen;
    highp float outline = _OutlineWidth * _ScaleRatioA * gs;
    highp float soft = _OutlineSoftness * _ScaleRatioA * gs + pixel;
    highp float face = clamp((d - outline * 0.5) / soft + 0.5, 0.0, 1.0);
    highp float edge = clamp((d + outline * 0.5) / soft + 0.5, 0.0, 1.0);
    lowp vec4 faceColour = _FaceColor * colour;
    lowp vec4 result = mix(_OutlineColor, faceColour, face);
    result.a *= edge;
    // Underlay: the field again, offset, dilated and softened, behind the face.
    highp vec2 texel = vec2(1.0 / max(_TextureWidth, 1.0), 1.0 / max(_TextureHeight, 1.0));
    highp vec2 shift = vec2(_UnderlayOffsetX, _UnderlayOffsetY) * _ScaleRatioC * gs * texel;
    highp float du = Distance(uv - shift) + (_UnderlayDilate * _ScaleRatioC + dilate) * gs + widen;
    highp float under = clamp(du / (_UnderlaySoftness * _ScaleRatioC * gs + pixel) + 0.5, 0.0, 1.0) * _UnderlayColor.a;
    result.rgb = mix(_UnderlayColor.rgb, result.rgb, result.a / max(result.a + under * (1.0 - result.a), 1e-4));
    result.a = result.a + under * (1.0 - result.a);
    // Glow: around the edge, out to _GlowOuter.
    highp float reach = max(_GlowOuter * _ScaleRatioB * gs, 1e-3);
    highp float glow = _GlowColor.a * pow(clamp(1.0 - abs(d - _GlowOffset * _ScaleRatioB * gs) / reach, 0.0, 1.0), max(_GlowPower, 0.01));
    result.rgb = mix(result.rgb, _GlowColor.rgb, glow * (1.0 - face));
    result.a = max(result.a, glow);
    result.a *= colour.a;
    gl_FragColor = result;
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_FaceColor]
                Vector 1 [_OutlineColor]
                Vector 2 [_GlowColor]
                Vector 3 [_UnderlayColor]
                Vector 4 [_MaskCoord]
                Float 5 [_FaceDilate]
                Float 6 [_WeightNormal]
                Float 7 [_WeightBold]
                Float 8 [_OutlineWidth]
                Float 9 [_OutlineSoftness]
                Float 10 [_GradientScale]
                Float 11 [_ScaleRatioA]
                Float 12 [_ScaleRatioB]
                Float 13 [_ScaleRatioC]
                Float 14 [_GlowOffset]
                Float 15 [_GlowOuter]
                Float 16 [_GlowPower]
                Float 17 [_UnderlayOffsetX]
                Float 18 [_UnderlayOffsetY]
                Float 19 [_UnderlayDilate]
                Float 20 [_UnderlaySoftness]
                Float 21 [_TextureWidth]
                Float 22 [_TextureHeight]
                Float 23 [_MaskSoftnessX]
                Float 24 [_MaskSoftnessY]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _WeightNormal;
uniform highp float _WeightBold;
uniform highp float _FaceDilate;
uniform highp float _ScaleRatioA;
out lowp vec4 colour;
out highp vec2 uv;
out highp vec2 local;
out highp float dilate;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Alpha: half the opacity in the low seven bits, the bold flag in the top bit.
    highp float stored = floor(_glesColor.a * 255.0 + 0.5);
    highp float bold = step(128.0, stored);
    colour = vec4(_glesColor.rgb, (stored - bold * 128.0) / 127.0);
    highp float weight = mix(_WeightNormal, _WeightBold, bold) / 4.0;
    dilate = (weight + _FaceDilate) * _ScaleRatioA;
    uv = _glesMultiTexCoord0.xy;
    local = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
uniform sampler2D _MainTex;
uniform lowp vec4 _FaceColor;
uniform lowp vec4 _OutlineColor;
uniform lowp vec4 _GlowColor;
uniform lowp vec4 _UnderlayColor;
uniform highp vec4 _MaskCoord;
uniform highp float _OutlineWidth;
uniform highp float _OutlineSoftness;
uniform highp float _GradientScale;
uniform highp float _ScaleRatioA;
uniform highp float _ScaleRatioB;
uniform highp float _ScaleRatioC;
uniform highp float _GlowOffset;
uniform highp float _GlowOuter;
uniform highp float _GlowPower;
uniform highp float _UnderlayOffsetX;
uniform highp float _UnderlayOffsetY;
uniform highp float _UnderlayDilate;
uniform highp float _UnderlaySoftness;
uniform highp float _TextureWidth;
uniform highp float _TextureHeight;
uniform highp float _MaskSoftnessX;
uniform highp float _MaskSoftnessY;
in lowp vec4 colour;
in highp vec2 uv;
in highp vec2 local;
in highp float dilate;
// The signed distance in atlas pixels (positive inside) of the Alpha8 field, 0.5 on the edge.
highp float Distance(highp vec2 at) { return (texture(_MainTex, at).a - 0.5) * 2.0 * _GradientScale; }
// One pixel of the screen measured in atlas texels, never less than one texel (text drawn larger than its field
// keeps the texel-wide edge it has always had). The edge is smoothed over that width, so a text drawn smaller than
// its field keeps a stroke thinner than a pixel: it lights the pixels it crosses in part instead of missing their
// centres and vanishing.
highp float PixelInTexels()
{
    highp vec2 size = vec2(max(_TextureWidth, 1.0), max(_TextureHeight, 1.0));
    highp vec2 across = dFdx(uv) * size;
    highp vec2 up = dFdy(uv) * size;
    return max(sqrt(0.5 * (dot(across, across) + dot(up, up))), 1.0);
}
void main()
{
    highp float gs = max(_GradientScale, 1.0);
    // Drawn smaller than its field, a letter's strokes narrow below a pixel: the edge moves out by half of what a
    // pixel spans beyond a texel (at most half the field's reach), so the strokes keep about a pixel's weight.
    highp float pixel = PixelInTexels();
    highp float widen = min(0.5 * (pixel - 1.0), 0.5 * gs);
    highp float d = Distance(uv) + dilate * gs + widen;
    highp float outline = _OutlineWidth * _ScaleRatioA * gs;
    highp float soft = _OutlineSoftness * _ScaleRatioA * gs + pixel;
    highp float face = clamp((d - outline * 0.5) / soft + 0.5, 0.0, 1.0);
    highp float edge = clamp((d + outline * 0.5) / soft + 0.5, 0.0, 1.0);
    lowp vec4 faceColour = _FaceColor * colour;
    lowp vec4 result = mix(_OutlineColor, faceColour, face);
    result.a *= edge;
    // Underlay: the field again, offset, dilated and softened, behind the face.
    highp vec2 texel = vec2(1.0 / max(_TextureWidth, 1.0), 1.0 / max(_TextureHeight, 1.0));
    highp vec2 shift = vec2(_UnderlayOffsetX, _UnderlayOffsetY) * _ScaleRatioC * gs * texel;
    highp float du = Distance(uv - shift) + (_UnderlayDilate * _ScaleRatioC + dilate) * gs + widen;
    highp float under = clamp(du / (_UnderlaySoftness * _ScaleRatioC * gs + pixel) + 0.5, 0.0, 1.0) * _UnderlayColor.a;
    result.rgb = mix(_UnderlayColor.rgb, result.rgb, result.a / max(result.a + under * (1.0 - result.a), 1e-4));
    result.a = result.a + under * (1.0 - result.a);
    // Glow: around the edge, out to _GlowOuter.
    highp float reach = max(_GlowOuter * _ScaleRatioB * gs, 1e-3);
    highp float glow = _GlowColor.a * pow(clamp(1.0 - abs(d - _GlowOffset * _ScaleRatioB * gs) / reach, 0.0, 1.0), max(_GlowPower, 0.01));
    result.rgb = mix(result.rgb, _GlowColor.rgb, glow * (1.0 - face));
    result.a = max(result.a, glow);
    result.a *= colour.a;
    fragColor = result;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "MASK_SOFT" }
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_FaceColor]
                Vector 1 [_OutlineColor]
                Vector 2 [_GlowColor]
                Vector 3 [_UnderlayColor]
                Vector 4 [_MaskCoord]
                Float 5 [_FaceDilate]
                Float 6 [_WeightNormal]
                Float 7 [_WeightBold]
                Float 8 [_OutlineWidth]
                Float 9 [_OutlineSoftness]
                Float 10 [_GradientScale]
                Float 11 [_ScaleRatioA]
                Float 12 [_ScaleRatioB]
                Float 13 [_ScaleRatioC]
                Float 14 [_GlowOffset]
                Float 15 [_GlowOuter]
                Float 16 [_GlowPower]
                Float 17 [_UnderlayOffsetX]
                Float 18 [_UnderlayOffsetY]
                Float 19 [_UnderlayDilate]
                Float 20 [_UnderlaySoftness]
                Float 21 [_TextureWidth]
                Float 22 [_TextureHeight]
                Float 23 [_MaskSoftnessX]
                Float 24 [_MaskSoftnessY]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _WeightNormal;
uniform highp float _WeightBold;
uniform highp float _FaceDilate;
uniform highp float _ScaleRatioA;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 local;
varying highp float dilate;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Alpha: half the opacity in the low seven bits, the bold flag in the top bit.
    highp float stored = floor(_glesColor.a * 255.0 + 0.5);
    highp float bold = step(128.0, stored);
    colour = vec4(_glesColor.rgb, (stored - bold * 128.0) / 127.0);
    highp float weight = mix(_WeightNormal, _WeightBold, bold) / 4.0;
    dilate = (weight + _FaceDilate) * _ScaleRatioA;
    uv = _glesMultiTexCoord0.xy;
    local = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
#extension GL_OES_standard_derivatives : enable
uniform sampler2D _MainTex;
uniform lowp vec4 _FaceColor;
uniform lowp vec4 _OutlineColor;
uniform lowp vec4 _GlowColor;
uniform lowp vec4 _UnderlayColor;
uniform highp vec4 _MaskCoord;
uniform highp float _OutlineWidth;
uniform highp float _OutlineSoftness;
uniform highp float _GradientScale;
uniform highp float _ScaleRatioA;
uniform highp float _ScaleRatioB;
uniform highp float _ScaleRatioC;
uniform highp float _GlowOffset;
uniform highp float _GlowOuter;
uniform highp float _GlowPower;
uniform highp float _UnderlayOffsetX;
uniform highp float _UnderlayOffsetY;
uniform highp float _UnderlayDilate;
uniform highp float _UnderlaySoftness;
uniform highp float _TextureWidth;
uniform highp float _TextureHeight;
uniform highp float _MaskSoftnessX;
uniform highp float _MaskSoftnessY;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 local;
varying highp float dilate;
// The signed distance in atlas pixels (positive inside) of the Alpha8 field, 0.5 on the edge.
highp float Distance(highp vec2 at) { return (texture2D(_MainTex, at).a - 0.5) * 2.0 * _GradientScale; }
// One pixel of the screen measured in atlas texels, never less than one texel (text drawn larger than its field
// keeps the texel-wide edge it has always had). The edge is smoothed over that width, so a text drawn smaller than
// its field keeps a stroke thinner than a pixel: it lights the pixels it crosses in part instead of missing their
// centres and vanishing.
#ifdef GL_OES_standard_derivatives
highp float PixelInTexels()
{
    highp vec2 size = vec2(max(_TextureWidth, 1.0), max(_TextureHeight, 1.0));
    highp vec2 across = dFdx(uv) * size;
    highp vec2 up = dFdy(uv) * size;
    return max(sqrt(0.5 * (dot(across, across) + dot(up, up))), 1.0);
}
#else
highp float PixelInTexels() { return 1.0; }
#endif
void main()
{
    highp float gs = max(_GradientScale, 1.0);
    // Drawn smaller than its field, a letter's strokes narrow below a pixel: the edge moves out by half of what a
    // pixel spans beyond a texel (at most half the field's reach), so the strokes keep about a pixel's weight.
    highp float pixel = PixelInTexels();
    highp float widen = min(0.5 * (pixel - 1.0), 0.5 * gs);
    highp float d = Distance(uv) + dilate * gs + widen;
    highp float outline = _OutlineWidth * _ScaleRatioA * gs;
    highp float soft = _OutlineSoftness * _ScaleRatioA * gs + pixel;
    highp float face = clamp((d - outline * 0.5) / soft + 0.5, 0.0, 1.0);
    highp float edge = clamp((d + outline * 0.5) / soft + 0.5, 0.0, 1.0);
    lowp vec4 faceColour = _FaceColor * colour;
    lowp vec4 result = mix(_OutlineColor, faceColour, face);
    result.a *= edge;
    // Underlay: the field again, offset, dilated and softened, behind the face.
    highp vec2 texel = vec2(1.0 / max(_TextureWidth, 1.0), 1.0 / max(_TextureHeight, 1.0));
    highp vec2 shift = vec2(_UnderlayOffsetX, _UnderlayOffsetY) * _ScaleRatioC * gs * texel;
    highp float du = Distance(uv - shift) + (_UnderlayDilate * _ScaleRatioC + dilate) * gs + widen;
    highp float under = clamp(du / (_UnderlaySoftness * _ScaleRatioC * gs + pixel) + 0.5, 0.0, 1.0) * _UnderlayColor.a;
    result.rgb = mix(_UnderlayColor.rgb, result.rgb, result.a / max(result.a + under * (1.0 - result.a), 1e-4));
    result.a = result.a + under * (1.0 - result.a);
    // Glow: around the edge, out to _GlowOuter.
    highp float reach = max(_GlowOuter * _ScaleRatioB * gs, 1e-3);
    highp float glow = _GlowColor.a * pow(clamp(1.0 - abs(d - _GlowOffset * _ScaleRatioB * gs) / reach, 0.0, 1.0), max(_GlowPower, 0.01));
    result.rgb = mix(result.rgb, _GlowColor.rgb, glow * (1.0 - face));
    result.a = max(result.a, glow);
    result.a *= colour.a;
    // Soft mask: fades over the softness at the edges of the container's inner area.
    highp vec2 inside = _MaskCoord.zw - abs(local - _MaskCoord.xy);
    highp vec2 fade = clamp(inside / max(vec2(_MaskSoftnessX, _MaskSoftnessY), vec2(1e-3)), 0.0, 1.0);
    result.a *= fade.x * fade.y;
    gl_FragColor = result;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "MASK_SOFT" }
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_FaceColor]
                Vector 1 [_OutlineColor]
                Vector 2 [_GlowColor]
                Vector 3 [_UnderlayColor]
                Vector 4 [_MaskCoord]
                Float 5 [_FaceDilate]
                Float 6 [_WeightNormal]
                Float 7 [_WeightBold]
                Float 8 [_OutlineWidth]
                Float 9 [_OutlineSoftness]
                Float 10 [_GradientScale]
                Float 11 [_ScaleRatioA]
                Float 12 [_ScaleRatioB]
                Float 13 [_ScaleRatioC]
                Float 14 [_GlowOffset]
                Float 15 [_GlowOuter]
                Float 16 [_GlowPower]
                Float 17 [_UnderlayOffsetX]
                Float 18 [_UnderlayOffsetY]
                Float 19 [_UnderlayDilate]
                Float 20 [_UnderlaySoftness]
                Float 21 [_TextureWidth]
                Float 22 [_TextureHeight]
                Float 23 [_MaskSoftnessX]
                Float 24 [_MaskSoftnessY]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _WeightNormal;
uniform highp float _WeightBold;
uniform highp float _FaceDilate;
uniform highp float _ScaleRatioA;
out lowp vec4 colour;
out highp vec2 uv;
out highp vec2 local;
out highp float dilate;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Alpha: half the opacity in the low seven bits, the bold flag in the top bit.
    highp float stored = floor(_glesColor.a * 255.0 + 0.5);
    highp float bold = step(128.0, stored);
    colour = vec4(_glesColor.rgb, (stored - bold * 128.0) / 127.0);
    highp float weight = mix(_WeightNormal, _WeightBold, bold) / 4.0;
    dilate = (weight + _FaceDilate) * _ScaleRatioA;
    uv = _glesMultiTexCoord0.xy;
    local = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
uniform sampler2D _MainTex;
uniform lowp vec4 _FaceColor;
uniform lowp vec4 _OutlineColor;
uniform lowp vec4 _GlowColor;
uniform lowp vec4 _UnderlayColor;
uniform highp vec4 _MaskCoord;
uniform highp float _OutlineWidth;
uniform highp float _OutlineSoftness;
uniform highp float _GradientScale;
uniform highp float _ScaleRatioA;
uniform highp float _ScaleRatioB;
uniform highp float _ScaleRatioC;
uniform highp float _GlowOffset;
uniform highp float _GlowOuter;
uniform highp float _GlowPower;
uniform highp float _UnderlayOffsetX;
uniform highp float _UnderlayOffsetY;
uniform highp float _UnderlayDilate;
uniform highp float _UnderlaySoftness;
uniform highp float _TextureWidth;
uniform highp float _TextureHeight;
uniform highp float _MaskSoftnessX;
uniform highp float _MaskSoftnessY;
in lowp vec4 colour;
in highp vec2 uv;
in highp vec2 local;
in highp float dilate;
// The signed distance in atlas pixels (positive inside) of the Alpha8 field, 0.5 on the edge.
highp float Distance(highp vec2 at) { return (texture(_MainTex, at).a - 0.5) * 2.0 * _GradientScale; }
// One pixel of the screen measured in atlas texels, never less than one texel (text drawn larger than its field
// keeps the texel-wide edge it has always had). The edge is smoothed over that width, so a text drawn smaller than
// its field keeps a stroke thinner than a pixel: it lights the pixels it crosses in part instead of missing their
// centres and vanishing.
highp float PixelInTexels()
{
    highp vec2 size = vec2(max(_TextureWidth, 1.0), max(_TextureHeight, 1.0));
    highp vec2 across = dFdx(uv) * size;
    highp vec2 up = dFdy(uv) * size;
    return max(sqrt(0.5 * (dot(across, across) + dot(up, up))), 1.0);
}
void main()
{
    highp float gs = max(_GradientScale, 1.0);
    // Drawn smaller than its field, a letter's strokes narrow below a pixel: the edge moves out by half of what a
    // pixel spans beyond a texel (at most half the field's reach), so the strokes keep about a pixel's weight.
    highp float pixel = PixelInTexels();
    highp float widen = min(0.5 * (pixel - 1.0), 0.5 * gs);
    highp float d = Distance(uv) + dilate * gs + widen;
    highp float outline = _OutlineWidth * _ScaleRatioA * gs;
    highp float soft = _OutlineSoftness * _ScaleRatioA * gs + pixel;
    highp float face = clamp((d - outline * 0.5) / soft + 0.5, 0.0, 1.0);
    highp float edge = clamp((d + outline * 0.5) / soft + 0.5, 0.0, 1.0);
    lowp vec4 faceColour = _FaceColor * colour;
    lowp vec4 result = mix(_OutlineColor, faceColour, face);
    result.a *= edge;
    // Underlay: the field again, offset, dilated and softened, behind the face.
    highp vec2 texel = vec2(1.0 / max(_TextureWidth, 1.0), 1.0 / max(_TextureHeight, 1.0));
    highp vec2 shift = vec2(_UnderlayOffsetX, _UnderlayOffsetY) * _ScaleRatioC * gs * texel;
    highp float du = Distance(uv - shift) + (_UnderlayDilate * _ScaleRatioC + dilate) * gs + widen;
    highp float under = clamp(du / (_UnderlaySoftness * _ScaleRatioC * gs + pixel) + 0.5, 0.0, 1.0) * _UnderlayColor.a;
    result.rgb = mix(_UnderlayColor.rgb, result.rgb, result.a / max(result.a + under * (1.0 - result.a), 1e-4));
    result.a = result.a + under * (1.0 - result.a);
    // Glow: around the edge, out to _GlowOuter.
    highp float reach = max(_GlowOuter * _ScaleRatioB * gs, 1e-3);
    highp float glow = _GlowColor.a * pow(clamp(1.0 - abs(d - _GlowOffset * _ScaleRatioB * gs) / reach, 0.0, 1.0), max(_GlowPower, 0.01));
    result.rgb = mix(result.rgb, _GlowColor.rgb, glow * (1.0 - face));
    result.a = max(result.a, glow);
    result.a *= colour.a;
    // Soft mask: fades over the softness at the edges of the container's inner area.
    highp vec2 inside = _MaskCoord.zw - abs(local - _MaskCoord.xy);
    highp vec2 fade = clamp(inside / max(vec2(_MaskSoftnessX, _MaskSoftnessY), vec2(1e-3)), 0.0, 1.0);
    result.a *= fade.x * fade.y;
    fragColor = result;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "MASK_HARD" }
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_FaceColor]
                Vector 1 [_OutlineColor]
                Vector 2 [_GlowColor]
                Vector 3 [_UnderlayColor]
                Vector 4 [_MaskCoord]
                Float 5 [_FaceDilate]
                Float 6 [_WeightNormal]
                Float 7 [_WeightBold]
                Float 8 [_OutlineWidth]
                Float 9 [_OutlineSoftness]
                Float 10 [_GradientScale]
                Float 11 [_ScaleRatioA]
                Float 12 [_ScaleRatioB]
                Float 13 [_ScaleRatioC]
                Float 14 [_GlowOffset]
                Float 15 [_GlowOuter]
                Float 16 [_GlowPower]
                Float 17 [_UnderlayOffsetX]
                Float 18 [_UnderlayOffsetY]
                Float 19 [_UnderlayDilate]
                Float 20 [_UnderlaySoftness]
                Float 21 [_TextureWidth]
                Float 22 [_TextureHeight]
                Float 23 [_MaskSoftnessX]
                Float 24 [_MaskSoftnessY]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _WeightNormal;
uniform highp float _WeightBold;
uniform highp float _FaceDilate;
uniform highp float _ScaleRatioA;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 local;
varying highp float dilate;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Alpha: half the opacity in the low seven bits, the bold flag in the top bit.
    highp float stored = floor(_glesColor.a * 255.0 + 0.5);
    highp float bold = step(128.0, stored);
    colour = vec4(_glesColor.rgb, (stored - bold * 128.0) / 127.0);
    highp float weight = mix(_WeightNormal, _WeightBold, bold) / 4.0;
    dilate = (weight + _FaceDilate) * _ScaleRatioA;
    uv = _glesMultiTexCoord0.xy;
    local = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
#extension GL_OES_standard_derivatives : enable
uniform sampler2D _MainTex;
uniform lowp vec4 _FaceColor;
uniform lowp vec4 _OutlineColor;
uniform lowp vec4 _GlowColor;
uniform lowp vec4 _UnderlayColor;
uniform highp vec4 _MaskCoord;
uniform highp float _OutlineWidth;
uniform highp float _OutlineSoftness;
uniform highp float _GradientScale;
uniform highp float _ScaleRatioA;
uniform highp float _ScaleRatioB;
uniform highp float _ScaleRatioC;
uniform highp float _GlowOffset;
uniform highp float _GlowOuter;
uniform highp float _GlowPower;
uniform highp float _UnderlayOffsetX;
uniform highp float _UnderlayOffsetY;
uniform highp float _UnderlayDilate;
uniform highp float _UnderlaySoftness;
uniform highp float _TextureWidth;
uniform highp float _TextureHeight;
uniform highp float _MaskSoftnessX;
uniform highp float _MaskSoftnessY;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 local;
varying highp float dilate;
// The signed distance in atlas pixels (positive inside) of the Alpha8 field, 0.5 on the edge.
highp float Distance(highp vec2 at) { return (texture2D(_MainTex, at).a - 0.5) * 2.0 * _GradientScale; }
// One pixel of the screen measured in atlas texels, never less than one texel (text drawn larger than its field
// keeps the texel-wide edge it has always had). The edge is smoothed over that width, so a text drawn smaller than
// its field keeps a stroke thinner than a pixel: it lights the pixels it crosses in part instead of missing their
// centres and vanishing.
#ifdef GL_OES_standard_derivatives
highp float PixelInTexels()
{
    highp vec2 size = vec2(max(_TextureWidth, 1.0), max(_TextureHeight, 1.0));
    highp vec2 across = dFdx(uv) * size;
    highp vec2 up = dFdy(uv) * size;
    return max(sqrt(0.5 * (dot(across, across) + dot(up, up))), 1.0);
}
#else
highp float PixelInTexels() { return 1.0; }
#endif
void main()
{
    highp float gs = max(_GradientScale, 1.0);
    // Drawn smaller than its field, a letter's strokes narrow below a pixel: the edge moves out by half of what a
    // pixel spans beyond a texel (at most half the field's reach), so the strokes keep about a pixel's weight.
    highp float pixel = PixelInTexels();
    highp float widen = min(0.5 * (pixel - 1.0), 0.5 * gs);
    highp float d = Distance(uv) + dilate * gs + widen;
    highp float outline = _OutlineWidth * _ScaleRatioA * gs;
    highp float soft = _OutlineSoftness * _ScaleRatioA * gs + pixel;
    highp float face = clamp((d - outline * 0.5) / soft + 0.5, 0.0, 1.0);
    highp float edge = clamp((d + outline * 0.5) / soft + 0.5, 0.0, 1.0);
    lowp vec4 faceColour = _FaceColor * colour;
    lowp vec4 result = mix(_OutlineColor, faceColour, face);
    result.a *= edge;
    // Underlay: the field again, offset, dilated and softened, behind the face.
    highp vec2 texel = vec2(1.0 / max(_TextureWidth, 1.0), 1.0 / max(_TextureHeight, 1.0));
    highp vec2 shift = vec2(_UnderlayOffsetX, _UnderlayOffsetY) * _ScaleRatioC * gs * texel;
    highp float du = Distance(uv - shift) + (_UnderlayDilate * _ScaleRatioC + dilate) * gs + widen;
    highp float under = clamp(du / (_UnderlaySoftness * _ScaleRatioC * gs + pixel) + 0.5, 0.0, 1.0) * _UnderlayColor.a;
    result.rgb = mix(_UnderlayColor.rgb, result.rgb, result.a / max(result.a + under * (1.0 - result.a), 1e-4));
    result.a = result.a + under * (1.0 - result.a);
    // Glow: around the edge, out to _GlowOuter.
    highp float reach = max(_GlowOuter * _ScaleRatioB * gs, 1e-3);
    highp float glow = _GlowColor.a * pow(clamp(1.0 - abs(d - _GlowOffset * _ScaleRatioB * gs) / reach, 0.0, 1.0), max(_GlowPower, 0.01));
    result.rgb = mix(result.rgb, _GlowColor.rgb, glow * (1.0 - face));
    result.a = max(result.a, glow);
    result.a *= colour.a;
    // Hard mask: nothing outside the container's inner area.
    highp vec2 inside = _MaskCoord.zw - abs(local - _MaskCoord.xy);
    result.a *= step(0.0, inside.x) * step(0.0, inside.y);
    gl_FragColor = result;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "MASK_HARD" }
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                Bind "texcoord1" TexCoord1
                SetTexture 0 [_MainTex] 2D 0
                Vector 0 [_FaceColor]
                Vector 1 [_OutlineColor]
                Vector 2 [_GlowColor]
                Vector 3 [_UnderlayColor]
                Vector 4 [_MaskCoord]
                Float 5 [_FaceDilate]
                Float 6 [_WeightNormal]
                Float 7 [_WeightBold]
                Float 8 [_OutlineWidth]
                Float 9 [_OutlineSoftness]
                Float 10 [_GradientScale]
                Float 11 [_ScaleRatioA]
                Float 12 [_ScaleRatioB]
                Float 13 [_ScaleRatioC]
                Float 14 [_GlowOffset]
                Float 15 [_GlowOuter]
                Float 16 [_GlowPower]
                Float 17 [_UnderlayOffsetX]
                Float 18 [_UnderlayOffsetY]
                Float 19 [_UnderlayDilate]
                Float 20 [_UnderlaySoftness]
                Float 21 [_TextureWidth]
                Float 22 [_TextureHeight]
                Float 23 [_MaskSoftnessX]
                Float 24 [_MaskSoftnessY]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _WeightNormal;
uniform highp float _WeightBold;
uniform highp float _FaceDilate;
uniform highp float _ScaleRatioA;
out lowp vec4 colour;
out highp vec2 uv;
out highp vec2 local;
out highp float dilate;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Alpha: half the opacity in the low seven bits, the bold flag in the top bit.
    highp float stored = floor(_glesColor.a * 255.0 + 0.5);
    highp float bold = step(128.0, stored);
    colour = vec4(_glesColor.rgb, (stored - bold * 128.0) / 127.0);
    highp float weight = mix(_WeightNormal, _WeightBold, bold) / 4.0;
    dilate = (weight + _FaceDilate) * _ScaleRatioA;
    uv = _glesMultiTexCoord0.xy;
    local = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
uniform sampler2D _MainTex;
uniform lowp vec4 _FaceColor;
uniform lowp vec4 _OutlineColor;
uniform lowp vec4 _GlowColor;
uniform lowp vec4 _UnderlayColor;
uniform highp vec4 _MaskCoord;
uniform highp float _OutlineWidth;
uniform highp float _OutlineSoftness;
uniform highp float _GradientScale;
uniform highp float _ScaleRatioA;
uniform highp float _ScaleRatioB;
uniform highp float _ScaleRatioC;
uniform highp float _GlowOffset;
uniform highp float _GlowOuter;
uniform highp float _GlowPower;
uniform highp float _UnderlayOffsetX;
uniform highp float _UnderlayOffsetY;
uniform highp float _UnderlayDilate;
uniform highp float _UnderlaySoftness;
uniform highp float _TextureWidth;
uniform highp float _TextureHeight;
uniform highp float _MaskSoftnessX;
uniform highp float _MaskSoftnessY;
in lowp vec4 colour;
in highp vec2 uv;
in highp vec2 local;
in highp float dilate;
// The signed distance in atlas pixels (positive inside) of the Alpha8 field, 0.5 on the edge.
highp float Distance(highp vec2 at) { return (texture(_MainTex, at).a - 0.5) * 2.0 * _GradientScale; }
// One pixel of the screen measured in atlas texels, never less than one texel (text drawn larger than its field
// keeps the texel-wide edge it has always had). The edge is smoothed over that width, so a text drawn smaller than
// its field keeps a stroke thinner than a pixel: it lights the pixels it crosses in part instead of missing their
// centres and vanishing.
highp float PixelInTexels()
{
    highp vec2 size = vec2(max(_TextureWidth, 1.0), max(_TextureHeight, 1.0));
    highp vec2 across = dFdx(uv) * size;
    highp vec2 up = dFdy(uv) * size;
    return max(sqrt(0.5 * (dot(across, across) + dot(up, up))), 1.0);
}
void main()
{
    highp float gs = max(_GradientScale, 1.0);
    // Drawn smaller than its field, a letter's strokes narrow below a pixel: the edge moves out by half of what a
    // pixel spans beyond a texel (at most half the field's reach), so the strokes keep about a pixel's weight.
    highp float pixel = PixelInTexels();
    highp float widen = min(0.5 * (pixel - 1.0), 0.5 * gs);
    highp float d = Distance(uv) + dilate * gs + widen;
    highp float outline = _OutlineWidth * _ScaleRatioA * gs;
    highp float soft = _OutlineSoftness * _ScaleRatioA * gs + pixel;
    highp float face = clamp((d - outline * 0.5) / soft + 0.5, 0.0, 1.0);
    highp float edge = clamp((d + outline * 0.5) / soft + 0.5, 0.0, 1.0);
    lowp vec4 faceColour = _FaceColor * colour;
    lowp vec4 result = mix(_OutlineColor, faceColour, face);
    result.a *= edge;
    // Underlay: the field again, offset, dilated and softened, behind the face.
    highp vec2 texel = vec2(1.0 / max(_TextureWidth, 1.0), 1.0 / max(_TextureHeight, 1.0));
    highp vec2 shift = vec2(_UnderlayOffsetX, _UnderlayOffsetY) * _ScaleRatioC * gs * texel;
    highp float du = Distance(uv - shift) + (_UnderlayDilate * _ScaleRatioC + dilate) * gs + widen;
    highp float under = clamp(du / (_UnderlaySoftness * _ScaleRatioC * gs + pixel) + 0.5, 0.0, 1.0) * _UnderlayColor.a;
    result.rgb = mix(_UnderlayColor.rgb, result.rgb, result.a / max(result.a + under * (1.0 - result.a), 1e-4));
    result.a = result.a + under * (1.0 - result.a);
    // Glow: around the edge, out to _GlowOuter.
    highp float reach = max(_GlowOuter * _ScaleRatioB * gs, 1e-3);
    highp float glow = _GlowColor.a * pow(clamp(1.0 - abs(d - _GlowOffset * _ScaleRatioB * gs) / reach, 0.0, 1.0), max(_GlowPower, 0.01));
    result.rgb = mix(result.rgb, _GlowColor.rgb, glow * (1.0 - face));
    result.a = max(result.a, glow);
    result.a *= colour.a;
    // Hard mask: nothing outside the container's inner area.
    highp vec2 inside = _MaskCoord.zw - abs(local - _MaskCoord.xy);
    result.a *= step(0.0, inside.x) * step(0.0, inside.y);
    fragColor = result;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
