#!/usr/bin/env python3
"""Checks that the documents a newcomer reads first say what the tree holds.

1. Every production file of a library (a folder with its own CMakeLists.txt under Runtime/, Platform/, Packages/,
   Game/ or Classes/, or a tool folder that keeps a README.md) is named in that library's README.md: by its file
   name, its path below the library, the name of its main type (its file name without the extension, as a whole
   word), or a folder of it named with a trailing slash ("Fuzz/"). Tests (*Tests.cpp), TestSupport/ and Fuzz/ are
   not production files.
2. In docs/*.md and every README.md, each path written in backticks (a word with a '/' whose first part is a
   folder or file of the tree or of the document's own folder, or a file name with a source extension) exists,
   relative to the tree's top or the document's folder; a '*' in it must match something. Line suffixes
   (":12", ":12-30") and build outputs ("build/...") are left aside.
3. In the same documents, each code name written in backticks (an identifier with "()" or "::", or a name whose
   letters change case inside it: `RunPlayerLoop`, `m_CastShadows`, `kShaderVecLightmapST`) names something the
   tree's code holds: every identifier in it appears in a tracked source file (the files are read once into one
   set of words).

Prints "FILE:LINE: what" for each failure and exits 1; exits 0 when the documents hold.
Usage: Tools/CheckDocs.py [tree]   (default: the tree this script is in)
"""
import fnmatch
import os
import re
import subprocess
import sys

SOURCE_EXTENSIONS = ('.h', '.cpp', '.c', '.mm')
PATH_EXTENSIONS = SOURCE_EXTENSIONS + ('.py', '.sh', '.cmake', '.json', '.md', '.txt', '.png', '.wav', '.ogg',
                                       '.glsl', '.record', '.base')
CODE_SUFFIXES = SOURCE_EXTENSIONS + ('.py', '.sh', '.cmake', '.json', '.txt', '.in')
LIBRARY_ROOTS = ('Runtime', 'Platform', 'Packages', 'Game', 'Classes')
IDENTIFIER = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')


def tracked_files(tree):
    out = subprocess.check_output(['git', '-C', tree, 'ls-files', '--cached', '--others', '--exclude-standard'],
                                  text=True)
    return [f for f in out.split('\n') if f and os.path.exists(os.path.join(tree, f))]


def code_words(tree, files):
    # The tree's own names count as code names too: a scene folder, a tool, a test program.
    words = {w for f in files for w in IDENTIFIER.findall(f)}
    test_programs = re.compile(r'vexil_add_tests\(\s*([A-Za-z0-9_]+)')
    for f in files:
        if not (f.endswith(CODE_SUFFIXES) or os.path.basename(f) == 'CMakeLists.txt'):
            continue
        # The check and its test name what they look for; they are not the code the documents describe.
        if os.path.basename(f) in ('CheckDocs.py', 'CheckDocsTests.sh'):
            continue
        try:
            with open(os.path.join(tree, f), encoding='utf-8', errors='replace') as handle:
                found = IDENTIFIER.findall(handle.read())
        except OSError:
            continue
        words.update(found)
        if os.path.basename(f) == 'CMakeLists.txt':
            with open(os.path.join(tree, f), encoding='utf-8', errors='replace') as handle:
                words.update(name + 'Tests' for name in test_programs.findall(handle.read()))
        # A script property is its accessors ("get_dataPath" for `dataPath`), a field its member ("m_pageToDisplay").
        words.update(w.split('_', 1)[1] for w in found if '_' in w[1:])
    return words


def is_production(path):
    return (path.endswith(SOURCE_EXTENSIONS) and not path.endswith('Tests.cpp') and
            not re.search(r'(^|/)(TestSupport|Fuzz)/', path))


def named_in(text, library, path):
    rel = os.path.relpath(path, library)
    base = os.path.basename(path)
    stem = os.path.splitext(base)[0]
    if base in text or rel in text:
        return True
    if re.search(r'(?<![A-Za-z0-9_])' + re.escape(stem) + r'(?![A-Za-z0-9_])', text):
        return True
    # A folder named alone ("Fuzz/", "`TestSupport/`") covers its files; one that only begins a path does not.
    parts = rel.split('/')
    return any(re.search(r'(?<![\w/.])' + re.escape('/'.join(parts[:i]) + '/') + r'(?![\w*.<])', text)
               for i in range(1, len(parts)))


def check_named_files(tree, files, failures):
    folders = {os.path.dirname(f) for f in files if os.path.basename(f) == 'CMakeLists.txt'}
    readmes = {os.path.dirname(f) for f in files if os.path.basename(f) == 'README.md'}
    libraries = {d for d in folders if d.split('/')[0] in LIBRARY_ROOTS or (d.startswith('Tools/') and d in readmes)}
    texts = {}
    for f in files:
        if not is_production(f) or f.split('/')[0] not in LIBRARY_ROOTS + ('Tools',):
            continue
        library = os.path.dirname(f)
        while library and library not in folders:
            library = os.path.dirname(library)
        if library not in libraries:
            continue
        if library not in readmes:
            failures.append(f'{library}/CMakeLists.txt:1: the library has no README.md naming its files')
            libraries.discard(library)
            continue
        if library not in texts:
            with open(os.path.join(tree, library, 'README.md'), encoding='utf-8') as handle:
                texts[library] = handle.read()
        if not named_in(texts[library], library, f):
            failures.append(f'{library}/README.md:1: {os.path.relpath(f, library)} is not named')


