#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets that Tools/RunFuzzer.sh runs.

  MakeFuzzSeeds.py shaders OUT [--control]   the shader sources of the shader tests (Runtime/Tessary/*Tests.cpp):
                                             every string literal, adjacent ones joined; a fragment is also
                                             written inside the shader, subshader, pass and program bodies the
                                             tests wrap it in; plus nesting at the parser's bound. --control
                                             puts the build rig's control byte first (0, and a byte that fails
                                             and refuses programs for sources that have them).
  MakeFuzzSeeds.py fonts OUT [--glyphs TEXT] small faces cut from the installed fonts (the printable ASCII
                                             glyphs of each DejaVu face, a few KB each, or only the characters
                                             of TEXT), and a collection of two of them.
"""
import hashlib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SHADER_TESTS = sorted((ROOT / "Runtime" / "Tessary").glob("*Tests.cpp"))
FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/dejavu")

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a",
           "b": "\b", "f": "\f", "v": "\v"}


def string_literals(text):
    """The file's string literals in order, adjacent ones (only space or comments between) joined."""
    literals = []
    i, n = 0, len(text)
    joining = False  # the last token was a literal
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        if c.isspace():
            i += 1
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            start = i + raw.end()
            end = text.find(close, start)
            if end < 0:
                break
            value = text[start:end]
            i = end + len(close)
        elif c == '"':
            value, i = read_quoted(text, i + 1, '"')
        elif c == "'":
            _, i = read_quoted(text, i + 1, "'")
            joining = False
            continue
        else:
            joining = False
            i += 1
            continue
        if joining:
            literals[-1] += value
        else:
            literals.append(value)
        joining = True
    return literals


def read_quoted(text, i, quote):
    out = []
    while i < len(text) and text[i] != quote:
        if text[i] == "\\" and i + 1 < len(text):
            e = text[i + 1]
            if e == "x":
                m = re.match(r"[0-9a-fA-F]+", text[i + 2:])
                out.append(chr(int(m.group(0), 16) & 0xFF) if m else "x")
                i += 2 + (len(m.group(0)) if m else 0)
                continue
            if e in "01234567":
                m = re.match(r"[0-7]{1,3}", text[i + 1:])
                out.append(chr(int(m.group(0), 8) & 0xFF))
                i += 1 + len(m.group(0))
                continue
            out.append(ESCAPES.get(e, e))
            i += 2
            continue
        out.append(text[i])
        i += 1
    return "".join(out), i + 1


WRAPPERS = [
    'Shader "Seed" {{ {0} }}',
    'Shader "Seed" {{ SubShader {{ {0} }} }}',
    'Shader "Seed" {{ SubShader {{ Pass {{ {0} }} }} }}',
    'Shader "Seed" {{ SubShader {{ Pass {{ Program "vp" {{ {0} }} }} }} Fallback Off }}',
    'Shader "Seed" {{ SubShader {{ Pass {{ Program "vp" {{ SubProgram "gles " {{ "ok" {0} }} }} }} }} }}',
]


def shader_seeds():
    seeds = []
    for test in SHADER_TESTS:
        for literal in string_literals(test.read_text(encoding="utf-8", errors="replace")):
            if len(literal) < 4:
                continue
            seeds.append(literal)
            if not literal.lstrip().lower().startswith("shader"):
                seeds.extend(w.format(literal) for w in WRAPPERS)
    # Nesting on both sides of the parser's bound.
    for depth in (40, 1000, 5000):
        seeds.append('Shader "Deep" {' + "Category{" * depth + "Fallback Off" + "}" * depth + "}")
    return seeds


def write(out, name, data):
    digest = hashlib.sha1(data).hexdigest()[:16]
    (out / f"{name}-{digest}").write_bytes(data)


def make_shaders(out, control):
    count = 0
    for source in shader_seeds():
        data = source.encode("utf-8", errors="replace")
        if len(data) > 65535:
            continue
        if not control:
            write(out, "test", data)
            count += 1
            continue
        write(out, "test", b"\0" + data)
        count += 1
        if "Program" in source or "SetTexture" in source:
            # Every other compile fails; then all compile but cannot run, and combiners fail.
            write(out, "test", b"\x15" + data)
            write(out, "test", b"\xc0" + data)
            count += 2
    return count


def make_fonts(out, glyphs):
    import logging

    from fontTools import subset
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.ttCollection import TTCollection

    logging.getLogger("fontTools").setLevel(logging.ERROR)
    faces = []
    for path in sorted(FONT_DIR.glob("DejaVu*.ttf")):
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        font = TTFont(str(path))
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=glyphs)
        subsetter.subset(font)
        target = out / ("font-" + path.stem + ".ttf")
        font.save(str(target))
        faces.append(target)
    # The two smallest, so that the collection stays within the runner's input length.
    smallest = sorted(faces, key=lambda face: face.stat().st_size)[:2]
    if len(smallest) == 2:
        collection = TTCollection()
        collection.fonts = [TTFont(str(face)) for face in smallest]
        collection.save(str(out / "font-collection.ttc"))
    return len(faces)


def main(argv):
    if len(argv) < 3 or argv[1] not in ("shaders", "fonts"):
        sys.stderr.write(__doc__)
        return 2
    out = pathlib.Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    if argv[1] == "shaders":
        count = make_shaders(out, "--control" in argv[3:])
    else:
        rest = argv[3:]
        glyphs = "".join(chr(c) for c in range(0x20, 0x7F))
        if "--glyphs" in rest:
            at = rest.index("--glyphs")
            if at + 1 >= len(rest) or not rest[at + 1]:
                sys.stderr.write(__doc__)
                return 2
            glyphs = rest[at + 1]
        count = make_fonts(out, glyphs)
    print(f"MakeFuzzSeeds.py: {count} {argv[1]} seeds in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
