#!/usr/bin/env python3
# Writes Lit.shader beside this file from the lit passes' bodies and variants, which the terrain's built-in shaders
# share (Content/BuiltinData/LitPasses.py): each pass's one body, copied into a sub-program per variant and renderer
# behind the #define lines of that variant. Another pass is another passblock() call with its bodies and variants;
# the scene tests and the lit benchmarks read the file it writes (run it after changing a body there or here).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'BuiltinData'))
from LitPasses import *  # noqa: E402,F401,F403  the bodies, variants and passblock()

text = r'''// The lit test shader of the scene tests: the forward path's base pass ("FORWARDBASE": the ambient and the lights
// folded into the harmonics, up to four vertex lights under "VERTEXLIGHT_ON", the main directional light per pixel)
// and its additive pass ("FORWARDADD": one point, spot or directional light per draw, a point or directional one with
// its cookie under "POINT_COOKIE" or "DIRECTIONAL_COOKIE"); the vertex-lit path's pass
// ("Vertex": the device's light slots per vertex); the light pre-pass path's "PrePassBase" (the normal) and
// "PrePassFinal" (the light buffer and the ambient); the shadow maps' "ShadowCaster" (the depth, or a point
// light's distance under "SHADOWS_CUBE"); the deferred path's "Deferred" (the G-buffer, the ambient share
// in the fourth target); each with the fog of the render settings ("FOG_LINEAR", "FOG_EXP", "FOG_EXP2") but the
// deferred one (that path draws without fog), the pre-pass final and deferred ones with an HDR camera's
// "VEXIL_HDR_ON", and the realtime GI's "Meta" pass (the albedo in lightmap space), for OpenGL ES 2 and 3. The forward passes receive the shadows of their light: a spot or
// directional light's depth map ("SHADOWS_DEPTH", compared by the sampler under "SHADOWS_NATIVE"), a point light's
// cube of distances ("SHADOWS_CUBE", packed into ARGB32 on OpenGL ES 2), a directional light's screen-space map
// ("SHADOWS_SCREEN"), four taps under "SHADOWS_SOFT" (OpenGL ES 3, whose devices draw soft shadows); the light's
// share is scaled by how much of it the map lets through, 1 - strength in full shadow.
// A face of albedo A lit by the ambient C and a directional light of colour L at angle t shows A x (C + L x cos t);
// a point or spot light adds A x L x cos t x falloff(d^2 / range^2) with the attenuation ramp's falloff, a spot
// light's also scaled by its cookie's alpha where the cone projects the point, a point light's by its cube cookie's
// alpha along the direction to the point, a directional cookie's by the alpha where its matrix maps the point (per vertex in the vertex-lit pass, with the device's quadratic attenuation 1 / (1 + 25 d^2 / range^2) and nothing beyond the
// range); fog blends towards its colour by the distance along the view. The pre-pass and deferred paths keep an LDR
// camera's light as exp2(-light) in 8-bit targets, so their faces show the same light through that rounding. Each sub-program is its pass's one body behind the #define
// lines of its variant, written by MakeLitShader.py beside it: change the bodies or the variants there.
Shader "Vexil Tests/Lit" {
Properties {
    _Color ("Albedo", Color) = (1,1,1,1)
}
SubShader {
    Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
'''
text += passblock('"LightMode" = "ForwardBase"', 'ZTest LEqual ZWrite On Cull Back', base_variants, BASE_VERTEX, BASE_FRAGMENT)
text += passblock('"LightMode" = "ForwardAdd"', 'ZTest LEqual ZWrite Off Cull Back Blend One One', add_variants, ADD_VERTEX, ADD_FRAGMENT)
text += passblock('"LightMode" = "Vertex"', 'ZTest LEqual ZWrite On Cull Back', vertex_variants, VERTEX_LIT_VERTEX,
                  VERTEX_LIT_FRAGMENT)
text += passblock('"LightMode" = "PrePassBase"', 'ZTest LEqual ZWrite On Cull Back', [()], PATH_VERTEX,
                  PREPASS_BASE_FRAGMENT)
text += passblock('"LightMode" = "PrePassFinal"', 'ZTest LEqual ZWrite Off Cull Back', final_variants, PATH_VERTEX,
                  PREPASS_FINAL_FRAGMENT)
text += passblock('"LightMode" = "ShadowCaster"', 'ZTest LEqual ZWrite On Cull Back', caster_variants, SHADOW_VERTEX,
                  SHADOW_FRAGMENT)
# The meta pass before the deferred one: a device without the deferred path drops the last pass.
text += passblock('"LightMode" = "Meta"', 'ZTest Always ZWrite Off Cull Off', [()], META_VERTEX, META_FRAGMENT,
                  META_BINDS)
text += passblock('"LightMode" = "Deferred"', 'ZTest LEqual ZWrite On Cull Back', deferred_variants, PATH_VERTEX,
                  DEFERRED_FRAGMENT)
text += '}\n}\n'
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'Lit.shader')
with open(out, 'w') as f:
    f.write(text)