def backticked(line):
    return re.findall(r'`([^`\n]+)`', line)


def looks_like_path(token, top_entries, folder_entries):
    if ' ' in token or '"' in token or "'" in token or token.startswith(('-', '<', '$', '/', 'http', '*')):
        return False
    if '://' in token or '=' in token or '+' in token or '{' in token or '%' in token:
        return False
    if '/' in token:
        first = token.split('/')[0]
        return first in top_entries or first in folder_entries or first in ('.', '..')
    return token.endswith(PATH_EXTENSIONS) and re.match(r'[A-Za-z_<]', token) is not None


def path_exists(tree, folder, token, basenames, files=()):
    # A placeholder ("Packages/<Name>/", "Reference-Frame<n>.png") stands for any name.
    token = re.sub(r'<[^<>/]*>', '*', token)
    if '/' not in token.rstrip('/'):
        # A bare file name: a file of that name anywhere in the tree (the documents name files of their folder's
        # sub-folders, and built or generated ones beside their makers, by name alone).
        name = token.rstrip('/')
        if any(ch in name for ch in '*?['):
            return any(fnmatch.fnmatch(b, name) for b in basenames)
        if name in basenames:
            return True
    # "Core/MeadowValues.h/.cpp": the header and its source.
    pair = re.match(r'(.*)\.h/\.cpp$', token)
    if pair:
        return all(path_exists(tree, folder, pair.group(1) + ext, basenames) for ext in ('.h', '.cpp'))
    # A one-letter folder ("Runtime/X") stands for any library.
    token = '/'.join('*' if re.fullmatch(r'[A-Z]', part) else part for part in token.split('/'))
    candidates = [os.path.join(tree, token), os.path.join(tree, folder, token)]
    for candidate in candidates:
        if any(ch in token for ch in '*?['):
            base = os.path.dirname(candidate)
            pattern = os.path.basename(candidate)
            if os.path.isdir(base) and any(fnmatch.fnmatch(n, pattern) for n in os.listdir(base)):
                return True
            # a '*' in a folder part: walk
            matches = [p for p in _glob(candidate)]
            if matches:
                return True
        elif os.path.exists(candidate.rstrip('/')):
            return True
    # A path below a folder the document leaves to its context ("TestSupport/BoardTestSupport.h" of an area).
    suffix = '/' + token.rstrip('/')
    return any(fnmatch.fnmatch('/' + f, '*' + suffix) or fnmatch.fnmatch('/' + os.path.dirname(f), '*' + suffix)
               for f in files)


def _glob(pattern):
    import glob
    return glob.glob(pattern)


def code_name_parts(token):
    """The identifiers of a token that reads as a code name, or None when it reads as something else."""
    text = token.strip()
    text = re.sub(r'\(.*\)$', '()', text)
    called = text.endswith('()')
    if called:
        text = text[:-2]
    text = re.sub(r'<[^<>]*>', '', text)  # template arguments
    for separator in ('::', '.', '->'):
        if separator in text:
            parts = text.split(separator)
            break
    else:
        parts = [text]
    if not all(IDENTIFIER.fullmatch(p) for p in parts):
        return None
    scoped = len(parts) > 1 and '::' in text
    cased = any(re.search(r'[a-z][A-Z]', p) or re.match(r'(m|k|s|g)_?[A-Z]', p) for p in parts)
    if not (called or scoped or cased):
        return None
    # "A.B" with neither call nor case change reads as a file or a sentence, not code.
    if '.' in text and not (called or cased):
        return None
    return parts


def check_documents(tree, files, words, failures):
    top_entries = set(os.listdir(tree))
    basenames = {os.path.basename(f) for f in files} | {os.path.basename(os.path.dirname(f)) for f in files}
    documents = [f for f in files if f.endswith('.md') and (f.startswith('docs/') or
                                                            os.path.basename(f) == 'README.md')]
    for doc in sorted(documents):
        folder = os.path.dirname(doc)
        folder_entries = set(os.listdir(os.path.join(tree, folder))) if folder else top_entries
        with open(os.path.join(tree, doc), encoding='utf-8') as handle:
            lines = handle.read().split('\n')
        fenced = False
        for number, line in enumerate(lines, 1):
            if line.lstrip().startswith('```'):
                fenced = not fenced
                continue
            if fenced:
                continue
            for token in backticked(line):
                token = token.strip()
                bare = re.sub(r':\d+(-\d+)?(, ?\d+(-\d+)?)*$', '', token).rstrip('.,;')
                if bare.startswith('./'):
                    bare = bare[2:]
                if bare.startswith('build/'):
                    continue
                if looks_like_path(bare, top_entries, folder_entries):
                    if not path_exists(tree, folder, bare, basenames, files):
                        failures.append(f'{doc}:{number}: no path {bare}')
                    continue
                parts = code_name_parts(bare)
                if parts is None:
                    continue
                missing = [p for p in parts if p not in words]
                if missing:
                    failures.append(f'{doc}:{number}: no code name {", ".join(missing)} (in `{token}`)')


def main():
    tree = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    files = tracked_files(tree)
    words = code_words(tree, files)
    failures = []
    check_named_files(tree, files, failures)
    check_documents(tree, files, words, failures)
    for failure in failures:
        print(failure)
    if failures:
        print(f'CheckDocs: {len(failures)} statements of the documents do not hold')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
