#!/usr/bin/env python3
# Writes the effects' shaders beside this file: every pass one full-screen program, its fragment body written
# once and copied into an OpenGL ES 2 and an OpenGL ES 3 sub-program behind the #define lines of that level
# (TEX2D samples, FRAG is the output). A pass reads _MainTex at `uv` (and `uv1`..`uv3` for the multi-tap
# blits, whose texture coordinates carry the taps); the effects' properties are plain uniforms. Run it after
# changing a shader here; BuiltinAssets.json lists the files.
import os

API = {
    2: ('"!!GLES\n', '#define IN_V attribute\n#define OUT_V varying\n#define IN_F varying\n'
        '#define FRAG gl_FragColor\n#define TEX2D texture2D\n', ''),
    3: ('"!!GLES3#version 300 es\n', '#define IN_V in\n#define OUT_V out\n#define IN_F in\n'
        '#define TEX2D texture\n', 'out highp vec4 fragColor;\n#define FRAG fragColor\n'),
}

COPY = 'FRAG = TEX2D(_MainTex, uv);'


def vertex(taps):
    decl = ['IN_V highp vec4 _glesVertex;']
    body = ['    gl_Position = glstate_matrix_mvp * _glesVertex;']
    for t in range(taps):
        decl.append('IN_V highp vec4 _glesMultiTexCoord%d;' % t)
        decl.append('OUT_V highp vec2 %s;' % ('uv' if t == 0 else 'uv%d' % t))
        body.append('    %s = _glesMultiTexCoord%d.xy;' % ('uv' if t == 0 else 'uv%d' % t, t))
    return ('#ifdef VERTEX\n' + '\n'.join(decl) + '\nuniform highp mat4 glstate_matrix_mvp;\nvoid main()\n{\n' +
            '\n'.join(body) + '\n}\n#endif\n')


def fragment(api, taps, uniforms, body, varyings=None, prelude=''):
    lines = ['#ifdef FRAGMENT']
    if any(u.startswith('sampler3D') for u in uniforms):
        # Table lookups in 3D: OpenGL ES 2 has them through the extension only, OpenGL ES 3 always.
        lines += (['#extension GL_OES_texture_3D : enable', '#define TEX3D texture3D'] if api == 2 else
                  ['#define TEX3D texture'])
        lines.append('precision highp sampler3D;')
    lines.append('precision highp float;')
    if varyings is not None:
        lines += ['IN_F highp %s;' % v for v in varyings]
    for t in range(taps if varyings is None else 0):
        lines.append('IN_F highp vec2 %s;' % ('uv' if t == 0 else 'uv%d' % t))
    lines += ['uniform %s;' % u for u in uniforms]
    text = '\n'.join(lines) + '\n' + API[api][2] + prelude + 'void main()\n{\n'
    text += '\n'.join('    ' + l for l in body.strip('\n').split('\n')) + '\n}\n#endif\n"\n'
    return text


def samplers(uniforms):
    return [u.split()[-1] for u in uniforms if u.startswith('sampler2D')]


def all_samplers(uniforms):
    # (name, dimension) of every sampler, 2D and 3D, in declaration order.
    return [(u.split()[-1], '3D' if u.startswith('sampler3D') else '2D') for u in uniforms
            if u.startswith('sampler2D') or u.startswith('sampler3D')]


def custom_vertex(taps, vs):
    # A vertex program of the pass's own: vs['out'] the varyings it writes, vs['uniforms'] its uniforms,
    # vs['body'] its statements (after gl_Position is set from the position).
    decl = ['IN_V highp vec4 _glesVertex;']
    for t in range(taps):
        decl.append('IN_V highp vec4 _glesMultiTexCoord%d;' % t)
    decl += ['OUT_V highp %s;' % v for v in vs['out']]
    decl += ['uniform %s;' % u for u in vs.get('uniforms', [])]
    body = ['    gl_Position = glstate_matrix_mvp * %s;' % vs.get('position', '_glesVertex')]
    body += ['    ' + l for l in vs['body'].strip('\n').split('\n')]
    return ('#ifdef VERTEX\n' + '\n'.join(decl) + '\nuniform highp mat4 glstate_matrix_mvp;\nvoid main()\n{\n' +
            '\n'.join(body) + '\n}\n#endif\n')


def passblock(p):
    taps = p.get('taps', 1)
    uniforms = ['sampler2D _MainTex'] + p.get('uniforms', [])
    binds = ['                Bind "vertex" Vertex']
    for t in range(taps):
        binds.append('                Bind "texcoord%s" TexCoord%d' % ('' if t == 0 else str(t), t))
    for i, (s, dim) in enumerate(all_samplers(uniforms)):
        binds.append('                SetTexture %d [%s] %s %d' % (i, s, dim, i))
    out = '    Pass {\n        ZTest Always ZWrite Off Cull Off%s\n        Program "vp" {\n' % (
        ' ' + p['state'] if p.get('state') else '')
    for api in (2, 3):
        out += '            SubProgram "gles " {\n' + '\n'.join(binds) + '\n'
        vs = p.get('vs')
        out += API[api][0] + API[api][1] + (vertex(taps) if vs is None else custom_vertex(taps, vs))
        out += fragment(api, taps, uniforms, p['body'], None if vs is None else vs['out'], p.get('prelude', ''))
        out += '            }\n'
    return out + '        }\n    }\n'


def shader(file, name, comment, properties, passes):
    text = ''.join('// ' + l + '\n' for l in comment.strip().split('\n'))
    text += 'Shader "%s" {\nProperties {\n    _MainTex ("Base", 2D) = "white" {}\n' % name
    text += ''.join('    %s\n' % p for p in properties)
    text += '}\nSubShader {\n' + ''.join(passblock(p) for p in passes) + '}\nFallback Off\n}\n'
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), file), 'w') as f:
        f.write(text)


LUMA = 'vec3(0.299, 0.587, 0.114)'

shader('SepiaTone.shader', 'Hidden/Sepiatone Effect',
       'The sepia tone: each output channel a fixed mix of the three inputs, clamped to 0..1; alpha kept.', [],
       [{'body': '''
vec4 c = TEX2D(_MainTex, uv);
vec3 s = vec3(dot(c.rgb, vec3(0.393, 0.769, 0.189)), dot(c.rgb, vec3(0.349, 0.686, 0.168)),
              dot(c.rgb, vec3(0.272, 0.534, 0.131)));
FRAG = vec4(clamp(s, 0.0, 1.0), c.a);'''}])

shader('Grayscale.shader', 'Hidden/Grayscale Effect',
       'The ramp\'s colour at the luminance (0.299 R + 0.587 G + 0.114 B) plus _RampOffset; alpha kept.',
       ['_RampTex ("Ramp", 2D) = "grayscaleRamp" {}', '_RampOffset ("Offset", Float) = 0'],
       [{'uniforms': ['sampler2D _RampTex', 'highp float _RampOffset'], 'body': '''
vec4 c = TEX2D(_MainTex, uv);
float y = dot(c.rgb, %s);
vec4 ramp = TEX2D(_RampTex, vec2(y + _RampOffset, 0.5));
FRAG = vec4(ramp.rgb, c.a);''' % LUMA}])

shader('ColorCorrection.shader', 'Hidden/Color Correction Effect',
       'Each channel through its own channel of the ramp: (ramp(R).r, ramp(G).g, ramp(B).b); alpha kept.',
       ['_RampTex ("Ramp", 2D) = "grayscaleRamp" {}'],
       [{'uniforms': ['sampler2D _RampTex'], 'body': '''
vec4 c = TEX2D(_MainTex, uv);
float r = TEX2D(_RampTex, vec2(c.r, 0.5)).r;
float g = TEX2D(_RampTex, vec2(c.g, 0.5)).g;
float b = TEX2D(_RampTex, vec2(c.b, 0.5)).b;
FRAG = vec4(r, g, b, c.a);'''}])

shader('Twirl.shader', 'Hidden/Twirl Effect',
       'The twirl: within the radius about the centre the image turns by _RotationMatrix, fully at the centre and\n'
       'not at all at the edge of the radius; an angle of 0 leaves every coordinate as it is.',
       ['_CenterRadius ("Center Radius", Vector) = (0.5, 0.5, 0.3, 0.3)'],
       [{'uniforms': ['highp vec4 _CenterRadius', 'highp mat4 _RotationMatrix'], 'body': '''
vec2 offset = uv - _CenterRadius.xy;
vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
float amount = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);
vec2 moved = (turned - offset) * amount;
FRAG = TEX2D(_MainTex, uv + moved);'''}])

shader('Vortex.shader', 'Hidden/Vortex Effect',
       'The vortex: within the radius about the centre the image turns by _Angle (radians) times the square of the\n'
       'closeness to the centre; an angle of 0 leaves every coordinate as it is.',
       ['_CenterRadius ("Center Radius", Vector) = (0.5, 0.5, 0.4, 0.4)', '_Angle ("Angle", Float) = 0'],
       [{'uniforms': ['highp vec4 _CenterRadius', 'highp float _Angle'], 'body': '''
vec2 offset = uv - _CenterRadius.xy;
float amount = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);
float a = _Angle * amount * amount;
float s = sin(a);
float c = cos(a);
vec2 turned = vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
FRAG = TEX2D(_MainTex, uv + (turned - offset));'''}])

shader('Vignetting.shader', 'Hidden/Vignetting',
       'The corner darkening: v = 2 uv - 1, the colour times clamp(1 - _Intensity dot(v, v), 0, 1), alpha kept;\n'
       'with _Blur the corners first blend towards the blurred image _VignetteTex by clamp(_Blur dot(v, v), 0, 1).',
       ['_VignetteTex ("Blurred", 2D) = "black" {}', '_Intensity ("Intensity", Float) = 0.375',
        '_Blur ("Blur", Float) = 0'],
       [{'uniforms': ['sampler2D _VignetteTex', 'highp float _Intensity', 'highp float _Blur'], 'body': '''
vec4 c = TEX2D(_MainTex, uv);
vec2 v = uv * 2.0 - 1.0;
float d = dot(v, v);
if (_Blur != 0.0)
    c.rgb = mix(c.rgb, TEX2D(_VignetteTex, uv).rgb, clamp(_Blur * d, 0.0, 1.0));
FRAG = vec4(c.rgb * clamp(1.0 - _Intensity * d, 0.0, 1.0), c.a);'''}])

SEPARABLE = '''
vec4 sum = TEX2D(_MainTex, uv) * 0.4;
sum += TEX2D(_MainTex, uv + offsets.xy) * 0.15;
sum += TEX2D(_MainTex, uv - offsets.xy) * 0.15;
sum += TEX2D(_MainTex, uv + offsets.xy * 2.0) * 0.1;
sum += TEX2D(_MainTex, uv - offsets.xy * 2.0) * 0.1;
sum += TEX2D(_MainTex, uv + offsets.xy * 3.0) * 0.05;
sum += TEX2D(_MainTex, uv - offsets.xy * 3.0) * 0.05;
FRAG = sum;'''

shader('SeparableBlur.shader', 'Hidden/SeparableBlur',
       'A seven-tap blur along "offsets" (in texture coordinates per tap), weights 0.4, 0.15, 0.1, 0.05 each side.',
       ['offsets ("Offsets", Vector) = (0, 0, 0, 0)'],
       [{'uniforms': ['highp vec4 offsets'], 'body': SEPARABLE}])

shader('ChromaticAberration.shader', 'Hidden/ChromaticAberration',
       'Pass 0 a copy (the downsample of the corner blur); pass 1 the simple aberration: red and blue read\n'
       'apart along the direction from the centre by _ChromaticAberration texels times its squared length, so 0 is a\n'
       'copy; pass 2 the advanced one: the same spread growing with _AxialAberration, blended by the luminance\n'
       'difference scaled by _Luminance, over _BlurDistance.',
       ['_ChromaticAberration ("Aberration", Float) = 0.2', '_AxialAberration ("Axial", Float) = 0.5',
        '_Luminance ("Luminance", Float) = 4', '_BlurDistance ("Distance", Vector) = (-2.5, 2.5, 0, 0)'],
       [{'body': COPY},
        {'uniforms': ['highp vec4 _MainTex_TexelSize', 'highp float _ChromaticAberration'], 'body': '''
vec2 v = uv * 2.0 - 1.0;
vec2 shift = v * dot(v, v) * _ChromaticAberration * _MainTex_TexelSize.xy;
vec4 c = TEX2D(_MainTex, uv);
c.r = TEX2D(_MainTex, uv - shift).r;
c.b = TEX2D(_MainTex, uv + shift).b;
FRAG = c;'''},
        {'uniforms': ['highp vec4 _MainTex_TexelSize', 'highp float _ChromaticAberration',
                      'highp float _AxialAberration', 'highp float _Luminance', 'highp vec4 _BlurDistance'], 'body': '''
vec2 v = uv * 2.0 - 1.0;
float d = dot(v, v);
vec2 shift = v * d * _ChromaticAberration * _MainTex_TexelSize.xy;
vec4 c = TEX2D(_MainTex, uv);
vec4 spread = vec4(0.0);
for (int i = 0; i < 4; ++i) {
    float t = mix(_BlurDistance.x, _BlurDistance.y, float(i) / 3.0) * _AxialAberration * d;
    spread += TEX2D(_MainTex, uv + shift * t) * 0.25;
}
float lum = clamp(abs(dot(spread.rgb - c.rgb, %s)) * _Luminance, 0.0, 1.0);
FRAG = vec4(mix(c.rgb, spread.rgb, lum), c.a);''' % LUMA}])

