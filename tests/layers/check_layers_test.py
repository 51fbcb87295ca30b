#!/usr/bin/env python3
"""The layer check on small trees of its own: it finds every kind of upward
include, names the file, the line and the header, lets through what the
layers allow, checks only the files it is given, and finds a link graph that
is not as laid down. Run with the path of check_layers.py."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "check_layers.py")
FOLDERS = ["platform", "common", "ui", "framework", "costing", "costing7", "host", "schema", "bench", "tests"]

GOOD_LINKS = """platform: SQLite::SQLite3 LibXml2::LibXml2 dl
common: platform
ui: common
framework: ui
costing: framework
costing7: costing
hostlib: framework
schema: platform
benchlib: schema platform
"""


class Tree:
    """A source tree in a temporary folder: every layer folder, each holding
    one header, and the files given."""

    def __init__(self, files=None):
        self.dir = tempfile.TemporaryDirectory(prefix="layers-")
        self.root = self.dir.name
        for folder in FOLDERS:
            self.write(f"{folder}/{folder.capitalize()}Unit.h", "#pragma once\n")
        for path, text in (files or {}).items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
        return full

    def check(self, *args):
        run = subprocess.run([sys.executable, CHECK, self.root, *args], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


def source_including(header, quoted=True):
    name = f'"{header}"' if quoted else f"<{header}>"
    return f"// a unit\n#include <string>\n\n#include {name}\n"


class LayerCheckTest(unittest.TestCase):
    def tree(self, files=None):
        tree = Tree(files)
        self.addCleanup(tree.dir.cleanup)
        return tree

    def test_an_upward_include_names_file_line_and_header(self):
        tree = self.tree({"framework/Run.cpp": source_including("costing/CostingUnit.h")})
        code, out = tree.check()
        self.assertEqual(code, 1, out)
        self.assertIn('framework/Run.cpp:4: includes "costing/CostingUnit.h" (layer costing) above its own layer '
                      "framework", out)

    def test_each_layer_folder_and_plugin_folder_keeps_to_its_rule(self):
        # (including file, included header, allowed)
        cases = [
            ("platform/A.cpp", "common/CommonUnit.h", False),
            ("platform/extension/A.cpp", "ui/UiUnit.h", False),
            ("common/A.h", "ui/UiUnit.h", False),
            ("ui/A.cpp", "framework/FrameworkUnit.h", False),
            ("framework/A.h", "costing/CostingUnit.h", False),
            ("framework/plugin/A.cpp", "costing/CostingUnit.h", False),
            ("costing/A.cpp", "host/HostUnit.h", False),
            ("costing/plugin/A.cpp", "host/HostUnit.h", False),
            ("costing/sub/A.cpp", "host/HostUnit.h", False),
            ("platform/A.cpp", "schema/SchemaUnit.h", False),
            ("framework/A.cpp", "schema/SchemaUnit.h", False),
            ("schema/A.cpp", "common/CommonUnit.h", False),
            ("bench/A.cpp", "costing/CostingUnit.h", False),
            ("bench/A.cpp", "host/HostUnit.h", False),
            ("host/A.cpp", "tests/TestsUnit.h", False),
            ("host/A.cpp", "bench/BenchUnit.h", False),
            ("platform/A.cpp", "platform/PlatformUnit.h", True),
            ("common/A.cpp", "platform/PlatformUnit.h", True),
            ("ui/A.cpp", "common/CommonUnit.h", True),
            ("framework/A.cpp", "ui/UiUnit.h", True),
            ("framework/plugin/A.cpp", "framework/FrameworkUnit.h", True),
            ("costing/A.cpp", "platform/PlatformUnit.h", True),
            ("costing/plugin/A.cpp", "costing/CostingUnit.h", True),
            ("host/A.cpp", "framework/FrameworkUnit.h", True),
            ("host/A.cpp", "costing/CostingUnit.h", False),
            ("host/A.cpp", "costing7/Costing7Unit.h", False),
            ("costing7/A.cpp", "costing/CostingUnit.h", True),
            ("costing/A.cpp", "costing7/Costing7Unit.h", False),
            ("schema/A.cpp", "platform/PlatformUnit.h", True),
            ("bench/A.cpp", "schema/SchemaUnit.h", True),
            ("tests/A.cpp", "host/HostUnit.h", True),
            ("tests/plugin/A.cpp", "costing/CostingUnit.h", True),
            ("tests/sub/A.cpp", "bench/BenchUnit.h", True),
        ]
        for source, header, allowed in cases:
            with self.subTest(source=source, header=header):
                tree = self.tree({source: source_including(header)})
                code, out = tree.check()
                self.assertEqual(code, 0 if allowed else 1, out)
                if not allowed:
                    self.assertIn(f'{source}:4: includes "{header}"', out)

    def test_each_layer_file_keeps_its_code_in_its_namespace(self):
        inside = "#pragma once\n\nnamespace mcost::inline {} {{\nclass A;\n}}  // namespace mcost::inline {}\n"
        # (file, text, reported)
        cases = [
            ("costing/A.h", inside.format("costing", "costing"), False),
            ("costing/fifo/A.cpp", inside.format("costing", "costing"), False),
            ("costing/A.h", "#pragma once\nclass A;\n", True),
            ("costing/A.h", inside.format("framework", "framework"), True),
            ("platform/A.cpp", "// namespace mcost::inline platform {\n", True),
            ("schema/A.cpp", inside.format("schema", "schema"), False),
            ("bench/A.cpp", "int x;\n", True),
            ("bench/Run_main.cpp", "int main() {}\n", False),
            ("platform/extension/Entry.cpp", "int x;\n", False),
            ("tests/A.cpp", "int x;\n", False),
        ]
        for source, text, reported in cases:
            with self.subTest(source=source, text=text):
                tree = self.tree({source: text})
                code, out = tree.check("--namespaces", source)
                self.assertEqual(code, 1 if reported else 0, out)
                if reported:
                    self.assertIn(f"{source}: its code is not in its layer's namespace", out)

    def test_includes_found_as_the_compiler_finds_them(self):
        cases = [
            # beside the file: its own layer, whatever the name says
            ("framework/plugin/A.cpp", '"costing/Local.h"', "framework/plugin/costing/Local.h", True),
            # climbing out of the folder
            ("framework/A.cpp", '"../costing/CostingUnit.h"', None, False),
            ("framework/plugin/A.cpp", '"../../host/HostUnit.h"', None, False),
            # a header of the tree in angle brackets
            ("ui/A.cpp", "<framework/FrameworkUnit.h>", None, False),
            # a header that does not exist yet, named from the root
            ("common/A.cpp", '"ui/NotYet.h"', None, False),
            # a system header that shares a layer's name
            ("platform/A.cpp", "<ui/NotOurs.h>", None, True),
            # a test's header through the tests' include folder
            ("tests/A.cpp", '"plugin/Local.h"', "tests/plugin/Local.h", True),
        ]
        for source, include, extra, allowed in cases:
            with self.subTest(source=source, include=include):
                files = {source: f"#include {include}\n"}
                if extra:
                    files[extra] = "#pragma once\n"
                code, out = self.tree(files).check()
                self.assertEqual(code, 0 if allowed else 1, out)

    def test_every_upward_include_of_a_file_is_reported(self):
        tree = self.tree({
            "ui/Form.cpp": '#include "ui/UiUnit.h"\n#include "framework/FrameworkUnit.h"\n'
                           '  #  include "host/HostUnit.h"\n// #include "costing/CostingUnit.h"\n',
            "common/Text.h": '#include "ui/UiUnit.h"\n',
        })
        code, out = tree.check()
        self.assertEqual(code, 1, out)
        self.assertIn('ui/Form.cpp:2: includes "framework/FrameworkUnit.h"', out)
        self.assertIn('ui/Form.cpp:3: includes "host/HostUnit.h"', out)
        self.assertNotIn("CostingUnit", out, "a commented-out include is no include")
        self.assertIn('common/Text.h:1: includes "ui/UiUnit.h"', out)
        self.assertIn("3 problem(s)", out)

    def test_only_the_files_given_are_checked(self):
        tree = self.tree({
            "ui/Bad.cpp": source_including("framework/FrameworkUnit.h"),
            "ui/Good.cpp": source_including("common/CommonUnit.h"),
        })
        self.assertEqual(tree.check("ui/Good.cpp")[0], 0)
        code, out = tree.check("ui/Good.cpp", os.path.join(tree.root, "ui/Bad.cpp"))
        self.assertEqual(code, 1, out)
        self.assertIn("ui/Bad.cpp:4:", out)
        self.assertEqual(tree.check("ui/Missing.cpp")[0], 2)

    def test_a_tree_it_cannot_check_is_refused(self):
        tree = self.tree()
        os.remove(os.path.join(tree.root, "bench/BenchUnit.h"))
        os.rmdir(os.path.join(tree.root, "bench"))
        code, out = tree.check()
        self.assertEqual(code, 2, out)
        self.assertIn("no layer folder bench", out)

    def test_the_link_graph(self):
        tree = self.tree()
        cases = [
            ("as laid down", GOOD_LINKS, None),
            ("a layer linking one above", GOOD_LINKS.replace("ui: common", "ui: common framework"),
             "library target ui links common, framework of the tree; it must link exactly common"),
            ("a layer skipping the one below", GOOD_LINKS.replace("costing: framework", "costing: platform"),
             "library target costing links platform of the tree; it must link exactly framework"),
            ("a layer linking two below", GOOD_LINKS.replace("framework: ui", "framework: ui common"),
             "library target framework links common, ui of the tree"),
            ("the bottom linking the tree", GOOD_LINKS.replace("platform: SQLite", "platform: schema SQLite"),
             "library target platform links schema of the tree; it must link exactly nothing"),
            ("a library missing", GOOD_LINKS.replace("hostlib: framework\n", ""),
             "library target hostlib: not in the link graph"),
            ("a library of no layer", GOOD_LINKS + "reports: costing\n",
             "library target reports is in no layer"),
        ]
        for name, graph, problem in cases:
            with self.subTest(name):
                links = tree.write("links.txt", graph)
                code, out = tree.check("--links", links)
                self.assertEqual(code, 0 if problem is None else 1, out)
                if problem:
                    self.assertIn(problem, out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
