#!/usr/bin/env python3
"""The layer check: no source file includes a header of a layer above its own.

The layers, lowest first:

  platform < common < ui < framework < costing < costing7 < host

A file belongs to the layer of the top folder it lies in (a plug-in folder
such as costing/plugin or framework/plugin counts as its folder). A file may
include headers of its own layer and of the layers below it; the host none
of the costing engines (they come to the host in a plug-in). Beside the order stand:

  schema/  the company database's embedded text and the companydb command,
           on platform;
  bench/   the benchmark, on schema and platform (it runs the host as a
           program, never includes it);
  tests/   may include everything.

Usage:

  check_layers.py ROOT [--links FILE] [--namespaces] [SOURCE ...]

checks every .h/.cpp/.c under ROOT's layer folders, or only the SOURCE files
given (paths inside ROOT). Each upward include is printed as
"file:line: includes "header" (layer X) above its own layer Y", and the
check answers 1; a clean tree answers 0. With --links FILE it also checks the
link graph that the build wrote (one line per library target,
"target: linked targets"): each library links exactly the library of the
layer under it (LINKS below) and nothing else of the tree, and every
library of the tree has its place there. With --namespaces it also checks
that every .h/.cpp of a layer folder (schema and bench too; tests, programs
*_main.cpp and the SQLite extension aside) puts its code in its layer's
namespace, "namespace mcost::inline <layer> {". A usage error, a missing
layer folder or a tree without any source answers 2.
"""
import argparse
import os
import re
import sys

ORDER = ["platform", "common", "ui", "framework", "costing", "costing7", "host"]

# The folders each layer folder may include, its own among them.
ALLOWED = {name: set(ORDER[: i + 1]) for i, name in enumerate(ORDER)}
# The host drives a plug-in through the framework's controller: the costing
# comes to it in the plug-in, never through its headers.
ALLOWED["host"] = set(ORDER) - {"costing", "costing7"}
ALLOWED["schema"] = {"schema", "platform"}
ALLOWED["bench"] = {"bench", "schema", "platform"}
ALLOWED["tests"] = set(ORDER) | {"schema", "bench", "tests"}

FOLDERS = ORDER + ["schema", "bench", "tests"]
SOURCE_ENDINGS = (".h", ".cpp", ".c")