shader('MotionBlur.shader', 'Hidden/MotionBlur',
       'The accumulation: pass 0 blends the new frame over the kept image by _AccumOrig, colour only; pass 1 writes the\n'
       'frame\'s alpha unblended.',
       ['_AccumOrig ("Weight of the new frame", Float) = 0.65'],
       [{'state': 'Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB', 'uniforms': ['highp float _AccumOrig'],
         'body': 'FRAG = vec4(TEX2D(_MainTex, uv).rgb, _AccumOrig);'},
        {'state': 'ColorMask A', 'body': COPY}])

NOISE = '''
vec4 c = TEX2D(_MainTex, uv);
vec4 grain = TEX2D(_GrainTex, uv * _GrainOffsetScale.zw + _GrainOffsetScale.xy);
vec4 scratch = TEX2D(_ScratchTex, uv * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy);
%s
FRAG = vec4(clamp(c.rgb + noise, 0.0, 1.0), c.a);'''
NOISE_UNIFORMS = ['sampler2D _GrainTex', 'sampler2D _ScratchTex', 'highp vec4 _GrainOffsetScale',
                  'highp vec4 _ScratchOffsetScale', 'highp vec4 _Intensity']
NOISE_PROPERTIES = ['_GrainTex ("Grain", 2D) = "gray" {}', '_ScratchTex ("Scratch", 2D) = "gray" {}']
shader('NoiseRGB.shader', 'Hidden/Noise Shader RGB',
       'Film grain and scratches, the same amount on every channel: the grain texture\'s first channel and the\n'
       'scratch texture\'s, 0.5 meaning none, scaled by _Intensity.x and .y, added to the frame.', NOISE_PROPERTIES,
       [{'uniforms': NOISE_UNIFORMS,
         'body': NOISE % 'vec3 noise = vec3((grain.r - 0.5) * 2.0 * _Intensity.x + (scratch.r - 0.5) * 2.0 * _Intensity.y);'}])
shader('NoiseYUV.shader', 'Hidden/Noise Shader YUV',
       'Film grain and scratches in colour: the grain texture\'s three channels apart, the scratches grey.',
       NOISE_PROPERTIES,
       [{'uniforms': NOISE_UNIFORMS,
         'body': NOISE % 'vec3 noise = (grain.rgb - 0.5) * 2.0 * _Intensity.x + vec3((scratch.r - 0.5) * 2.0 * _Intensity.y);'}])

shader('ContrastStretchLuminance.shader', 'Hidden/Contrast Stretch Luminance',
       'The frame\'s luminance into red and green: the lowest and highest values the reduction keeps.', [],
       [{'body': 'float y = dot(TEX2D(_MainTex, uv).rgb, %s);\nFRAG = vec4(y, y, 0.0, 1.0);' % LUMA}])
shader('ContrastStretchReduction.shader', 'Hidden/Contrast Stretch Reduction',
       'Two by two texels into one: the least red and the greatest green of the four.', [],
       [{'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': '''
vec2 d = _MainTex_TexelSize.xy * 0.5;
vec4 a = TEX2D(_MainTex, uv + vec2(-d.x, -d.y));
vec4 b = TEX2D(_MainTex, uv + vec2(d.x, -d.y));
vec4 c = TEX2D(_MainTex, uv + vec2(-d.x, d.y));
vec4 e = TEX2D(_MainTex, uv + vec2(d.x, d.y));
FRAG = vec4(min(min(a.r, b.r), min(c.r, e.r)), max(max(a.g, b.g), max(c.g, e.g)), 0.0, 1.0);'''}])
shader('ContrastStretchAdaptation.shader', 'Hidden/Contrast Stretch Adaptation',
       'The adapted range (_MainTex, the last frame\'s) moved towards this frame\'s (_CurTex) by _AdaptParams.x, the\n'
       'range kept at least _AdaptParams.y wide and its top at least _AdaptParams.z.',
       ['_CurTex ("Current", 2D) = "white" {}', '_AdaptParams ("Parameters", Vector) = (0.02, 0.2, 0.6, 0)'],
       [{'uniforms': ['sampler2D _CurTex', 'highp vec4 _AdaptParams'], 'body': '''
vec4 old = TEX2D(_MainTex, uv);
vec4 cur = TEX2D(_CurTex, vec2(0.5, 0.5));
float lo = cur.r;
float hi = max(max(cur.g, lo + _AdaptParams.y), _AdaptParams.z);
FRAG = vec4(mix(old.rg, vec2(lo, hi), _AdaptParams.x), 0.0, 1.0);'''}])
shader('ContrastStretchApply.shader', 'Hidden/Contrast Stretch Apply',
       'The frame stretched from the adapted range (_AdaptTex: red the low end, green the high) to 0..1.',
       ['_AdaptTex ("Adapted", 2D) = "white" {}'],
       [{'uniforms': ['sampler2D _AdaptTex'], 'body': '''
vec4 c = TEX2D(_MainTex, uv);
vec4 range = TEX2D(_AdaptTex, vec2(0.5, 0.5));
float width = max(range.g - range.r, 0.01);
FRAG = vec4(clamp((c.rgb - range.r) / width, 0.0, 1.0), c.a);'''}])

FOUR_TAPS = 'vec4 sum = TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv1) + TEX2D(_MainTex, uv2) + TEX2D(_MainTex, uv3);'
shader('BlurEffectConeTaps.shader', 'Hidden/BlurEffectConeTap',
       'The four taps the multi-tap blit hands (one texture coordinate each), averaged.', [],
       [{'taps': 4, 'body': FOUR_TAPS + '\nFRAG = sum * 0.25;'}])
shader('GlowConeTap.shader', 'Hidden/GlowConeTap',
       'The glow\'s blur: the four taps of the multi-tap blit, each weighted by _Color.a.',
       ['_Color ("Blur weight", Color) = (1, 1, 1, 0.25)'],
       [{'taps': 4, 'uniforms': ['highp vec4 _Color'], 'body': FOUR_TAPS + '\nFRAG = sum * _Color.a;'}])
shader('GlowDownsample.shader', 'Hidden/Glow Downsample',
       'The glow\'s source: four taps about the texel averaged and tinted by _Color.rgb, the tint\'s alpha (a quarter\n'
       'of the glow tint\'s) adding the whole image to what the frame\'s alpha marks as glowing.',
       ['_Color ("Tint", Color) = (1, 1, 1, 0)'],
       [{'uniforms': ['highp vec4 _MainTex_TexelSize', 'highp vec4 _Color'], 'body': '''
vec2 d = _MainTex_TexelSize.xy;
vec4 c = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
          TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;
float glow = clamp(c.a + _Color.a * 4.0, 0.0, 1.0);
FRAG = vec4(c.rgb * _Color.rgb * glow, glow);'''}])
shader('GlowCompose.shader', 'Hidden/GlowCompose',
       'The blurred glow added over the frame, scaled by twice _Color.a.', ['_Color ("Strength", Color) = (1, 1, 1, 1)'],
       [{'state': 'Blend One One', 'uniforms': ['highp vec4 _Color'],
         'body': 'FRAG = vec4(TEX2D(_MainTex, uv).rgb * _Color.a * 2.0, 0.0);'}])

GAUSS = [0.0205, 0.0855, 0.232, 0.324, 0.232, 0.0855, 0.0205]


def gauss(direction):
    lines = ['vec2 step = %s * _MainTex_TexelSize.xy * _Parameter.x;' % direction, 'vec4 sum = vec4(0.0);']
    for i, w in enumerate(GAUSS):
        lines.append('sum += TEX2D(_MainTex, uv + step * %.1f) * %s;' % (i - 3, w))
    lines.append('FRAG = sum;')
    return '\n'.join(lines)


def sgx(direction):
    # The same kernel in four bilinear taps each side of the centre, the pairs merged at their weighted middles.
    lines = ['vec2 step = %s * _MainTex_TexelSize.xy * _Parameter.x;' % direction,
             'vec4 sum = TEX2D(_MainTex, uv) * 0.324;']
    for offset, w in ((1.2647, 0.3175), (3.0, 0.0205)):
        lines.append('sum += (TEX2D(_MainTex, uv + step * %s) + TEX2D(_MainTex, uv - step * %s)) * %s;'
                     % (offset, offset, w))
    lines.append('FRAG = sum;')
    return '\n'.join(lines)


BLUR_UNIFORMS = ['highp vec4 _MainTex_TexelSize', 'highp vec4 _Parameter']
shader('MobileBlur.shader', 'Hidden/FastBlur',
       'The separable blur: pass 0 the downsample (four bilinear taps half a texel about the centre); passes 1 and 2\n'
       'a seven-tap Gaussian along y and along x, its taps _Parameter.x texels apart; passes 3 and 4 the same kernel\n'
       'in five taps (the outer pairs merged into bilinear taps). Every kernel sums to 1 and is symmetric.',
       ['_Parameter ("Spacing", Vector) = (1, -1, 0, 0)'],
       [{'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': '''
vec2 d = _MainTex_TexelSize.xy * 0.5;
FRAG = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
        TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;'''},
        {'uniforms': BLUR_UNIFORMS, 'body': gauss('vec2(0.0, 1.0)')},
        {'uniforms': BLUR_UNIFORMS, 'body': gauss('vec2(1.0, 0.0)')},
        {'uniforms': BLUR_UNIFORMS, 'body': sgx('vec2(0.0, 1.0)')},
        {'uniforms': BLUR_UNIFORMS, 'body': sgx('vec2(1.0, 0.0)')}])

QUAD_DOWN = '''vec2 d = _MainTex_TexelSize.xy * 0.5;
FRAG = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
        TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;'''
BLEND_UNIFORMS = ['sampler2D _ColorBuffer', 'highp float _Intensity']
shader('BlendForBloom.shader', 'Hidden/BlendForBloom',
       'The bloom\'s blends, _MainTex the bloom and _ColorBuffer the frame (or the flare mask): 0 screen and 1 add\n'
       '(the composite, by _Intensity), 2 and 6 the 2 x 2 downsample, 3 the mask\'s alpha times the image, 7 the same in\n'
       'place (a multiply over the target), 9 the image added by _Intensity, 10 a blur step added; 4, 5 and 8 copies.',
       ['_ColorBuffer ("Color", 2D) = "black" {}', '_Intensity ("Intensity", Float) = 0.5'],
       [{'uniforms': BLEND_UNIFORMS, 'body': '''
vec4 bloom = TEX2D(_MainTex, uv) * _Intensity;
vec4 c = TEX2D(_ColorBuffer, uv);
FRAG = vec4(1.0 - (1.0 - clamp(bloom.rgb, 0.0, 1.0)) * (1.0 - c.rgb), c.a);'''},
        {'uniforms': BLEND_UNIFORMS, 'body': '''
vec4 c = TEX2D(_ColorBuffer, uv);
FRAG = vec4(c.rgb + TEX2D(_MainTex, uv).rgb * _Intensity, c.a);'''},
        {'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': QUAD_DOWN},
        {'uniforms': ['sampler2D _ColorBuffer'], 'body': 'FRAG = TEX2D(_MainTex, uv) * TEX2D(_ColorBuffer, uv).a;'},
        {'body': COPY}, {'body': COPY},
        {'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': QUAD_DOWN},
        {'state': 'Blend DstColor Zero', 'uniforms': ['sampler2D _ColorBuffer'],
         'body': 'FRAG = vec4(TEX2D(_ColorBuffer, uv).aaa, 1.0);'},
        {'body': COPY},
        {'state': 'Blend One One', 'uniforms': ['highp float _Intensity'],
         'body': 'FRAG = TEX2D(_MainTex, uv) * _Intensity;'},
        {'state': 'Blend One One', 'body': COPY}])

