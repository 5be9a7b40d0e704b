#!/usr/bin/env python3
"""Compiles every source file of a build on its own, syntax only: one file per compiler run, with the flags the
build gives it, no batch and no precompiled header, the way the default preset builds a file. A file that uses
something only a neighbour in a batch or a shared precompiled header brought in fails here with its file and line.

  CompileAlone.py BUILD_DIR [--record FILE] [--write-record] [--jobs N]

BUILD_DIR is a configured build with compile_commands.json (Tools/CheckCompileAlone.sh makes one). With --record,
a file is compiled only when its key is not in the record: the key is a digest of the compiler's version, the
file's flags and the path and contents of every file its preprocessing reads (the project's and the system's
headers alike), so a file whose every input is the same as when it last compiled alone is not compiled again;
the record holds only keys of files that compiled. --write-record writes the record of this run's files back
(the keys of every file that compiled, read or checked here), sorted by path. Exit status 1 when a file does not
compile on its own or its dependencies cannot be read, 2 on a usage error.
"""
import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys
import time

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")


def usage(message):
    print(f"CompileAlone.py: {message}", file=sys.stderr)
    sys.exit(2)


def parse_arguments(argv):
    options = {"build": None, "record": None, "write": False, "jobs": len(os.sched_getaffinity(0)) or 1}
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in ("--record", "--jobs"):
            if i + 1 >= len(argv):
                usage(f"{arg} needs a value")
            if arg == "--record":
                options["record"] = pathlib.Path(argv[i + 1])
            else:
                try:
                    options["jobs"] = max(1, int(argv[i + 1]))
                except ValueError:
                    usage(f"--jobs takes a number, not {argv[i + 1]!r}")
            i += 2
        elif arg == "--write-record":
            options["write"] = True
            i += 1
        elif arg.startswith("-") or options["build"] is not None:
            usage(f"unknown argument {arg!r}")
        else:
            options["build"] = pathlib.Path(arg)
            i += 1
    if options["build"] is None:
        usage("no build folder given")
    if options["write"] and options["record"] is None:
        usage("--write-record needs --record FILE")
    return options


def compile_entries(build, root):
    """The build's compile commands for sources in the project (the build folder's generated ones included), one
    per file and set of flags, each as (path relative to the root, argument list without output or dependency
    options, the folder it runs in)."""
    try:
        commands = json.loads((build / "compile_commands.json").read_text())
    except (OSError, ValueError) as error:
        usage(f"cannot read {build / 'compile_commands.json'}: {error}")
    entries, seen = [], set()
    for command in commands:
        path = pathlib.Path(command["directory"], command["file"]).resolve()
        if not path.name.endswith(SOURCE_SUFFIXES) or "cmake_pch" in path.name:
            continue
        try:
            relative = path.relative_to(root)
        except ValueError:
            continue  # a system library's source built into a target
        argv = command["arguments"] if "arguments" in command else shlex.split(command["command"])
        kept, skip = [], False
        for arg in argv:
            if skip:
                skip = False
            elif arg in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
            elif arg in ("-c", "-MD", "-MMD") or pathlib.Path(command["directory"], arg).resolve() == path:
                continue
            else:
                kept.append(arg)
        key = (str(relative), tuple(kept))
        if key not in seen:
            seen.add(key)
            entries.append((str(relative), kept, command["directory"]))
    return sorted(entries, key=lambda entry: (entry[0], entry[1]))


def dependencies(entry, root):
    """The files the entry's preprocessing reads, the source first; None when the preprocessor fails."""
    relative, flags, directory = entry
    run = subprocess.run(flags + ["-M", str(root / relative)], cwd=directory, capture_output=True, text=True)
    if run.returncode != 0:
        return None
    words = run.stdout.replace("\\\n", " ").split()
    return [word for word in words[1:] if word != "\\"]


def main():
    options = parse_arguments(sys.argv[1:])
    root = pathlib.Path(__file__).resolve().parent.parent
    build = options["build"].resolve()
    started = time.monotonic()
    entries = compile_entries(build, root)
    if not entries:
        usage(f"{build} builds no source of the project")
    compilers = {}
    for _, flags, _ in entries:
        if flags[0] not in compilers:
            version = subprocess.run([flags[0], "--version"], capture_output=True, text=True)
            compilers[flags[0]] = version.stdout.splitlines()[0] if version.stdout else flags[0]
    recorded = set()
    if options["record"] is not None and options["record"].exists():
        for line in options["record"].read_text().splitlines():
            parts = line.split()
            if len(parts) == 2:
                recorded.add(parts[1])

    content_digests = {}

    def digest_of(path):
        if path not in content_digests:
            try:
                content_digests[path] = hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()
            except OSError:
                content_digests[path] = "unreadable"
        return content_digests[path]

    def entry_key(entry):
        relative, flags, directory = entry
        files = dependencies(entry, root)
        if files is None:
            return None
        text = [compilers[flags[0]], " ".join(flag.replace(str(root), "<root>").replace(str(build), "<build>")
                                             for flag in flags)]
        for name in files:
            path = pathlib.Path(directory, name).resolve()
            try:
                shown = "<root>/" + str(path.relative_to(root))
            except ValueError:
                shown = str(path)
            text.append(f"{shown} {digest_of(path)}")
        return hashlib.sha256("\n".join(text).encode()).hexdigest()

    def syntax_check(entry):
        relative, flags, directory = entry
        run = subprocess.run(flags + ["-fsyntax-only", str(root / relative)], cwd=directory, capture_output=True,
                             text=True)
        return run.returncode, run.stderr

    jobs = options["jobs"]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        keys = list(pool.map(entry_key, entries))
    to_check = [i for i, key in enumerate(keys) if key is None or key not in recorded]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = dict(zip(to_check, pool.map(syntax_check, [entries[i] for i in to_check])))

    failed = []
    for i in to_check:
        status, errors = results[i]
        if status != 0 or keys[i] is None:
            failed.append(i)
            lines = [line.replace(str(root) + "/", "") for line in errors.splitlines()]
            shown = [line for line in lines if ": error:" in line or ": fatal error:" in line][:6] or lines[:6]
            print(f"{entries[i][0]}: does not compile on its own", file=sys.stderr)
            for line in shown:
                print(f"  {line}", file=sys.stderr)
    if options["write"]:
        passed = sorted({(entries[i][0], keys[i]) for i in range(len(entries))
                         if keys[i] is not None and i not in failed})
        options["record"].write_text("".join(f"{path} {key}\n" for path, key in passed))
    seconds = time.monotonic() - started
    print(f"CompileAlone: {len(entries)} files, {len(to_check)} compiled on their own "
          f"({len(entries) - len(to_check)} unchanged since they last did), {len(failed)} failed, "
          f"{seconds:.0f} s on {jobs} jobs")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
