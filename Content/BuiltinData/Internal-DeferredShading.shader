// The deferred shading path's lighting material. Pass 0 adds one light into the fourth G-buffer target from the
// surface in the first three (albedo, specular colour and smoothness, world normal as n * 0.5 + 0.5) and the
// depth texture: diffuse plus a Blinn highlight, a point or spot light falling off with the attenuation ramp
// (a spot light, keyword "SPOT", also through its cookie: _LightTexture0, the cone projected by _LightMatrix0),
// a directional light (keyword "DIRECTIONAL") along its axis. The blend comes from _SrcBlend and _DstBlend:
// an LDR target keeps the light as exp2(-light) and multiplies, an HDR target adds. Pass 1 copies the LDR
// light (decoded) into the camera target where an object of the path lies (stencil _StencilNonBackground).
// An object's deferred pass writes its emission and ambient into the fourth target the same way.
// A shadowed light's variants scale its attenuation by its map read at the surface: a spot or directional light's
// depth map ("SHADOWS_DEPTH", compared by the sampler under "SHADOWS_NATIVE"), a point light's cube of distances
// ("SHADOWS_CUBE", packed into ARGB32 on OpenGL ES 2), a directional light's screen-space map ("SHADOWS_SCREEN"),
// four taps under "SHADOWS_SOFT" (OpenGL ES 3); 1 - strength (_LightShadowData.x) in full shadow. Shadows from a
// map fade out towards the shadow distance (_LightShadowData.z and .w, vexil_ShadowFadeCenterAndType); the
// screen-space map comes faded.
Shader "Hidden/Internal-DeferredShading" {
Properties {
    _LightTexture0 ("", any) = "" {}
    _LightTextureB0 ("", 2D) = "" {}
    _ShadowMapTexture ("", any) = "" {}
    _SrcBlend ("", Float) = 1
    _DstBlend ("", Float) = 1
}
SubShader {
    Pass {
        ZWrite Off
        Blend [_SrcBlend] [_DstBlend]
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_CUBE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define SHADOWS_CUBE 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
highp float CubeTap(highp vec3 direction, highp float distance)
{
#ifdef PACKED_CUBE
    highp float stored =
        dot(TEXCUBE(_ShadowMapTexture, direction), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
#else
    highp float stored = TEXCUBE(_ShadowMapTexture, direction).r;
#endif
    return stored < distance ? 0.0 : 1.0;
}
highp float ShadowAttenuation()
{
    highp vec3 direction = shadowWorld - _LightPositionRange.xyz;
    highp float distance = length(direction) * _LightPositionRange.w * 0.97;
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define SHADOWS_DEPTH 1
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define SHADOWS_DEPTH 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES
#define SHADOWS_SCREEN 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN attribute
#define OUT varying
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture2D
#define TEXCUBE textureCube
#define SHADOW2D shadow2DEXT
#define PACKED_CUBE 1
#define IN varying
#define TEX texture2D
#define FRAG_COLOR gl_FragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_CUBE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_CUBE 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
highp float CubeTap(highp vec3 direction, highp float distance)
{
#ifdef PACKED_CUBE
    highp float stored =
        dot(TEXCUBE(_ShadowMapTexture, direction), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
#else
    highp float stored = TEXCUBE(_ShadowMapTexture, direction).r;
#endif
    return stored < distance ? 0.0 : 1.0;
}
highp float ShadowAttenuation()
{
    highp vec3 direction = shadowWorld - _LightPositionRange.xyz;
    highp float distance = length(direction) * _LightPositionRange.w * 0.97;
    highp float lit = CubeTap(direction, distance);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_CUBE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_CUBE 1
#define SHADOWS_SOFT 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
highp float CubeTap(highp vec3 direction, highp float distance)
{
#ifdef PACKED_CUBE
    highp float stored =
        dot(TEXCUBE(_ShadowMapTexture, direction), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
#else
    highp float stored = TEXCUBE(_ShadowMapTexture, direction).r;
#endif
    return stored < distance ? 0.0 : 1.0;
}
highp float ShadowAttenuation()
{
    highp vec3 direction = shadowWorld - _LightPositionRange.xyz;
    highp float distance = length(direction) * _LightPositionRange.w * 0.97;
    highp float t = 2.0 * _ShadowOffsets3.x * length(direction);
    highp float lit = (CubeTap(direction + vec3(t, t, t), distance) + CubeTap(direction + vec3(-t, -t, t), distance) +
                       CubeTap(direction + vec3(-t, t, -t), distance) + CubeTap(direction + vec3(t, -t, -t), distance)) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define LIGHT_SPOT 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = DepthTap(coord);
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_SOFT 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2D _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return TEX2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0; }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define SHADOWS_SOFT 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp vec4 vexil_ShadowFadeCenterAndType;
// The fade towards the shadow distance: by the view depth, or the distance from the fade sphere's centre.
highp float ShadowFade()
{
    highp vec3 eye = (_CameraToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    highp vec3 forward = (_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp float d = vexil_ShadowFadeCenterAndType.w > 0.5 ? distance(shadowWorld, vexil_ShadowFadeCenterAndType.xyz)
                                                        : dot(shadowWorld - eye, forward);
    return clamp(d * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
}
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp sampler2DShadow _ShadowMapTexture;
highp float DepthTap(highp vec3 coord) { return SHADOW2D(_ShadowMapTexture, coord); }
uniform highp mat4 _World2Shadow;
highp float ShadowAttenuation()
{
    highp vec4 shadowCoord = _World2Shadow * vec4(shadowWorld, 1.0);
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    highp float lit = (DepthTap(coord + vec3(_ShadowOffsets0.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets1.xy, 0.0)) +
                       DepthTap(coord + vec3(_ShadowOffsets2.xy, 0.0)) + DepthTap(coord + vec3(_ShadowOffsets3.xy, 0.0))) *
                      0.25;
    return max(min(lit + ShadowFade(), 1.0), _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                Bind "vertex" Vertex
                Bind "normal" Normal
"!!GLES3#version 300 es
#define SHADOWS_SCREEN 1
#define LIGHT_DIRECTIONAL 1
#ifdef VERTEX
#define IN in
#define OUT out
IN highp vec4 _glesVertex;
IN highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
OUT highp vec4 screen;
OUT highp vec3 ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screen = gl_Position;
    // The eye-space ray through the pixel, z forward: the volume's own vertex, or for a screen quad the
    // camera-space point its normal carries.
    highp vec3 eye = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    ray = mix(eye, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#if defined(PACKED_CUBE) && defined(SHADOWS_NATIVE) && defined(SHADOWS_DEPTH)
#extension GL_EXT_shadow_samplers : require
#endif
#define TEX2D texture
#define TEXCUBE texture
#define SHADOW2D texture
#define IN in
#define TEX texture
out lowp vec4 fragColor;
#define FRAG_COLOR fragColor
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _LightTextureB0;
#ifdef LIGHT_SPOT
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
#endif
IN highp vec4 screen;
IN highp vec3 ray;
highp vec2 ScreenUV() { return screen.xy / screen.w * 0.5 + 0.5; }
highp vec3 SurfacePosition(highp vec2 uv)
{
    highp float depth = TEX(_CameraDepthTexture, uv).r;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    highp vec3 eye = ray * (eyeDepth / ray.z);
    return (_CameraToWorld * vec4(eye, 1.0)).xyz;
}
// Direction to the light in xyz, attenuation in w.
highp vec4 LightAt(highp vec3 world)
{
#ifdef LIGHT_DIRECTIONAL
    return vec4(-_LightDir.xyz, 1.0);
#else
    highp vec3 toLight = _LightPos.xyz - world;
    highp float distanceSquared = dot(toLight, toLight);
    highp float attenuation = TEX(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
#ifdef LIGHT_SPOT
    // The cone: the point projected onto the cookie, which spans it from 0 to 1 (w is negative in front of the
    // light); behind the light nothing.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? TEX(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
    return vec4(toLight * inversesqrt(max(distanceSquared, 1e-8)), attenuation);
#endif
}

uniform sampler2D _CameraGBufferTexture0;
uniform sampler2D _CameraGBufferTexture1;
uniform sampler2D _CameraGBufferTexture2;
uniform highp float _SrcBlend;
uniform highp vec4 _LightShadowData;
highp vec3 shadowWorld;
highp vec4 shadowScreen;
uniform highp sampler2D _ShadowMapTexture;
highp float ShadowAttenuation()
{
    highp float lit = TEX2D(_ShadowMapTexture, shadowScreen.xy / shadowScreen.w * 0.5 + 0.5).r;
    return max(lit, _LightShadowData.x);
}
#define SHADOW_ATTENUATION ShadowAttenuation()
void main()
{
    highp vec2 uv = ScreenUV();
    highp vec3 world = SurfacePosition(uv);
    shadowWorld = world;
    shadowScreen = screen;
    lowp vec4 albedo = TEX(_CameraGBufferTexture0, uv);
    lowp vec4 specular = TEX(_CameraGBufferTexture1, uv);
    highp vec3 normal = normalize(TEX(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 light = LightAt(world);
    light.w *= SHADOW_ATTENUATION;
    highp float diffuse = max(dot(normal, light.xyz), 0.0);
    highp vec3 view = normalize(_WorldSpaceCameraPos.xyz - world);
    highp vec3 halfway = normalize(light.xyz + view);
    highp float highlight = pow(max(dot(normal, halfway), 0.0), specular.a * 128.0 + 1.0) * step(0.0, diffuse);
    highp vec3 lit = (albedo.rgb * diffuse + specular.rgb * highlight) * _LightColor.rgb * light.w;
    // The LDR target multiplies (destination colour, zero): it holds the light as exp2(-light), so the product
    // of the passes adds their lights. The HDR target adds the light as it is.
    if (_SrcBlend > 1.5)
        FRAG_COLOR = vec4(exp2(-lit), 1.0);
    else
        FRAG_COLOR = vec4(lit, 0.0);
}
#endif
"
            }
        }
    }
    Pass {
        ZTest Always ZWrite Off Cull Off
        Stencil { Ref [_StencilNonBackground] ReadMask [_StencilNonBackground] Comp Equal Pass Keep }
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
uniform highp sampler2D _LightBuffer;
IN highp vec2 uv;
void main() { FRAG_COLOR = vec4(-log2(max(TEX(_LightBuffer, uv).rgb, vec3(1.0 / 65536.0))), 1.0); }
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
uniform highp sampler2D _LightBuffer;
IN highp vec2 uv;
void main() { FRAG_COLOR = vec4(-log2(max(TEX(_LightBuffer, uv).rgb, vec3(1.0 / 65536.0))), 1.0); }
#endif
"
            }
        }
    }
}
Fallback Off
}