shader('BrightPassFilter2.shader', 'Hidden/BrightPassFilter2',
       'The bright pass: what each channel holds above _Threshhold (pass 0 its first value on every channel, pass 1\n'
       'its own per channel), alpha kept.', ['_Threshhold ("Threshold", Vector) = (0.5, 0.5, 0.5, 0.5)'],
       [{'uniforms': ['highp vec4 _Threshhold'],
         'body': 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(max(c.rgb - _Threshhold.xxx, 0.0), c.a);'},
        {'uniforms': ['highp vec4 _Threshhold'],
         'body': 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(max(c.rgb - _Threshhold.rgb, 0.0), c.a);'}])

OFFSET_GAUSS = '\n'.join(['vec4 sum = vec4(0.0);'] + ['sum += TEX2D(_MainTex, uv + _Offsets.xy * %.1f) * %s;' % (i - 3, w)
                                                    for i, w in enumerate(GAUSS)] + ['FRAG = sum;'])
shader('BlurAndFlares.shader', 'Hidden/BlurAndFlares',
       'The bloom\'s blur and streaks: 1 the stretch (the brightest of seven taps along _Offsets, spaced by a quarter\n'
       'of _StretchWidth), 2 the anamorphic cut (above _Threshhold.x, scaled by .y, desaturated by _Saturation,\n'
       'tinted by _TintColor), 3 a three-tap smoothing along _Offsets in texels, 4 a seven-tap Gaussian along\n'
       '_Offsets (texture coordinates per tap); 0 a copy.',
       ['_Offsets ("Offsets", Vector) = (0, 0, 0, 0)', '_Threshhold ("Threshold", Vector) = (0.3, 1, 0, 0)',
        '_TintColor ("Tint", Color) = (1, 1, 1, 1)', '_Saturation ("Saturation", Float) = 0.75',
        '_StretchWidth ("Stretch", Float) = 2.5'],
       [{'body': COPY},
        {'uniforms': ['highp vec4 _Offsets', 'highp float _StretchWidth'], 'body': '''
vec4 brightest = vec4(0.0);
for (int i = -3; i <= 3; ++i)
    brightest = max(brightest, TEX2D(_MainTex, uv + _Offsets.xy * _StretchWidth * 0.25 * float(i)));
FRAG = brightest;'''},
        {'uniforms': ['highp vec4 _Threshhold', 'highp vec4 _TintColor', 'highp float _Saturation'], 'body': '''
vec4 c = TEX2D(_MainTex, uv);
vec3 cut = max(c.rgb - _Threshhold.x, 0.0) * _Threshhold.y;
float y = dot(cut, %s);
FRAG = vec4(mix(vec3(y), cut, _Saturation) * _TintColor.rgb, 1.0);''' % LUMA},
        {'uniforms': ['highp vec4 _Offsets', 'highp vec4 _MainTex_TexelSize'], 'body': '''
vec2 d = _Offsets.xy * _MainTex_TexelSize.xy;
FRAG = (TEX2D(_MainTex, uv - d) + TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv + d)) / 3.0;'''},
        {'uniforms': ['highp vec4 _Offsets'], 'body': OFFSET_GAUSS}])

shader('LensFlareCreate.shader', 'Hidden/LensFlareCreate',
       'Ghosts: the bright image mirrored about the centre at four scales, each tinted by its colour, added over the\n'
       'target.', ['colorA ("A", Color) = (0, 0, 0, 0)', 'colorB ("B", Color) = (0, 0, 0, 0)',
                   'colorC ("C", Color) = (0, 0, 0, 0)', 'colorD ("D", Color) = (0, 0, 0, 0)'],
       [{'state': 'Blend One One',
         'uniforms': ['highp vec4 colorA', 'highp vec4 colorB', 'highp vec4 colorC', 'highp vec4 colorD'], 'body': '''
vec2 m = uv - 0.5;
vec4 sum = TEX2D(_MainTex, 0.5 - m * 0.85) * colorA + TEX2D(_MainTex, 0.5 - m * 0.45) * colorB +
           TEX2D(_MainTex, 0.5 - m * 2.5) * colorC + TEX2D(_MainTex, 0.5 + m * 0.3) * colorD;
FRAG = vec4(sum.rgb, 0.0);'''}])


# What lies above a threshold x, scaled by y: the older bloom stretches it to the full range, y = 1 / (1 - x), which
# is +infinity at a threshold of 1. A channel at or below the threshold is 0 without the product (0 times infinity
# is NaN), and the rest is held to the largest half float, so that no later pass meets an infinity either.
SCALED_ABOVE = """vec3 scaledAbove(vec3 c, float x, float y)
{
    vec3 over = max(c - x, 0.0);
    return vec3(over.r > 0.0 ? min(over.r * y, 65504.0) : 0.0, over.g > 0.0 ? min(over.g * y, 65504.0) : 0.0,
                over.b > 0.0 ? min(over.b * y, 65504.0) : 0.0);
}
"""
shader('BrightPassFilter.shader', 'Hidden/BrightPassFilterForBloom',
       'The older bloom\'s bright pass: what each channel holds above threshhold.x, times threshhold.y, masked by\n'
       'the image\'s alpha as far as useSrcAlphaAsMask (0 no mask, 1 the alpha); alpha kept.',
       ['threshhold ("Threshold", Vector) = (0.5, 2, 0, 0)', 'useSrcAlphaAsMask ("Alpha mask", Float) = 0.5'],
       [{'uniforms': ['highp vec4 threshhold', 'highp float useSrcAlphaAsMask'], 'prelude': SCALED_ABOVE, 'body': """
vec4 c = TEX2D(_MainTex, uv);
float mask = mix(1.0, c.a, useSrcAlphaAsMask);
FRAG = vec4(scaledAbove(c.rgb * mask, threshhold.x, threshhold.y), c.a);"""}])

shader('VignetteShader.shader', 'Hidden/VignetteShader',
       'The flares\' fade towards the edges: the image times 1 - 2 d^2 vignetteIntensity (d from the centre in\n'
       'texture coordinates), clamped to 0..1.', ['vignetteIntensity ("Intensity", Float) = 0.975'],
       [{'uniforms': ['highp float vignetteIntensity'], 'body': """
vec2 d = uv - 0.5;
FRAG = TEX2D(_MainTex, uv) * clamp(1.0 - dot(d, d) * 2.0 * vignetteIntensity, 0.0, 1.0);"""}])

shader('BlendOneOne.shader', 'Hidden/BlendOneOne',
       'The image times _Intensity added over the target.', ['_Intensity ("Intensity", Float) = 1'],
       [{'state': 'Blend One One', 'uniforms': ['highp float _Intensity'],
         'body': 'FRAG = TEX2D(_MainTex, uv) * _Intensity;'}])

shader('MultiPassHollywoodFlares.shader', 'Hidden/MultipassHollywoodFlares',
       'The older bloom\'s streaks: 2 the cut (the luminance of what lies above _Threshhold.x, times _Threshhold.y,\n'
       'tinted by tintColor), 3 a three-texel horizontal smoothing, 1 the stretch (the brightest of seven taps along\n'
       'offsets times stretchWidth); 0 a copy.',
       ['_Threshhold ("Threshold", Vector) = (0.3, 1.43, 0, 0)', 'tintColor ("Tint", Color) = (1, 1, 1, 1)',
        'offsets ("Offsets", Vector) = (0, 0, 0, 0)', 'stretchWidth ("Stretch", Float) = 3.5'],
       [{'body': COPY},
        {'uniforms': ['highp vec4 offsets', 'highp float stretchWidth'], 'body': """
vec4 brightest = vec4(0.0);
for (int i = -3; i <= 3; ++i)
    brightest = max(brightest, TEX2D(_MainTex, uv + offsets.xy * stretchWidth * float(i)));
FRAG = brightest;"""},
        {'uniforms': ['highp vec4 _Threshhold', 'highp vec4 tintColor'], 'prelude': SCALED_ABOVE, 'body': """
float y = min(dot(scaledAbove(TEX2D(_MainTex, uv).rgb, _Threshhold.x, _Threshhold.y), %s), 65504.0);
FRAG = vec4(y * tintColor.rgb, 1.0);""" % LUMA},
        {'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': """
vec2 d = vec2(_MainTex_TexelSize.x, 0.0);
FRAG = (TEX2D(_MainTex, uv - d) + TEX2D(_MainTex, uv) + TEX2D(_MainTex, uv + d)) / 3.0;"""}])


def write_asset_list():
    # BuiltinAssets.json: every shader beside this file, by its declared name.
    import glob
    import re
    here = os.path.dirname(os.path.abspath(__file__))
    entries = []
    for path in sorted(glob.glob(os.path.join(here, '*.shader'))):
        name = re.search(r'^Shader "([^"]+)"', open(path).read(), re.M).group(1)
        entries.append('    {"class": "Shader", "name": "%s", "fields": {"m_Script": {"fromFile": "%s"}}}'
                       % (name, os.path.basename(path)))
    text = ('{\n  "description": "The camera image effects\' shaders (Packages/ImageEffects), one Tessary source each, '
            'written by MakeEffectShaders.py beside them; added to sharedassets0 by cmake/ComposePackageAssets.cmake, '
            'where scenes name them.",\n  "assets": [\n' + ',\n'.join(entries) + '\n  ]\n}\n')
    with open(os.path.join(here, 'BuiltinAssets.json'), 'w') as f:
        f.write(text)



DEPTH01 = 'float linear01(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }'
shader('SunShaftsComposite.shader', 'Hidden/SunShaftsComposite',
       'The sun shafts: 2 the sky mask from the depth texture (far pixels, their colour weighed by _NoSkyBoxMask\n'
       'off the sky), 3 the same against the skybox-only image _Skybox, within _SunPosition.w of the sun; 1 a radial\n'
       'blur of six taps towards the sun (_SunPosition.xy) spaced by _BlurRadius4; 0 the shafts (_ColorBuffer times\n'
       '_SunColor) screen-blended over the image, 4 added.',
       ['_ColorBuffer ("Shafts", 2D) = "black" {}', '_Skybox ("Sky", 2D) = "black" {}',
        '_SunColor ("Sun", Color) = (1, 1, 1, 1)', '_SunPosition ("Sun position", Vector) = (0.5, 0.5, 0, 0.75)',
        '_BlurRadius4 ("Blur", Vector) = (0.003, 0.003, 0, 0)', '_NoSkyBoxMask ("No sky", Float) = 0.25'],
       [{'uniforms': ['sampler2D _ColorBuffer', 'highp vec4 _SunColor'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec3 shafts = clamp(TEX2D(_ColorBuffer, uv).rgb * _SunColor.rgb, 0.0, 1.0);
FRAG = vec4(1.0 - (1.0 - c.rgb) * (1.0 - shafts), c.a);"""},
        {'uniforms': ['highp vec4 _BlurRadius4', 'highp vec4 _SunPosition'], 'body': """
vec2 step = (_SunPosition.xy - uv) * _BlurRadius4.xy;
vec4 sum = vec4(0.0);
vec2 at = uv;
for (int i = 0; i < 6; ++i) {
    sum += TEX2D(_MainTex, at);
    at += step;
}
FRAG = sum / 6.0;"""},
        {'uniforms': ['sampler2D _CameraDepthTexture', 'highp vec4 _ZBufferParams', 'highp vec4 _SunPosition',
                      'highp float _NoSkyBoxMask'], 'body': """
float depth = 1.0 / (_ZBufferParams.x * TEX2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
vec4 c = TEX2D(_MainTex, uv);
float sky = depth > 0.99 ? 1.0 : _NoSkyBoxMask * 0.0;
float reach = clamp(_SunPosition.w - length(uv - _SunPosition.xy), 0.0, 1.0);
FRAG = vec4(c.rgb * sky * reach, 1.0);"""},
        {'uniforms': ['sampler2D _Skybox', 'highp vec4 _SunPosition', 'highp float _NoSkyBoxMask'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec4 sky = TEX2D(_Skybox, uv);
float same = 1.0 - clamp(length(c.rgb - sky.rgb) * 8.0, 0.0, 1.0);
float reach = clamp(_SunPosition.w - length(uv - _SunPosition.xy), 0.0, 1.0);
FRAG = vec4(c.rgb * mix(_NoSkyBoxMask, 1.0, same) * reach, 1.0);"""},
        {'uniforms': ['sampler2D _ColorBuffer', 'highp vec4 _SunColor'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
FRAG = vec4(c.rgb + TEX2D(_ColorBuffer, uv).rgb * _SunColor.rgb, c.a);"""}])

shader('SimpleClear.shader', 'Hidden/SimpleClear', 'Black: the border the sun shafts draw round their mask.', [],
       [{'body': 'FRAG = vec4(0.0, 0.0, 0.0, 0.0);'}])

TONE_LUM = 'float lum(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }'
tone = ['highp float _ExposureAdjustment']
adaptive = ['sampler2D _SmallTex', 'highp vec4 _HdrParams']
shader('Tonemapper.shader', 'Hidden/Tonemapper',
       'The tone-mapping operators, alpha kept: 0 adaptive Reinhard (the key _HdrParams.x over the adapted\n'
       'luminance in _SmallTex), 1 the pyramid\'s first step (log luminance, and the luminance for the white), 2 the\n'
       'adapted value moved towards the measured one by _AdaptionSpeed, 3 the measured one taken whole, 4 the user\n'
       'curve (_Curve at the luminance times _RangeScale), 5 Hable\'s filmic curve, 6 simple Reinhard x / (1 + x) of\n'
       'the colour times _ExposureAdjustment, 7 the optimized Heji-Dawson curve, 8 photographic 1 - exp(-x), 9 the\n'
       'pyramid step of the automatic white (the average of the log and the greatest luminance), 10 Reinhard with the\n'
       'white the brightest luminance measured.',
       ['_SmallTex ("Adapted", 2D) = "grey" {}', '_Curve ("Curve", 2D) = "white" {}',
        '_ExposureAdjustment ("Exposure", Float) = 1.5', '_HdrParams ("Parameters", Vector) = (0.4, 0.4, 0.4, 4)',
        '_AdaptionSpeed ("Speed", Float) = 1.5', '_RangeScale ("Range", Float) = 0.5'],
       [{'uniforms': adaptive, 'body': """
vec4 c = TEX2D(_MainTex, uv);
float adapted = exp(TEX2D(_SmallTex, vec2(0.5, 0.5)).r);
float l = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722)) * _HdrParams.x / max(adapted, 0.001);
float mapped = l * (1.0 + l / _HdrParams.w) / (1.0 + l);
FRAG = vec4(c.rgb * mapped / max(dot(c.rgb, vec3(0.2126, 0.7152, 0.0722)), 0.0001), c.a);"""},
        {'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': """
vec2 d = _MainTex_TexelSize.xy * 0.5;
float sum = 0.0;
float top = 0.0;
for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(i == 0 || i == 2 ? -d.x : d.x, i < 2 ? -d.y : d.y);
    float l = dot(TEX2D(_MainTex, uv + o).rgb, vec3(0.2126, 0.7152, 0.0722));
    sum += log(l + 0.001);
    top = max(top, l);
}
FRAG = vec4(sum * 0.25, top, 0.0, 1.0);"""},
        {'state': 'Blend SrcAlpha OneMinusSrcAlpha', 'uniforms': ['highp float _AdaptionSpeed'], 'body': """
vec4 c = TEX2D(_MainTex, vec2(0.5, 0.5));
FRAG = vec4(c.rg, 0.0, clamp(0.0125 * _AdaptionSpeed, 0.0, 1.0));"""},
        {'body': 'vec4 c = TEX2D(_MainTex, vec2(0.5, 0.5));\nFRAG = vec4(c.rg, 0.0, 1.0);'},
        {'uniforms': ['sampler2D _Curve', 'highp float _RangeScale'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
float l = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
float mapped = TEX2D(_Curve, vec2(l * _RangeScale, 0.5)).r;
FRAG = vec4(c.rgb * mapped / max(l, 0.0001), c.a);"""},
        {'uniforms': tone, 'body': """
vec4 c = TEX2D(_MainTex, uv);
const float A = 0.15, B = 0.50, C = 0.10, D = 0.20, E = 0.02, F = 0.30, W = 11.2;
vec3 x = c.rgb * _ExposureAdjustment * 2.0;
vec3 curr = ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
float w = ((W * (A * W + C * B) + D * E) / (W * (A * W + B) + D * F)) - E / F;
FRAG = vec4(curr / w, c.a);"""},
        {'uniforms': tone, 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec3 x = c.rgb * _ExposureAdjustment;
FRAG = vec4(x / (1.0 + x), c.a);"""},
        {'uniforms': tone, 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec3 x = max(vec3(0.0), c.rgb * _ExposureAdjustment - 0.004);
FRAG = vec4((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), c.a);"""},
        {'uniforms': tone, 'body': """
vec4 c = TEX2D(_MainTex, uv);
FRAG = vec4(1.0 - exp(-c.rgb * _ExposureAdjustment), c.a);"""},
        {'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': """
vec2 d = _MainTex_TexelSize.xy * 0.5;
vec4 a = TEX2D(_MainTex, uv + vec2(-d.x, -d.y));
vec4 b = TEX2D(_MainTex, uv + vec2(d.x, -d.y));
vec4 e = TEX2D(_MainTex, uv + vec2(-d.x, d.y));
vec4 f = TEX2D(_MainTex, uv + vec2(d.x, d.y));
FRAG = vec4((a.r + b.r + e.r + f.r) * 0.25, max(max(a.g, b.g), max(e.g, f.g)), 0.0, 1.0);"""},
        {'uniforms': adaptive, 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec4 measured = TEX2D(_SmallTex, vec2(0.5, 0.5));
float adapted = exp(measured.r);
float luminance = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
float l = luminance * _HdrParams.x / max(adapted, 0.001);
float whiteL = max(measured.g * _HdrParams.x / max(adapted, 0.001), 0.001);
float mapped = l * (1.0 + l / (whiteL * whiteL)) / (1.0 + l);
FRAG = vec4(c.rgb * mapped / max(luminance, 0.0001), c.a);"""}])

overlay_uniforms = ['sampler2D _Overlay', 'highp float _Intensity', 'highp vec4 _UV_Transform']
OVERLAY_READ = """vec4 c = TEX2D(_MainTex, uv);
vec2 ouv = vec2(dot(uv, _UV_Transform.xy), dot(uv, _UV_Transform.zw));
vec4 o = TEX2D(_Overlay, ouv);
"""
shader('BlendModesOverlay.shader', 'Hidden/BlendModesOverlay',
       'The overlay _Overlay over the image by _Intensity, its coordinates through _UV_Transform: 0 added, 1 screen\n'
       'blended, 2 multiplied, 3 overlaid, 4 alpha blended.',
       ['_Overlay ("Overlay", 2D) = "grey" {}', '_Intensity ("Intensity", Float) = 1',
        '_UV_Transform ("UV transform", Vector) = (1, 0, 0, 1)'],
       [{'uniforms': overlay_uniforms, 'body': OVERLAY_READ + 'FRAG = vec4(c.rgb + o.rgb * _Intensity, c.a);'},
        {'uniforms': overlay_uniforms,
         'body': OVERLAY_READ + 'FRAG = vec4(1.0 - (1.0 - c.rgb) * (1.0 - clamp(o.rgb * _Intensity, 0.0, 1.0)), c.a);'},
        {'uniforms': overlay_uniforms, 'body': OVERLAY_READ + 'FRAG = vec4(c.rgb * mix(vec3(1.0), o.rgb, _Intensity), c.a);'},
        {'uniforms': overlay_uniforms, 'body': OVERLAY_READ + """vec3 low = 2.0 * c.rgb * o.rgb;
vec3 high = 1.0 - 2.0 * (1.0 - c.rgb) * (1.0 - o.rgb);
vec3 mixed = mix(low, high, step(0.5, c.rgb));
FRAG = vec4(mix(c.rgb, mixed, _Intensity), c.a);"""},
        {'uniforms': overlay_uniforms,
         'body': OVERLAY_READ + 'FRAG = vec4(mix(c.rgb, o.rgb, clamp(o.a * _Intensity, 0.0, 1.0)), c.a);'}])


def tilt(samples, iris):
    weight = ('clamp(abs(uv.y * 2.0 - 1.0) * _BlurArea - 0.0, 0.0, 1.0)' if not iris else
              'clamp(length(uv * 2.0 - 1.0) * _BlurArea, 0.0, 1.0)')
    return """
vec4 c = TEX2D(_MainTex, uv);
float amount = %s;
vec2 radius = _MainTex_TexelSize.xy * _BlurSize * amount;
vec4 sum = c;
for (int i = 0; i < %d; ++i) {
    float a = float(i) * 2.39996;
    float r = sqrt(float(i + 1) / %d.0);
    sum += TEX2D(_MainTex, uv + vec2(cos(a), sin(a)) * r * radius);
}
FRAG = vec4((sum / %d.0).rgb, amount);""" % (weight, samples, samples, samples + 1)


tilt_uniforms = ['highp vec4 _MainTex_TexelSize', 'highp float _BlurSize', 'highp float _BlurArea']
shader('TiltShiftHdrLensBlur.shader', 'Hidden/TiltShiftHdrLensBlur',
       'The tilt shift\'s lens blur: a disc of samples of radius _BlurSize texels, growing away from the sharp band\n'
       '(even passes) or circle (odd passes) that _BlurArea sets; passes 0 and 1 take 8 samples, 2 and 3 take 16, 4\n'
       'and 5 take 32; the blur amount goes to alpha. Pass 6 blends the reduced-size blur _Blurred over the image by it.',
       ['_Blurred ("Blurred", 2D) = "black" {}', '_BlurSize ("Blur size", Float) = 5', '_BlurArea ("Area", Float) = 1'],
       [{'uniforms': tilt_uniforms, 'body': tilt(n, iris)} for n in (8, 16, 32) for iris in (False, True)] +
       [{'uniforms': ['sampler2D _Blurred'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec4 b = TEX2D(_Blurred, uv);
FRAG = vec4(mix(c.rgb, b.rgb, b.a), c.a);"""}])




def ssao(samples):
    return """
vec4 enc = TEX2D(_CameraDepthNormalsTexture, uv);
float depth = dot(enc.zw, vec2(1.0, 1.0 / 255.0));
vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
float g = 2.0 / dot(nn, nn);
vec3 normal = vec3(g * nn.xy, g - 1.0);
vec3 rnd = TEX2D(_RandomTexture, uv * _NoiseScale.xy).rgb * 2.0 - 1.0;
float scale = _Params.x / max(depth, _Params.y);
float occlusion = 0.0;
for (int i = 0; i < %d; ++i) {
    float a = float(i) * 2.39996 + rnd.x;
    vec2 dir = vec2(cos(a), sin(a)) * (float(i + 1) / %d.0);
    vec2 at = uv + dir * scale * 0.1;
    vec4 sampleEnc = TEX2D(_CameraDepthNormalsTexture, at);
    float sampleDepth = dot(sampleEnc.zw, vec2(1.0, 1.0 / 255.0));
    float zd = clamp(depth - sampleDepth, 0.0, 1.0);
    vec3 toSample = normalize(vec3(dir, -zd * _FarCorner.z / max(_Params.x, 0.0001)));
    float facing = max(dot(toSample, normal), 0.0);
    occlusion += zd > _Params.y ? facing / (1.0 + zd * zd * _Params.z * 100.0) : 0.0;
}
occlusion = clamp(occlusion / %d.0 * _Params.w, 0.0, 1.0);
FRAG = vec4(1.0 - occlusion);""" % (samples, samples, samples)


ssao_uniforms = ['sampler2D _CameraDepthNormalsTexture', 'sampler2D _RandomTexture', 'highp vec4 _NoiseScale',
                 'highp vec4 _Params', 'highp vec4 _FarCorner']
shader('SSAOShader.shader', 'Hidden/SSAO',
       'The occlusion from the depth-normals texture: 0, 1 and 2 with 8, 12 and 16 samples in a disc of radius\n'
       '_Params.x (shrinking with depth), rotated by _RandomTexture tiled by _NoiseScale; a sample in front of the\n'
       'surface by more than _Params.y, towards its normal, occludes, fading with the depth step by _Params.z, all\n'
       'scaled by _Params.w; 3 a five-tap blur of _SSAO along _TexelOffsetScale; 4 the image times _SSAO.',
       ['_RandomTexture ("Random", 2D) = "grey" {}', '_SSAO ("Occlusion", 2D) = "white" {}'],
       [{'uniforms': ssao_uniforms, 'body': ssao(n)} for n in (8, 12, 16)] +
       [{'uniforms': ['sampler2D _SSAO', 'highp vec4 _TexelOffsetScale'], 'body': """
vec2 o = _TexelOffsetScale.xy;
FRAG = TEX2D(_SSAO, uv) * 0.4 + (TEX2D(_SSAO, uv + o) + TEX2D(_SSAO, uv - o)) * 0.2 +
       (TEX2D(_SSAO, uv + o * 2.0) + TEX2D(_SSAO, uv - o * 2.0)) * 0.1;"""},
        {'uniforms': ['sampler2D _SSAO'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
FRAG = vec4(c.rgb * TEX2D(_SSAO, uv).r, c.a);"""}])

sao_uniforms = ['sampler2D _CameraDepthTexture', 'highp vec4 _ZBufferParams', 'highp vec4 _ProjInfo',
                'highp float _Radius', 'highp float _Radius2', 'highp float _Intensity', 'sampler2D _Rand']
shader('ScreenSpaceAmbientObscurance.shader', 'Hidden/ScreenSpaceAmbientObscurance',
       'The obscurance from the depth texture, positions rebuilt through _ProjInfo: 0 the obscurance (eight taps\n'
       'within _Radius; a neighbour rising in front of the surface darkens it, a flat surface facing the camera\n'
       'does not), 1 a five-tap blur along _Axis spaced by _BlurFilterDistance texels, 2 the image times _AOTex,\n'
       '3 a copy, 4 the upsample.',
       ['_AOTex ("Obscurance", 2D) = "white" {}', '_Rand ("Random", 2D) = "grey" {}'],
       [{'uniforms': sao_uniforms, 'body': """
float z = 1.0 / (_ZBufferParams.z * TEX2D(_CameraDepthTexture, uv).r + _ZBufferParams.w);
vec3 p = vec3((uv * _ProjInfo.xy * -1.0 - _ProjInfo.zw) * z, z);
float ao = 0.0;
for (int i = 0; i < 8; ++i) {
    float a = float(i) * 0.785398;
    vec2 at = uv + vec2(cos(a), sin(a)) * _Radius / max(z, 0.1) * 0.5;
    float sz = 1.0 / (_ZBufferParams.z * TEX2D(_CameraDepthTexture, at).r + _ZBufferParams.w);
    vec3 q = vec3((at * _ProjInfo.xy * -1.0 - _ProjInfo.zw) * sz, sz);
    vec3 v = q - p;
    float vv = dot(v, v);
    float rise = -v.z - 0.01 * z;
    ao += vv < _Radius2 && rise > 0.0 ? rise / sqrt(vv + 0.0001) : 0.0;
}
FRAG = vec4(vec3(clamp(1.0 - ao / 8.0 * _Intensity * 4.0, 0.0, 1.0)), 1.0);"""},
        {'uniforms': ['highp vec4 _MainTex_TexelSize', 'highp vec4 _Axis', 'highp float _BlurFilterDistance'],
         'body': """
vec2 o = _Axis.xy * _MainTex_TexelSize.xy * _BlurFilterDistance;
FRAG = TEX2D(_MainTex, uv) * 0.4 + (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.2 +
       (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;"""},
        {'uniforms': ['sampler2D _AOTex'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
FRAG = vec4(c.rgb * TEX2D(_AOTex, uv).r, c.a);"""},
        {'body': COPY}, {'body': COPY}])


# The second set of effects.
shader('Fisheye.shader', 'Hidden/FisheyeShader',
       'The fisheye: c = 2 uv - 1, the image read at uv - ((1 - c.y^2) intensity.y c.x, (1 - c.x^2) intensity.x c.y),\n'
       'so a zero intensity reads every pixel where it is.',
       ['intensity ("Intensity", Vector) = (0, 0, 0, 0)'],
       [{'uniforms': ['highp vec4 intensity'], 'body': """
vec2 c = (uv - 0.5) * 2.0;
vec2 offset = vec2((1.0 - c.y * c.y) * intensity.y * c.x, (1.0 - c.x * c.x) * intensity.x * c.y);
FRAG = TEX2D(_MainTex, uv - offset);"""}])

EDGE_UNIFORMS = ['highp vec4 _MainTex_TexelSize', 'highp vec4 _Sensitivity', 'highp float _BgFade',
                 'highp float _SampleDistance', 'highp vec4 _BgColor', 'highp float _Exponent', 'highp float _Threshold']
EDGE_OUT = """vec4 c = TEX2D(_MainTex, uv);
vec4 shown = mix(c, _BgColor, _BgFade);
vec4 line = vec4(vec3(_BgFade) * (1.0 - _BgColor.rgb), c.a);
FRAG = mix(line, shown, edge);"""
DN_READ = """float dnDepth(vec2 at) { vec4 e = TEX2D(_CameraDepthNormalsTexture, at); return dot(e.zw, vec2(1.0, 1.0 / 255.0)); }
vec2 dnNormal(vec2 at) { return TEX2D(_CameraDepthNormalsTexture, at).xy; }
"""


def edge_pass(kind):
    # edge: 1 where nothing changes, 0 on an edge.
    if kind == 'triangle_dn' or kind == 'roberts_dn':
        if kind == 'triangle_dn':
            taps = 'vec2 a = uv + d * vec2(-1.0, -1.0); vec2 b = uv + d * vec2(1.0, -1.0); vec2 e = uv + d * vec2(0.0, 1.0);'
            pairs = [('uv', 'a'), ('uv', 'b'), ('uv', 'e')]
        else:
            taps = 'vec2 a = uv + d * vec2(1.0, 1.0); vec2 b = uv + d * vec2(-1.0, -1.0); vec2 e = uv + d * vec2(-1.0, 1.0); vec2 f = uv + d * vec2(1.0, -1.0);'
            pairs = [('a', 'b'), ('e', 'f')]
        body = 'vec2 d = _MainTex_TexelSize.xy * _SampleDistance;\n' + taps + '\nfloat edge = 1.0;\n'
        for x, y in pairs:
            body += ('{ vec2 dn = abs(dnNormal(%s) - dnNormal(%s)) * _Sensitivity.y; float dd = abs(dnDepth(%s) - dnDepth(%s)) * _Sensitivity.x;\n'
                     '  edge *= (dn.x + dn.y) < 0.1 && dd < 0.09 * max(dnDepth(%s), 0.001) ? 1.0 : 0.0; }\n' % (x, y, x, y, x))
        return {'uniforms': EDGE_UNIFORMS + ['sampler2D _CameraDepthNormalsTexture'],
                'body': body + EDGE_OUT, 'prelude': DN_READ}
    if kind == 'sobel' or kind == 'sobel_thin':
        body = """vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
float centre = linear01(TEX2D(_CameraDepthTexture, uv).r);
float l = linear01(TEX2D(_CameraDepthTexture, uv - vec2(d.x, 0.0)).r);
float r = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, 0.0)).r);
float t = linear01(TEX2D(_CameraDepthTexture, uv + vec2(0.0, d.y)).r);
float b = linear01(TEX2D(_CameraDepthTexture, uv - vec2(0.0, d.y)).r);
float lt = linear01(TEX2D(_CameraDepthTexture, uv + vec2(-d.x, d.y)).r);
float rt = linear01(TEX2D(_CameraDepthTexture, uv + d).r);
float lb = linear01(TEX2D(_CameraDepthTexture, uv - d).r);
float rb = linear01(TEX2D(_CameraDepthTexture, uv + vec2(d.x, -d.y)).r);
"""
        if kind == 'sobel':
            body += """float gx = (rt + 2.0 * r + rb) - (lt + 2.0 * l + lb);
float gy = (lt + 2.0 * t + rt) - (lb + 2.0 * b + rb);
"""
        else:
            body += """float gx = max(0.0, (rt + 2.0 * r + rb) - 4.0 * centre) + max(0.0, (lt + 2.0 * l + lb) - 4.0 * centre);
float gy = max(0.0, (lt + 2.0 * t + rt) - 4.0 * centre) + max(0.0, (lb + 2.0 * b + rb) - 4.0 * centre);
"""
        body += """float g = sqrt(gx * gx + gy * gy) * _Sensitivity.x * 10.0 / max(centre, 0.0001);
float edge = 1.0 - clamp(pow(g, _Exponent), 0.0, 1.0);
""" + EDGE_OUT
        return {'uniforms': EDGE_UNIFORMS + ['sampler2D _CameraDepthTexture', 'highp vec4 _ZBufferParams'],
                'body': body, 'prelude': DEPTH01 + '\n'}
    body = """vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
float p = dot(TEX2D(_MainTex, uv).rgb, %s);
float a = dot(TEX2D(_MainTex, uv + d * vec2(-1.0, -1.0)).rgb, %s);
float b = dot(TEX2D(_MainTex, uv + d * vec2(1.0, -1.0)).rgb, %s);
float e = dot(TEX2D(_MainTex, uv + d * vec2(0.0, 1.0)).rgb, %s);
float diff = abs(p - a) + abs(p - b) + abs(p - e);
float edge = diff > _Threshold ? 0.0 : 1.0;
""" % (LUMA, LUMA, LUMA, LUMA)
    return {'uniforms': EDGE_UNIFORMS, 'body': body + EDGE_OUT}

shader('EdgeDetectNormals.shader', 'Hidden/EdgeDetect',
       'The outlines, one pass per mode: 0 a triangle of depth-normals taps, 1 the Roberts cross of them (a normal\n'
       'step beyond 0.1 or a depth step beyond 9 % of the depth, each scaled by _Sensitivity, is an edge), 2 a Sobel\n'
       'filter of the linear depth, 3 its thin form (only the far side of a step), both scaled by _Sensitivity.x and\n'
       'raised to _Exponent, 4 a triangle of luminance taps differing by more than _Threshold; taps _SampleDistance\n'
       'texels apart. The image fades to _BgColor by _BgFade; an edge is black at no fade and the background\'s\n'
       'inverse at a full fade (light lines on a dark ground).',
       ['_BgColor ("Background", Color) = (1, 1, 1, 1)', '_BgFade ("Fade", Float) = 0'],
       [edge_pass(k) for k in ('triangle_dn', 'roberts_dn', 'sobel', 'sobel_thin', 'luminance')])

shader('ContrastComposite.shader', 'Hidden/ContrastComposite',
       'The unsharp mask: where the image differs from its blur _MainTexBlurred by more than threshhold in luminance,\n'
       'the difference times intensity is added; intensity 0 leaves the image.',
       ['_MainTexBlurred ("Blurred", 2D) = "white" {}', 'intensity ("Intensity", Float) = 0.5',
        'threshhold ("Threshold", Float) = 0'],
       [{'uniforms': ['sampler2D _MainTexBlurred', 'highp float intensity', 'highp float threshhold'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec4 blurred = TEX2D(_MainTexBlurred, uv);
vec4 diff = c - blurred;
float step = abs(dot(diff.rgb, %s)) > threshhold ? 1.0 : 0.0;
FRAG = vec4(c.rgb + diff.rgb * intensity * step, c.a);""" % LUMA}])

shader('ConvertDepth.shader', 'Hidden/ConvertDepth',
       'The camera\'s depth as linear 0..1 depth in every colour channel.', [],
       [{'uniforms': ['sampler2D _CameraDepthTexture', 'highp vec4 _ZBufferParams'], 'prelude': DEPTH01 + '\n',
         'body': 'FRAG = vec4(linear01(TEX2D(_CameraDepthTexture, uv).r));'}])

shader('CreaseApply.shader', 'Hidden/CreaseApply',
       'The crease shading: the image darkened where the full-size depth _HrDepthTex lies behind its blurred half-size\n'
       'copy _LrDepthTex, by the step times intensity times 50; intensity 0 leaves the image.',
       ['_HrDepthTex ("Depth", 2D) = "white" {}', '_LrDepthTex ("Blurred depth", 2D) = "white" {}',
        'intensity ("Intensity", Float) = 0.5'],
       [{'uniforms': ['sampler2D _HrDepthTex', 'sampler2D _LrDepthTex', 'highp float intensity'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
float step = TEX2D(_HrDepthTex, uv).r - TEX2D(_LrDepthTex, uv).r;
FRAG = vec4(c.rgb * (1.0 - clamp(step * intensity * 50.0, 0.0, 1.0)), c.a);"""}])

FB_UNIFORMS = ['highp vec4 _MainTex_TexelSize', 'highp vec4 _Parameter']
shader('FastBloom.shader', 'Hidden/FastBloom',
       'The cheap bloom: 0 the blurred bright parts _Bloom times _Parameter.w added to the image; 1 the downsample (four\n'
       'bilinear taps) less _Parameter.z, never below 0; 2 and 3 a seven-tap Gaussian along y and along x, taps\n'
       '_Parameter.x texels apart; 4 and 5 the same kernel in five taps.',
       ['_Bloom ("Bloom", 2D) = "black" {}', '_Parameter ("Parameters", Vector) = (1, 0, 0.25, 0.75)'],
       [{'uniforms': ['sampler2D _Bloom', 'highp vec4 _Parameter'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
FRAG = vec4(c.rgb + TEX2D(_Bloom, uv).rgb * _Parameter.w, c.a);"""},
        {'uniforms': FB_UNIFORMS, 'body': """
vec2 d = _MainTex_TexelSize.xy;
vec4 c = (TEX2D(_MainTex, uv + vec2(-d.x, -d.y)) + TEX2D(_MainTex, uv + vec2(d.x, -d.y)) +
          TEX2D(_MainTex, uv + vec2(-d.x, d.y)) + TEX2D(_MainTex, uv + vec2(d.x, d.y))) * 0.25;
FRAG = max(c - _Parameter.z, vec4(0.0));"""},
        {'uniforms': FB_UNIFORMS, 'body': gauss('vec2(0.0, 1.0)')},
        {'uniforms': FB_UNIFORMS, 'body': gauss('vec2(1.0, 0.0)')},
        {'uniforms': FB_UNIFORMS, 'body': sgx('vec2(0.0, 1.0)')},
        {'uniforms': FB_UNIFORMS, 'body': sgx('vec2(1.0, 0.0)')}])

FOG_VS = {'out': ['vec2 uv', 'vec4 ray'], 'uniforms': ['highp mat4 _FrustumCornersWS'],
          'position': 'vec4(_glesVertex.xy, 0.1, 1.0)', 'body': """
uv = _glesMultiTexCoord0.xy;
int row = int(_glesVertex.z + 0.5);
vec4 r0 = vec4(_FrustumCornersWS[0][0], _FrustumCornersWS[1][0], _FrustumCornersWS[2][0], 0.0);
vec4 r1 = vec4(_FrustumCornersWS[0][1], _FrustumCornersWS[1][1], _FrustumCornersWS[2][1], 0.0);
vec4 r2 = vec4(_FrustumCornersWS[0][2], _FrustumCornersWS[1][2], _FrustumCornersWS[2][2], 0.0);
vec4 r3 = vec4(_FrustumCornersWS[0][3], _FrustumCornersWS[1][3], _FrustumCornersWS[2][3], 0.0);
ray = row == 0 ? r0 : row == 1 ? r1 : row == 2 ? r2 : r3;"""}
FOG_UNIFORMS = ['sampler2D _CameraDepthTexture', 'highp vec4 _ZBufferParams', 'highp vec4 _CameraWS',
                'highp vec4 _StartDistance', 'highp vec4 _Y', 'highp float _GlobalDensity', 'highp vec4 _FogColor']
FOG_READ = """vec4 c = TEX2D(_MainTex, uv);
float depth = linear01(TEX2D(_CameraDepthTexture, uv).r);
vec3 toPixel = depth * ray.xyz;
vec3 world = _CameraWS.xyz + toPixel;
float distanceFog = max(0.0, length(toPixel) * _StartDistance.x - 1.0) * _StartDistance.y;
float heightFog = max(0.0, (world.y - _Y.x) * _Y.y);
"""
FOG_OUT = '\nFRAG = vec4(mix(c.rgb, _FogColor.rgb, clamp(fog, 0.0, 1.0)), c.a);'
shader('GlobalFog.shader', 'Hidden/GlobalFog',
       'Distance and height fog from the depth texture: a vertex\'s z names the row of _FrustumCornersWS that holds\n'
       'the ray to its far corner, so a pixel lies at _CameraWS plus the ray times its linear depth. Distance fog\n'
       '1 - exp(-_GlobalDensity max(0, d _StartDistance.x - 1) _StartDistance.y) grows from _StartDistance; height\n'
       'fog exp(-((y - _Y.x) _Y.y)^2) thins above the fog height. 0 both, 1 height only, 2 distance only, 3 both with\n'
       'the height taken relative to the camera.',
       ['_FogColor ("Fog", Color) = (0.5, 0.5, 0.5, 1)'],
       [{'vs': FOG_VS, 'uniforms': FOG_UNIFORMS, 'prelude': DEPTH01 + '\n', 'body': FOG_READ + body + FOG_OUT}
        for body in ('float fog = (1.0 - exp(-_GlobalDensity * distanceFog)) * exp(-heightFog * heightFog);',
                     'float fog = exp(-heightFog * heightFog) * step(0.0001, depth) * (1.0 - exp(-_GlobalDensity * 100.0));',
                     'float fog = 1.0 - exp(-_GlobalDensity * distanceFog);',
                     'float rel = max(0.0, toPixel.y * _Y.y);\n'
                     'float fog = (1.0 - exp(-_GlobalDensity * distanceFog)) * exp(-rel * rel);')])

GRAIN_VS = {'out': ['vec2 uv', 'vec2 uvNoise', 'vec2 uvCell'], 'body': """
uv = _glesVertex.xy;
uvNoise = _glesMultiTexCoord0.xy;
uvCell = _glesMultiTexCoord1.xy;"""}
GRAIN_UNIFORMS = ['sampler2D _NoiseTex', 'highp vec4 _NoisePerChannel', 'highp vec4 _NoiseTilingPerChannel',
                  'highp vec4 _MidGrey', 'highp vec4 _NoiseAmount']
GRAIN = """vec4 c = TEX2D(_MainTex, uv);
vec3 n = vec3(TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.x).r, TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.y).g,
              TEX2D(_NoiseTex, uvNoise * _NoiseTilingPerChannel.z).b) - 0.5;
float lum = dot(c.rgb, %s);
float dark = clamp(1.0 - lum * (1.0 / max(_MidGrey.x, 0.0001)), 0.0, 1.0);
float bright = clamp((lum - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);
vec3 grain = n * _NoisePerChannel.rgb * (_NoiseAmount.x + _NoiseAmount.y * dark + _NoiseAmount.z * bright);
""" % LUMA
shader('NoiseAndGrain.shader', 'Hidden/NoiseAndGrain',
       'Filmic grain drawn as a grid of quads: texture coordinate set 0 the cell\'s window of _NoiseTex (times the\n'
       'channel\'s tiling), set 1 the cell\'s own 0..1, the position the screen coordinate. The grain, the noise less\n'
       '0.5 per channel times _NoisePerChannel, is weighed by _NoiseAmount: x everywhere, y on dark tones below\n'
       '_MidGrey.x, z on bright ones above it. 0 adds it to the image; 2 writes it, offset by 0.5, into the softened\n'
       'texture; 1 adds that texture (_NoiseTex, a full-screen blit) less 0.5 to the image.',
       ['_NoiseTex ("Noise", 2D) = "grey" {}'],
       [{'taps': 2, 'vs': GRAIN_VS, 'uniforms': GRAIN_UNIFORMS,
         'body': GRAIN + 'FRAG = vec4(c.rgb + grain, c.a);'},
        {'uniforms': ['sampler2D _NoiseTex'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
FRAG = vec4(c.rgb + TEX2D(_NoiseTex, uv).rgb - 0.5, c.a);"""},
        {'taps': 2, 'vs': GRAIN_VS, 'uniforms': GRAIN_UNIFORMS,
         'body': GRAIN + 'FRAG = vec4(grain + 0.5, 1.0);'}])

CURVE_READ = """vec4 c = TEX2D(_MainTex, uv);
vec3 at = clamp(c.rgb, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0;
vec3 curved = vec3(TEX2D(_RgbTex, vec2(at.r, 0.125)).r, TEX2D(_RgbTex, vec2(at.g, 0.375)).g,
                   TEX2D(_RgbTex, vec2(at.b, 0.625)).b);
"""
SATURATE = """float lum = dot(curved, %s);
FRAG = vec4(mix(vec3(lum), curved, _Saturation), c.a);""" % LUMA
shader('ColorCorrectionCurvesSimple.shader', 'Hidden/ColorCorrectionCurvesSimple',
       'Each channel through its row of the baked curves _RgbTex (256 x 4: red, green, blue), read at the texel\n'
       'centres so that the filtering interpolates the baked values, then the saturation _Saturation about the\n'
       'luminance (1 keeps the colour).',
       ['_RgbTex ("Curves", 2D) = "white" {}', '_Saturation ("Saturation", Float) = 1'],
       [{'uniforms': ['sampler2D _RgbTex', 'highp float _Saturation'], 'body': CURVE_READ + SATURATE}])
shader('ColorCorrectionCurves.shader', 'Hidden/ColorCorrectionCurves',
       'The curves by depth: the near curves _RgbTex and the far ones _RgbDepthTex, blended by the depth curve\n'
       '_ZCurve (256 x 1) at the pixel\'s linear depth; then the saturation.',
       ['_RgbTex ("Curves", 2D) = "white" {}', '_RgbDepthTex ("Far curves", 2D) = "white" {}',
        '_ZCurve ("Depth curve", 2D) = "white" {}', '_Saturation ("Saturation", Float) = 1'],
       [{'uniforms': ['sampler2D _RgbTex', 'sampler2D _RgbDepthTex', 'sampler2D _ZCurve', 'sampler2D _CameraDepthTexture',
                      'highp vec4 _ZBufferParams', 'highp float _Saturation'],
         'prelude': DEPTH01 + '\n', 'body': CURVE_READ + """vec3 far = vec3(TEX2D(_RgbDepthTex, vec2(at.r, 0.125)).r,
                TEX2D(_RgbDepthTex, vec2(at.g, 0.375)).g, TEX2D(_RgbDepthTex, vec2(at.b, 0.625)).b);
float z = linear01(TEX2D(_CameraDepthTexture, uv).r) * (255.0 / 256.0) + 0.5 / 256.0;
curved = mix(curved, far, TEX2D(_ZCurve, vec2(z, 0.5)).r);
""" + SATURATE}])
shader('ColorCorrectionSelective.shader', 'Hidden/ColorCorrectionSelective',
       'The selective colour: a pixel within 0.5 of selColor (distance of the colours) moves towards targetColor,\n'
       'fully at the colour itself, not at all at the distance.',
       ['selColor ("Colour", Color) = (1, 1, 1, 1)', 'targetColor ("Target", Color) = (1, 1, 1, 1)'],
       [{'uniforms': ['highp vec4 selColor', 'highp vec4 targetColor'], 'body': """
vec4 c = TEX2D(_MainTex, uv);
float near = clamp(1.0 - distance(c.rgb, selColor.rgb) * 2.0, 0.0, 1.0);
FRAG = vec4(mix(c.rgb, targetColor.rgb, near), c.a);"""}])

LUT_UNIFORMS = ['sampler3D _ClutTex', 'highp float _Scale', 'highp float _Offset']
shader('ColorCorrection3DLut.shader', 'Hidden/ColorCorrection3DLut',
       'The colour through the 3D table _ClutTex, red along x, green y, blue z, each channel addressing\n'
       'c _Scale + _Offset (texel centre to texel centre): 0 in gamma space, 1 in linear space (the colour taken to\n'
       'gamma for the lookup and the result back).',
       [],
       [{'uniforms': LUT_UNIFORMS, 'body': """
vec4 c = TEX2D(_MainTex, uv);
FRAG = vec4(TEX3D(_ClutTex, clamp(c.rgb, 0.0, 1.0) * _Scale + _Offset).rgb, c.a);"""},
        {'uniforms': LUT_UNIFORMS, 'body': """
vec4 c = TEX2D(_MainTex, uv);
vec3 g = pow(clamp(c.rgb, 0.0, 1.0), vec3(1.0 / 2.2));
FRAG = vec4(pow(TEX3D(_ClutTex, g * _Scale + _Offset).rgb, vec3(2.2)), c.a);"""}])

AA_LUMA = 'float lumaOf(vec3 c) { return dot(c, %s); }\n' % LUMA


def fxaa(span, reduce_mul, early):
    # The directional filter: the edge's direction from the diagonal neighbours' luminance, two and four taps
    # along it, the wider set kept while its luminance stays within the neighbourhood's. Where the
    # neighbourhood is flat the direction is zero and every tap reads the pixel itself.
    body = """vec2 t = _MainTex_TexelSize.xy;
vec4 m = TEX2D(_MainTex, uv);
float lNW = lumaOf(TEX2D(_MainTex, uv + vec2(-t.x, t.y)).rgb);
float lNE = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, t.y)).rgb);
float lSW = lumaOf(TEX2D(_MainTex, uv + vec2(-t.x, -t.y)).rgb);
float lSE = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, -t.y)).rgb);
float lM = lumaOf(m.rgb);
float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
"""
    if early:
        body += """if (lMax - lMin < max(_EdgeThresholdMin, lMax * _EdgeThreshold)) {
    FRAG = m;
    return;
}
"""
    body += """vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
float dirReduce = max((lNW + lNE + lSW + lSE) * 0.25 * %s, 1.0 / 128.0);
float rcpDirMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + dirReduce);
dir = clamp(dir * rcpDirMin%s, vec2(-%s), vec2(%s)) * t;
vec4 a = 0.5 * (TEX2D(_MainTex, uv + dir * (1.0 / 3.0 - 0.5)) + TEX2D(_MainTex, uv + dir * (2.0 / 3.0 - 0.5)));
vec4 b = a * 0.5 + 0.25 * (TEX2D(_MainTex, uv - dir * 0.5) + TEX2D(_MainTex, uv + dir * 0.5));
float lB = lumaOf(b.rgb);
FRAG = (lB < lMin || lB > lMax) ? a : b;""" % (reduce_mul, ' / max(_EdgeSharpness, 0.0001) * 4.0' if early else '',
                                               span, span)
    return body


AA_TEXEL = ['highp vec4 _MainTex_TexelSize']
shader('FXAA2.shader', 'Hidden/FXAA II',
       'The directional edge filter: the edge\'s direction from the diagonal neighbours\' luminance, two taps along\n'
       'it and four, the four kept while their luminance stays within the neighbourhood\'s; a span of up to 8\n'
       'texels. A flat neighbourhood reads the pixel itself.', [],
       [{'uniforms': AA_TEXEL, 'prelude': AA_LUMA, 'body': fxaa('8.0', '1.0 / 8.0', False)}])
shader('FXAA3Console.shader', 'Hidden/FXAA III (Console)',
       'The directional edge filter with an early exit: a neighbourhood whose luminance spans less than\n'
       'max(_EdgeThresholdMin, its brightest times _EdgeThreshold) is left; elsewhere the span shrinks as\n'
       '_EdgeSharpness grows.',
       ['_EdgeThresholdMin ("Edge threshold min", Float) = 0.05', '_EdgeThreshold ("Edge threshold", Float) = 0.2',
        '_EdgeSharpness ("Edge sharpness", Float) = 4'],
       [{'uniforms': AA_TEXEL + ['highp float _EdgeThresholdMin', 'highp float _EdgeThreshold',
                                 'highp float _EdgeSharpness'], 'prelude': AA_LUMA,
         'body': fxaa('8.0', '1.0 / 8.0', True)}])
shader('FXAAPresetA.shader', 'Hidden/FXAA Preset 2',
       'The directional edge filter, the first preset: a span of up to 4 texels.', [],
       [{'uniforms': AA_TEXEL, 'prelude': AA_LUMA, 'body': fxaa('4.0', '1.0 / 4.0', False)}])
shader('FXAAPresetB.shader', 'Hidden/FXAA Preset 3',
       'The directional edge filter, the second preset: a span of up to 6 texels.', [],
       [{'uniforms': AA_TEXEL, 'prelude': AA_LUMA, 'body': fxaa('6.0', '1.0 / 6.0', False)}])

NFAA_NORMAL = """vec2 t = _MainTex_TexelSize.xy * _OffsetScale;
float top = lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb);
float bottom = lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb);
float right = lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb);
float left = lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb);
vec2 n = vec2(top - bottom, -(right - left)) * _BlurRadius;
float len = length(n);
n = len > 2.0 ? n * (2.0 / len) : n;
"""
NFAA_UNIFORMS = AA_TEXEL + ['highp float _OffsetScale', 'highp float _BlurRadius']
shader('NFAA.shader', 'Hidden/NFAA',
       'The normal filter: 0 the luminance gradient taken _OffsetScale texels out, turned along the edge and scaled\n'
       'by _BlurRadius (at most 2 texels long), and the image read at four points along it averaged with the pixel;\n'
       '1 the generated normal shown as a colour (0.5 grey where there is no edge).',
       ['_OffsetScale ("Offset", Float) = 0.2', '_BlurRadius ("Radius", Float) = 18'],
       [{'uniforms': NFAA_UNIFORMS, 'prelude': AA_LUMA, 'body': NFAA_NORMAL + """vec2 d = n * _MainTex_TexelSize.xy;
vec4 m = TEX2D(_MainTex, uv);
vec4 sum = m + TEX2D(_MainTex, uv + d * 0.5) + TEX2D(_MainTex, uv - d * 0.5) + TEX2D(_MainTex, uv + d) +
           TEX2D(_MainTex, uv - d);
FRAG = vec4((sum / 5.0).rgb, m.a);"""},
        {'uniforms': NFAA_UNIFORMS, 'prelude': AA_LUMA,
         'body': NFAA_NORMAL + 'FRAG = vec4(n * 0.25 + 0.5, 1.0, 1.0);'}])

shader('SSAA.shader', 'Hidden/SSAA',
       'The supersampling filter: where the pixel differs from its neighbours, the pixel and four taps half a texel\n'
       'out on the diagonals averaged (the bilinear taps read the neighbours); a flat area reads the same colour\n'
       'everywhere.', [],
       [{'uniforms': AA_TEXEL, 'body': """vec2 t = _MainTex_TexelSize.xy * 0.5;
vec4 m = TEX2D(_MainTex, uv);
vec4 sum = m * 2.0 + TEX2D(_MainTex, uv + vec2(-t.x, -t.y)) + TEX2D(_MainTex, uv + vec2(t.x, -t.y)) +
           TEX2D(_MainTex, uv + vec2(-t.x, t.y)) + TEX2D(_MainTex, uv + vec2(t.x, t.y));
FRAG = vec4((sum / 6.0).rgb, m.a);"""}])

DLAA_BLEND = """vec2 t = _MainTex_TexelSize.xy;
vec4 m = TEX2D(_MainTex, uv);
vec4 h = (TEX2D(_MainTex, uv - vec2(t.x, 0.0)) + TEX2D(_MainTex, uv + vec2(t.x, 0.0))) * 0.5;
vec4 v = (TEX2D(_MainTex, uv - vec2(0.0, t.y)) + TEX2D(_MainTex, uv + vec2(0.0, t.y))) * 0.5;
float edge = m.a * %s;
FRAG = vec4(mix(m.rgb, (h.rgb + v.rgb + m.rgb * 2.0) * 0.25, edge), 1.0);"""
shader('DLAA.shader', 'Hidden/DLAA',
       'The directionally localised filter: 0 the image with its edge amount in alpha (the luminance step to the\n'
       'four neighbours, scaled and clamped); 1 the marked pixels blended towards their neighbours by it; 2 the sharp\n'
       'form, half as far. Unmarked pixels are copied.', [],
       [{'uniforms': AA_TEXEL, 'prelude': AA_LUMA, 'body': """vec2 t = _MainTex_TexelSize.xy;
vec4 m = TEX2D(_MainTex, uv);
float l = lumaOf(m.rgb);
float step4 = abs(lumaOf(TEX2D(_MainTex, uv - vec2(t.x, 0.0)).rgb) - l) +
              abs(lumaOf(TEX2D(_MainTex, uv + vec2(t.x, 0.0)).rgb) - l) +
              abs(lumaOf(TEX2D(_MainTex, uv - vec2(0.0, t.y)).rgb) - l) +
              abs(lumaOf(TEX2D(_MainTex, uv + vec2(0.0, t.y)).rgb) - l);
FRAG = vec4(m.rgb, clamp(step4 * 4.0, 0.0, 1.0));"""},
        {'uniforms': AA_TEXEL, 'body': DLAA_BLEND % '1.0'},
        {'uniforms': AA_TEXEL, 'body': DLAA_BLEND % '0.5'}])

DOF_PRELUDE = DEPTH01 + """
float cocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return clamp(_CurveParams.z * abs(d - _CurveParams.w) / (d + 0.00001) - _CurveParams.y, 0.0, 1.0);
}
float fgCocOf(vec2 at) {
    float d = linear01(TEX2D(_CameraDepthTexture, at).r);
    return d < _CurveParams.w ? cocOf(at) : 0.0;
}
"""
DOF_U = ['highp vec4 _MainTex_TexelSize', 'sampler2D _CameraDepthTexture', 'highp vec4 _ZBufferParams',
         'highp vec4 _CurveParams', 'highp vec4 _Offsets']


def dof_disc(samples):
    return """vec4 c = TEX2D(_MainTex, uv);
vec2 radius = _MainTex_TexelSize.xy * _Offsets.y * c.a * 4.0;
vec4 sum = vec4(c.rgb, 1.0);
for (int i = 0; i < %d; ++i) {
    float a = float(i) * 2.39996;
    vec2 at = uv + vec2(cos(a), sin(a)) * sqrt(float(i + 1) / %d.0) * radius;
    vec4 t = TEX2D(_MainTex, at);
    sum += vec4(t.rgb, 1.0) * t.a;
}
FRAG = vec4(sum.rgb / sum.a, c.a);""" % (samples, samples)


def dof_upsample(taps, overlap=False):
    if taps == 1:
        low = 'vec3 low = TEX2D(_LowRez, uv).rgb;'
    else:
        low = ('vec2 o = _MainTex_TexelSize.xy * _Offsets.xy * 0.5;\n'
               'vec3 low = (TEX2D(_LowRez, uv + o).rgb + TEX2D(_LowRez, uv - o).rgb +\n'
               '            TEX2D(_LowRez, uv + vec2(o.x, -o.y)).rgb + TEX2D(_LowRez, uv - vec2(o.x, -o.y)).rgb) * 0.25;')
    return """vec4 c = TEX2D(_MainTex, uv);
%s
float blend = clamp(%s * 2.0, 0.0, 1.0);
FRAG = vec4(mix(c.rgb, low, blend), c.a);""" % (low, 'max(c.a, TEX2D(_FgOverlap, uv).a)' if overlap else 'c.a')


DOF_BLUR7 = """vec2 o = _MainTex_TexelSize.xy * _Offsets.xy;
vec4 sum = TEX2D(_MainTex, uv) * 0.4;
sum += (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o)) * 0.15;
sum += (TEX2D(_MainTex, uv + o * 2.0) + TEX2D(_MainTex, uv - o * 2.0)) * 0.1;
sum += (TEX2D(_MainTex, uv + o * 3.0) + TEX2D(_MainTex, uv - o * 3.0)) * 0.05;
"""
DOF_UP_U = DOF_U + ['sampler2D _LowRez', 'sampler2D _FgOverlap']
dof_passes = {
    0: {'body': 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(c.rgb, cocOf(uv));'},
    2: {'body': DOF_BLUR7 + 'FRAG = vec4(sum.rgb, max(sum.a, TEX2D(_MainTex, uv).a));'},
    3: {'extra': ['sampler2D _FgOverlap'],
        'body': 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(c.rgb, max(c.a, TEX2D(_FgOverlap, uv).a));'},
    4: {'body': 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(c.rgb, fgCocOf(uv));'},
    5: {'body': DOF_BLUR7 + 'FRAG = sum;'},
    6: {'body': 'FRAG = TEX2D(_MainTex, uv);'},
    9: {'extra': ['sampler2D _LowRez', 'sampler2D _FgOverlap'], 'body': dof_upsample(1, True)},
    11: {'body': dof_disc(8)},
    12: {'extra': ['sampler2D _LowRez'], 'body': dof_upsample(1)},
    13: {'extra': ['sampler2D _FgOverlap'],
         'body': 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(c.rgb, max(c.a, TEX2D(_FgOverlap, uv).a));'},
    16: {'body': 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(mix(c.rgb * 0.25, vec3(1.0, 0.5, 0.0), c.a), 1.0);'},
    17: {'body': dof_disc(24)},
    18: {'extra': ['sampler2D _LowRez'], 'body': dof_upsample(4)},
    19: {'body': DOF_BLUR7 + 'FRAG = sum;'},
    21: {'body': DOF_BLUR7 + 'FRAG = sum;'},
}
shader('DepthOfFieldScatter.shader', 'Hidden/Dof/DepthOfFieldHdr',
       'The scatter depth of field\'s passes. The circle of confusion from the depth texture:\n'
       'clamp(_CurveParams.z |d - _CurveParams.w| / d - _CurveParams.y, 0, 1) at linear depth d, 0 at the focal\n'
       'distance _CurveParams.w; the foreground\'s only in front of it. 0 it into alpha; 4 the foreground\'s; 2 a\n'
       'seven-tap blur along _Offsets keeping the larger alpha (the dilation), 13 and 3 the dilated foreground\n'
       'merged into alpha; 5, 19 and 21 seven-tap blurs along _Offsets; 6, 15 and 20 copies (the downsample and\n'
       'the layouts); 11 and 17 the disc blur, 8 and 24 samples within _Offsets.y times the circle texels, each\n'
       'weighted by its own circle; 12 the blurred _LowRez blended over the image by twice the circle, 9 by the\n'
       'larger of it and the foreground\'s _FgOverlap, 18 as 12 from four taps; 16 the circle shown in orange over the darkened\n'
       'image. An in-focus pixel (circle 0) keeps its colour in every combining pass. The others copy.',
       ['_LowRez ("Low", 2D) = "black" {}', '_FgOverlap ("Foreground", 2D) = "black" {}'],
       [{'uniforms': DOF_U + dof_passes[i].get('extra', []), 'prelude': DOF_PRELUDE,
         'body': dof_passes[i]['body']} if i in dof_passes else {'body': COPY} for i in range(22)])

MB_U = ['highp vec4 _MainTex_TexelSize', 'sampler2D _VelTex', 'sampler2D _NeighbourMaxTex', 'highp float _MaxVelocity',
        'highp float _MinVelocity', 'highp float _SoftZDistance']
MB_GATHER = """vec4 c = TEX2D(_MainTex, uv);
vec2 v = %s;
float len = length(v * _MainTex_TexelSize.zw);
if (len < _MinVelocity) {
    FRAG = c;
    return;
}
vec4 sum = c;
float weight = 1.0;
for (int i = 0; i < %d; ++i) {
    float t = (float(i) + 0.5) / %d.0 - 0.5;
    vec2 at = uv + %s;
    vec2 sv = TEX2D(_VelTex, at).rg;
    float w = clamp(length(sv * _MainTex_TexelSize.zw) / max(len, 0.0001) + _SoftZDistance * 100.0, 0.0, 1.0);
    sum += TEX2D(_MainTex, at) * w;
    weight += w;
}
FRAG = vec4((sum / weight).rgb, c.a);"""
shader('CameraMotionBlur.shader', 'Hidden/CameraMotionBlur',
       'The motion blur\'s passes; velocities in texture coordinates per frame. 0 the velocity: the pixel\'s world\n'
       'position rebuilt from the depth through _InvViewProj, taken to the last frame by _PrevViewProj, the\n'
       'difference times _VelocityScale, at most _MaxVelocity texels long; 1 its display (|velocity| in texels times\n'
       '_DisplayVelocityScale over 8, red and green); 2 the tile maximum (the longest velocity of a\n'
       '_MaxRadiusOrKInPaper-texel tile); 3 the neighbour maximum (the longest of the 3 x 3 tiles); 4 the\n'
       'reconstruction: twelve taps along the neighbourhood\'s velocity, each weighted by how far it moves itself\n'
       '(softened by _SoftZDistance); 7 the same in a disc pattern; 5 eight taps along the pixel\'s own velocity;\n'
       '6 the camera\'s own motion, eight taps along _BlurDirectionPacked (texels). A velocity below _MinVelocity\n'
       'texels leaves the pixel.',
       ['_VelTex ("Velocity", 2D) = "black" {}', '_NeighbourMaxTex ("Neighbours", 2D) = "black" {}',
        '_NoiseTex ("Noise", 2D) = "grey" {}'],
       [{'uniforms': ['highp vec4 _MainTex_TexelSize', 'sampler2D _CameraDepthTexture', 'highp mat4 _InvViewProj',
                      'highp mat4 _PrevViewProj', 'highp float _VelocityScale', 'highp float _MaxVelocity'],
         'body': """float d = TEX2D(_CameraDepthTexture, uv).r;
vec4 ndc = vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
vec4 world = _InvViewProj * ndc;
world /= world.w;
vec4 prev = _PrevViewProj * world;
vec2 prevUv = prev.xy / prev.w * 0.5 + 0.5;
vec2 v = (uv - prevUv) * _VelocityScale;
vec2 px = v * _MainTex_TexelSize.zw;
float len = length(px);
v = len > _MaxVelocity ? v * (_MaxVelocity / len) : v;
FRAG = vec4(v, 0.0, 1.0);"""},
        {'uniforms': ['highp vec4 _MainTex_TexelSize', 'highp float _DisplayVelocityScale'],
         'body': 'vec2 v = TEX2D(_MainTex, uv).rg * _MainTex_TexelSize.zw;\n'
                 'FRAG = vec4(clamp(abs(v) * _DisplayVelocityScale / 8.0, 0.0, 1.0), 0.0, 1.0);'},
        {'uniforms': ['highp vec4 _MainTex_TexelSize', 'highp float _MaxRadiusOrKInPaper'], 'body': """vec2 best = vec2(0.0);
vec2 origin = uv;
for (int j = 0; j < 10; ++j) {
    if (float(j) >= _MaxRadiusOrKInPaper)
        break;
    for (int i = 0; i < 10; ++i) {
        if (float(i) >= _MaxRadiusOrKInPaper)
            break;
        vec2 at = origin + (vec2(float(i), float(j)) - 0.5 * (_MaxRadiusOrKInPaper - 1.0)) * _MainTex_TexelSize.xy;
        vec2 v = TEX2D(_MainTex, at).rg;
        best = dot(v, v) > dot(best, best) ? v : best;
    }
}
FRAG = vec4(best, 0.0, 1.0);"""},
        {'uniforms': ['highp vec4 _MainTex_TexelSize'], 'body': """vec2 best = vec2(0.0);
for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
        vec2 v = TEX2D(_MainTex, uv + vec2(float(i), float(j)) * _MainTex_TexelSize.xy).rg;
        best = dot(v, v) > dot(best, best) ? v : best;
    }
FRAG = vec4(best, 0.0, 1.0);"""},
        {'uniforms': MB_U, 'body': MB_GATHER % ('TEX2D(_NeighbourMaxTex, uv).rg', 12, 12, 'v * t')},
        {'uniforms': MB_U, 'body': MB_GATHER % ('TEX2D(_VelTex, uv).rg', 8, 8, 'v * t')},
        {'uniforms': ['highp vec4 _MainTex_TexelSize', 'highp vec4 _BlurDirectionPacked', 'highp float _MinVelocity'],
         'body': """vec4 c = TEX2D(_MainTex, uv);
vec2 dir = vec2(_BlurDirectionPacked.y + _BlurDirectionPacked.z, _BlurDirectionPacked.x) * 0.01;
dir += (uv - 0.5) * _BlurDirectionPacked.w * 0.0001;
if (length(dir) < _MinVelocity * 0.01) {
    FRAG = c;
    return;
}
vec4 sum = vec4(0.0);
for (int i = 0; i < 8; ++i)
    sum += TEX2D(_MainTex, uv + dir * _MainTex_TexelSize.xy * ((float(i) + 0.5) / 8.0 - 0.5));
FRAG = vec4((sum / 8.0).rgb, c.a);"""},
        {'uniforms': MB_U, 'body': MB_GATHER % ('TEX2D(_NeighbourMaxTex, uv).rg', 12, 12,
                                                'v * t + vec2(-v.y, v.x) * 0.25 * sin(float(i) * 2.39996)')}])
DOF34_PRELUDE = DEPTH01 + """
// The depth as a fraction of the clip range from the near plane, the focal distance's measure.
float clip01(float d) {
    return (linear01(d) * _ProjectionParams.z - _ProjectionParams.y) / (_ProjectionParams.z - _ProjectionParams.y);
}
float backCoc(float d) {
    return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
float frontCoc(float d) {
    return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
"""
DOF34_U = ['sampler2D _CameraDepthTexture', 'highp vec4 _ZBufferParams', 'highp vec4 _ProjectionParams', 'highp vec4 _CurveParams',
           'highp vec4 _InvRenderTargetSize', 'highp float _ForegroundBlurExtrude', 'highp vec4 _Threshhold']
DOF34_SHOW = 'vec4 c = TEX2D(_MainTex, uv);\nFRAG = vec4(mix(c.rgb * 0.25, %s, c.a), 1.0);'
dof34_passes = {
    0: {'extra': ['sampler2D _TapLowBackground'], 'body': """vec4 c = TEX2D(_MainTex, uv);
vec4 low = TEX2D(_TapLowBackground, uv);
FRAG = vec4(mix(c.rgb, low.rgb, c.a), c.a);"""},
    1: {'body': DOF34_SHOW % 'vec3(0.0, 0.5, 1.0)'},
    2: {'body': DOF34_SHOW % 'vec3(1.0, 0.5, 0.0)'},
    3: {'body': 'vec4 c = TEX2D(_MainTex, uv);\n'
                'FRAG = vec4(c.rgb, backCoc(clip01(TEX2D(_CameraDepthTexture, uv).r)));'},
    4: {'extra': ['sampler2D _TapLowForeground'], 'body': """vec4 c = TEX2D(_MainTex, uv);
vec4 fg = TEX2D(_TapLowForeground, uv);
float blend = clamp(max(c.a, fg.a * _ForegroundBlurExtrude), 0.0, 1.0);
FRAG = vec4(mix(c.rgb, fg.rgb, blend), c.a);"""},
    5: {'body': 'vec4 c = TEX2D(_MainTex, uv);\n'
                'FRAG = vec4(c.rgb, frontCoc(clip01(TEX2D(_CameraDepthTexture, uv).r)));'},
    6: {'body': """vec2 o = _InvRenderTargetSize.xy * 0.25;
FRAG = (TEX2D(_MainTex, uv + o) + TEX2D(_MainTex, uv - o) + TEX2D(_MainTex, uv + vec2(o.x, -o.y)) +
        TEX2D(_MainTex, uv - vec2(o.x, -o.y))) * 0.25;"""},
    8: {'state': 'Blend One One', 'body': 'FRAG = vec4(TEX2D(_MainTex, uv).rgb, 0.0);'},
    11: {'body': """vec4 c = TEX2D(_MainTex, uv);
vec2 o = _InvRenderTargetSize.xy * 3.0;
vec3 around = (TEX2D(_MainTex, uv + o).rgb + TEX2D(_MainTex, uv - o).rgb +
               TEX2D(_MainTex, uv + vec2(o.x, -o.y)).rgb + TEX2D(_MainTex, uv - vec2(o.x, -o.y)).rgb) * 0.25;
float l = dot(c.rgb, %s);
float spot = step(_Threshhold.x, l - dot(around, %s)) * step(_Threshhold.y, l);
FRAG = vec4(c.rgb * spot * c.a, spot * c.a);""" % (LUMA, LUMA)},
}
shader('DepthOfField34.shader', 'Hidden/Dof/DepthOfField34',
       'The older depth of field\'s passes. The circles of confusion at depth d, a fraction of the clip range from\n'
       'the near plane as the focal distance is (focal distance\n'
       '_CurveParams.w, half the focus range .z): behind (d - w - z) * .y, in front (w - z - d) * .x, both clamped\n'
       'to 0..1. 3 the one behind into alpha, 5 the one in front; 0 the blurred background _TapLowBackground\n'
       'blended over the image by its alpha, 4 the blurred foreground _TapLowForeground by the larger of the\n'
       'alpha and its own alpha times _ForegroundBlurExtrude; 2 and 1 the two shown in orange and blue over the\n'
       'darkened image; 6 a four-tap downsample; 8 the bokeh added; 11 the bokeh spots: pixels brighter than\n'
       '_Threshhold.y and by .x than their surroundings, weighted by their circle. A pixel of circle 0 keeps its\n'
       'colour in 0 and 4. The others copy.',
       ['_TapLowBackground ("Background", 2D) = "black" {}', '_TapLowForeground ("Foreground", 2D) = "black" {}'],
       [{'uniforms': DOF34_U + dof34_passes[i].get('extra', []), 'prelude': DOF34_PRELUDE,
         'state': dof34_passes[i].get('state'), 'body': dof34_passes[i]['body']} if i in dof34_passes else
        {'body': COPY} for i in range(12)])

DOF34_TAPS = """vec2 o = offsets.xy;
vec4 c = TEX2D(_MainTex, uv);
vec4 sum = c * 0.4;
float weight = 0.4;
for (int i = 1; i <= 3; ++i) {
    float w = 0.2 - float(i) * 0.05;
    vec4 a = TEX2D(_MainTex, uv + o * float(i));
    vec4 b = TEX2D(_MainTex, uv - o * float(i));
%s
}
FRAG = sum / weight;"""
DOF34_WEIGHTED = """    sum += (a * a.a + b * b.a) * w;
    weight += (a.a + b.a) * w;"""
DOF34_PLAIN = """    sum += (a + b) * w;
    weight += 2.0 * w;"""
shader('SeparableWeightedBlurDof34.shader', 'Hidden/Dof/SeparableWeightedBlurDof34',
       'The older depth of field\'s blurs along offsets (texture coordinates): 0 and 4 seven taps, each neighbour\n'
       'weighted by its circle of confusion in alpha, so that sharp pixels do not bleed into the blur; 1 and 2 seven\n'
       'plain taps, which spread the foreground\'s circle too; 3 the medium layer _TapMedium with the low layer\n'
       '_TapLow blended over it by twice the medium layer\'s circle.',
       ['_TapLow ("Low", 2D) = "black" {}', '_TapMedium ("Medium", 2D) = "black" {}',
        '_TapHigh ("High", 2D) = "black" {}'],
       [{'uniforms': ['highp vec4 offsets'], 'body': DOF34_TAPS % DOF34_WEIGHTED},
        {'uniforms': ['highp vec4 offsets'], 'body': DOF34_TAPS % DOF34_PLAIN},
        {'uniforms': ['highp vec4 offsets'], 'body': DOF34_TAPS % DOF34_PLAIN},
        {'uniforms': ['sampler2D _TapLow', 'sampler2D _TapMedium'], 'body': """vec4 medium = TEX2D(_TapMedium, uv);
vec4 low = TEX2D(_TapLow, uv);
FRAG = vec4(mix(medium.rgb, low.rgb, clamp(medium.a * 2.0, 0.0, 1.0)), medium.a);"""},
        {'uniforms': ['highp vec4 offsets'], 'body': DOF34_TAPS % DOF34_WEIGHTED}])

shader('Bokeh34.shader', 'Hidden/Dof/Bokeh34',
       'The older depth of field\'s bokeh: one quad per texel of _Source (the spots), centred on it and _ArScale.xy\n'
       'wide in clip space, textured with the shape _MainTex and the spot\'s colour times _Intensity, added.',
       ['_Source ("Spots", 2D) = "black" {}'],
       [{'state': 'Blend One One', 'taps': 2, 'uniforms': ['sampler2D _Source', 'highp float _Intensity'],
         'vs': {'out': ['vec2 uv', 'vec2 cell'], 'uniforms': ['highp vec4 _ArScale'], 'body': """uv = _glesMultiTexCoord0.xy;
cell = _glesMultiTexCoord1.xy;
gl_Position = vec4(_glesVertex.xy + (uv - 0.5) * _ArScale.xy, 0.0, 1.0);"""},
         'body': """vec4 spot = TEX2D(_Source, cell);
FRAG = vec4(TEX2D(_MainTex, uv).rgb * spot.rgb * _Intensity, 0.0);"""}])
# ---- more shaders above this line ----
write_asset_list()
