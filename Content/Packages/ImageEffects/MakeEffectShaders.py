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


def fragment(api, taps, uniforms, body):
    lines = ['#ifdef FRAGMENT', 'precision highp float;']
    for t in range(taps):
        lines.append('IN_F highp vec2 %s;' % ('uv' if t == 0 else 'uv%d' % t))
    lines += ['uniform %s;' % u for u in uniforms]
    text = '\n'.join(lines) + '\n' + API[api][2] + 'void main()\n{\n'
    text += '\n'.join('    ' + l for l in body.strip('\n').split('\n')) + '\n}\n#endif\n"\n'
    return text


def samplers(uniforms):
    return [u.split()[-1] for u in uniforms if u.startswith('sampler2D')]


def passblock(p):
    taps = p.get('taps', 1)
    uniforms = ['sampler2D _MainTex'] + p.get('uniforms', [])
    binds = ['                Bind "vertex" Vertex']
    for t in range(taps):
        binds.append('                Bind "texcoord%s" TexCoord%d' % ('' if t == 0 else str(t), t))
    for i, s in enumerate(samplers(uniforms)):
        binds.append('                SetTexture %d [%s] 2D %d' % (i, s, i))
    out = '    Pass {\n        ZTest Always ZWrite Off Cull Off%s\n        Program "vp" {\n' % (
        ' ' + p['state'] if p.get('state') else '')
    for api in (2, 3):
        out += '            SubProgram "gles " {\n' + '\n'.join(binds) + '\n'
        out += API[api][0] + API[api][1] + vertex(taps) + fragment(api, taps, uniforms, p['body'])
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
