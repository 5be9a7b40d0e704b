// The screen-space shadow collector: for every pixel of the camera's depth, its eye-space point (the quad's
// normal carries the far-plane point of the pixel's ray) taken to the world and into the cascade whose view
// distances hold it, and the directional light's map read there: red = 1 where lit, 1 - strength
// (_LightShadowData.x) where shadowed, the shadow fading out towards the shadow distance by _LightShadowData.z and
// .w of the view depth, or of the distance from the fade sphere's centre (vexil_ShadowFadeCenterAndType.w 1).
// Pixels beyond the last cascade (_ShadowCascadeEnd) are left as the target holds them. Sub-shader 1 filters the
// map over 5 x 5 texels for soft shadows. With SHADOWS_NATIVE the map is read with comparison sampling, otherwise
// its depth is compared here.
Shader "Hidden/Internal-PrePassCollectShadows" {
Properties {
    _ShadowMapTexture ("Shadow map", 2D) = "white" {}
}
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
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
out highp vec2 uv;
out highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp float _ShadowCascadeEnd;
uniform highp sampler2D _ShadowMapTexture;
in highp vec2 uv;
in highp vec3 ray;
out lowp vec4 fragColor;
highp float Tap(highp vec3 coord, highp vec2 offset) { return step(coord.z, texture(_ShadowMapTexture, coord.xy + offset).r); }
highp float Lit(highp vec3 coord) { return Tap(coord, vec2(0.0)); }
void main()
{
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    if (eyeDepth >= _ShadowCascadeEnd)
        discard;
    highp vec4 world = _CameraToWorld * vec4(ray * (eyeDepth / ray.z), 1.0);
    bvec4 inside = bvec4(vec4(greaterThanEqual(vec4(eyeDepth), _LightSplitsNear)) *
                         vec4(lessThan(vec4(eyeDepth), _LightSplitsFar)));
    highp vec4 coord = inside.x ? _World2Shadow * world
                     : inside.y ? _World2Shadow1 * world
                     : inside.z ? _World2Shadow2 * world
                                : _World2Shadow3 * world;
    highp float fadeDistance = vexil_ShadowFadeCenterAndType.w > 0.5
                                   ? distance(world.xyz, vexil_ShadowFadeCenterAndType.xyz) : eyeDepth;
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    highp float lit = min(Lit(coord.xyz / coord.w) + fade, 1.0);
    fragColor = vec4(mix(_LightShadowData.x, 1.0, lit), 1.0, 1.0, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
out highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp float _ShadowCascadeEnd;
uniform highp sampler2DShadow _ShadowMapTexture;
in highp vec2 uv;
in highp vec3 ray;
out lowp vec4 fragColor;
highp float Tap(highp vec3 coord, highp vec2 offset) { return texture(_ShadowMapTexture, vec3(coord.xy + offset, coord.z)); }
highp float Lit(highp vec3 coord) { return Tap(coord, vec2(0.0)); }
void main()
{
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    if (eyeDepth >= _ShadowCascadeEnd)
        discard;
    highp vec4 world = _CameraToWorld * vec4(ray * (eyeDepth / ray.z), 1.0);
    bvec4 inside = bvec4(vec4(greaterThanEqual(vec4(eyeDepth), _LightSplitsNear)) *
                         vec4(lessThan(vec4(eyeDepth), _LightSplitsFar)));
    highp vec4 coord = inside.x ? _World2Shadow * world
                     : inside.y ? _World2Shadow1 * world
                     : inside.z ? _World2Shadow2 * world
                                : _World2Shadow3 * world;
    highp float fadeDistance = vexil_ShadowFadeCenterAndType.w > 0.5
                                   ? distance(world.xyz, vexil_ShadowFadeCenterAndType.xyz) : eyeDepth;
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    highp float lit = min(Lit(coord.xyz / coord.w) + fade, 1.0);
    fragColor = vec4(mix(_LightShadowData.x, 1.0, lit), 1.0, 1.0, 1.0);
}
#endif
"
            }
        }
    }
}
SubShader {
    Tags { "ShadowmapFilter"="PCF_5x5" }
    Pass {
        ZTest Always ZWrite Off Cull Off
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
out highp vec2 uv;
out highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp float _ShadowCascadeEnd;
uniform highp sampler2D _ShadowMapTexture;
in highp vec2 uv;
in highp vec3 ray;
out lowp vec4 fragColor;
highp float Tap(highp vec3 coord, highp vec2 offset) { return step(coord.z, texture(_ShadowMapTexture, coord.xy + offset).r); }
highp float Lit(highp vec3 coord)
{
    highp vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0));
    highp float sum = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            sum += Tap(coord, vec2(float(x), float(y)) * texel);
    return sum / 25.0;
}
void main()
{
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    if (eyeDepth >= _ShadowCascadeEnd)
        discard;
    highp vec4 world = _CameraToWorld * vec4(ray * (eyeDepth / ray.z), 1.0);
    bvec4 inside = bvec4(vec4(greaterThanEqual(vec4(eyeDepth), _LightSplitsNear)) *
                         vec4(lessThan(vec4(eyeDepth), _LightSplitsFar)));
    highp vec4 coord = inside.x ? _World2Shadow * world
                     : inside.y ? _World2Shadow1 * world
                     : inside.z ? _World2Shadow2 * world
                                : _World2Shadow3 * world;
    highp float fadeDistance = vexil_ShadowFadeCenterAndType.w > 0.5
                                   ? distance(world.xyz, vexil_ShadowFadeCenterAndType.xyz) : eyeDepth;
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    highp float lit = min(Lit(coord.xyz / coord.w) + fade, 1.0);
    fragColor = vec4(mix(_LightShadowData.x, 1.0, lit), 1.0, 1.0, 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
out highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
uniform highp float _ShadowCascadeEnd;
uniform highp sampler2DShadow _ShadowMapTexture;
in highp vec2 uv;
in highp vec3 ray;
out lowp vec4 fragColor;
highp float Tap(highp vec3 coord, highp vec2 offset) { return texture(_ShadowMapTexture, vec3(coord.xy + offset, coord.z)); }
highp float Lit(highp vec3 coord)
{
    highp vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0));
    highp float sum = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            sum += Tap(coord, vec2(float(x), float(y)) * texel);
    return sum / 25.0;
}
void main()
{
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    if (eyeDepth >= _ShadowCascadeEnd)
        discard;
    highp vec4 world = _CameraToWorld * vec4(ray * (eyeDepth / ray.z), 1.0);
    bvec4 inside = bvec4(vec4(greaterThanEqual(vec4(eyeDepth), _LightSplitsNear)) *
                         vec4(lessThan(vec4(eyeDepth), _LightSplitsFar)));
    highp vec4 coord = inside.x ? _World2Shadow * world
                     : inside.y ? _World2Shadow1 * world
                     : inside.z ? _World2Shadow2 * world
                                : _World2Shadow3 * world;
    highp float fadeDistance = vexil_ShadowFadeCenterAndType.w > 0.5
                                   ? distance(world.xyz, vexil_ShadowFadeCenterAndType.xyz) : eyeDepth;
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    highp float lit = min(Lit(coord.xyz / coord.w) + fade, 1.0);
    fragColor = vec4(mix(_LightShadowData.x, 1.0, lit), 1.0, 1.0, 1.0);
}
#endif
"
            }
        }
    }
}
}