# The library targets of the layers and the targets of the tree each one
# links, exactly. The host links the framework only: the costing comes to it
# in a plug-in.
LINKS = {
    "platform": set(),
    "common": {"platform"},
    "ui": {"common"},
    "framework": {"ui"},
    "costing": {"framework"},
    "costing7": {"costing"},
    "hostlib": {"framework"},
    "schema": {"platform"},
    "benchlib": {"schema", "platform"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def layer_of(relpath):
    """The layer folder of a path relative to the root, or None."""
    top = relpath.replace(os.sep, "/").split("/", 1)[0]
    return top if top in ALLOWED else None


def included_path(root, source_rel, header, quoted):
    """The path, relative to root, of the file that an include names, found
    as the compiler finds it: a quoted name first beside the including file,
    then under the root (every target's include path); a test's also under
    tests/. None for a header outside the tree (system and library headers)."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(source_rel), header))
    candidates.append(header)
    if layer_of(source_rel) == "tests":
        candidates.append(os.path.join("tests", header))
    for candidate in candidates:
        rel = os.path.normpath(candidate)
        if not rel.startswith("..") and os.path.isfile(os.path.join(root, rel)):
            return rel
    if not quoted:
        return None  # <...> of a header the tree does not hold
    # A header that is not there (yet): named from the source root, or
    # relative to the including file when the name climbs out of its folder.
    rel = os.path.normpath(candidates[0] if header.startswith(".") else header)
    return None if rel.startswith("..") else rel


def upward_includes(root, source_rel):
    """(line number, header, its layer) of each include of a layer that the
    file's own layer may not use."""
    own = layer_of(source_rel)
    found = []
    with open(os.path.join(root, source_rel), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1) or match.group(2)
            target = included_path(root, source_rel, header, match.group(1) is not None)
            if target is None:
                continue
            layer = layer_of(target)
            if layer is not None and layer not in ALLOWED[own]:
                found.append((number, header, layer))
    return found


def namespace_problem(source_rel):
    """Why the file does not open its layer's namespace, or None."""
    rel = source_rel.replace(os.sep, "/")
    layer = layer_of(rel)
    if layer in (None, "tests") or rel.endswith(("_main.cpp", ".c")) or rel.startswith("platform/extension/"):
        return None
    return None if layer in NAMESPACED.get(rel, set()) else layer


NAMESPACED = {}
NAMESPACE = re.compile(r"^namespace mcost::inline (\w+) \{")


def read_namespaces(root, sources):
    for source in sources:
        rel = source.replace(os.sep, "/")
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            NAMESPACED[rel] = {m.group(1) for m in map(NAMESPACE.match, text) if m}


def tree_sources(root):
    sources = []
    for folder in FOLDERS:
        for directory, subdirs, files in os.walk(os.path.join(root, folder)):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    sources.append(os.path.relpath(os.path.join(directory, name), root))
    return sources


def read_links(path):
    links = {}
    with open(path, encoding="utf-8") as text:
        for line in text:
            if ":" not in line:
                continue
            target, linked = line.split(":", 1)
            links[target.strip()] = set(linked.split())
    return links


def link_problems(links):
    problems = []
    for target, expected in LINKS.items():
        if target not in links:
            problems.append(f"library target {target}: not in the link graph")
            continue
        tree_links = links[target] & set(LINKS)
        if tree_links != expected:
            problems.append(f"library target {target} links {', '.join(sorted(tree_links)) or 'nothing'} "
                            f"of the tree; it must link exactly {', '.join(sorted(expected)) or 'nothing'}")
    for target in sorted(set(links) - set(LINKS)):
        problems.append(f"library target {target} is in no layer: give it its place in LINKS of this check")
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description="Fails on an include of a layer above the file's own.")
    parser.add_argument("root")
    parser.add_argument("--links", help="the link graph the build wrote")
    parser.add_argument("--namespaces", action="store_true", help="check each layer file's namespace too")
    parser.add_argument("sources", nargs="*", help="check only these files (paths inside root)")
    args = parser.parse_intermixed_args(argv)
    root = os.path.abspath(args.root)

    missing = [folder for folder in FOLDERS if not os.path.isdir(os.path.join(root, folder))]
    if missing:
        print(f"check_layers: {root} has no layer folder {', '.join(missing)}", file=sys.stderr)
        return 2
    if args.sources:
        sources = []
        for source in args.sources:
            rel = os.path.relpath(os.path.abspath(os.path.join(root, source)), root)
            if rel.startswith("..") or layer_of(rel) is None or not os.path.isfile(os.path.join(root, rel)):
                print(f"check_layers: {source} is no source file of a layer folder of {root}", file=sys.stderr)
                return 2
            sources.append(rel)
    else:
        sources = tree_sources(root)
        if not sources:
            print(f"check_layers: no source file under the layer folders of {root}", file=sys.stderr)
            return 2

    failures = 0
    for source in sources:
        for number, header, layer in upward_includes(root, source):
            print(f'{source}:{number}: includes "{header}" (layer {layer}) above its own layer {layer_of(source)}')
            failures += 1
    if args.namespaces:
        read_namespaces(root, sources)
        for source in sources:
            layer = namespace_problem(source)
            if layer is not None:
                print(f"{source}: its code is not in its layer's namespace (namespace mcost::inline {layer} {{)")
                failures += 1
    if args.links:
        for problem in link_problems(read_links(args.links)):
            print(problem)
            failures += 1
    if failures:
        print(f"check_layers: {failures} problem(s) in {len(sources)} files; layers, lowest first: "
              f"{' < '.join(ORDER)} (schema on platform, bench on schema and platform, tests on all)")
        return 1
    print(f"check_layers: {len(sources)} files, no upward include" + (", link graph as laid down" if args.links else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
