#!/usr/bin/env python3
"""Checks of the layering check: a small tree with one upward include of each rule, and one method
named in a string of each kind, is refused with every finding at its file and line; the same tree
without them passes, and what only looks like a finding (a comment, a literal, a lambda) is not one."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import check_layers  # noqa: E402

ENGINE_APP = 'the engine never includes the application'
ENGINE_CORE = 'engine/core/ and engine/framework/ never include'
GUI = 'gui/ never includes'
APP = 'app/ never includes'
SERIES = 'series/ never includes'
POST = 'postprocessing/ never includes'
DOCKS = 'docks/ never includes'
MODULES = 'modules/ never includes'
INVOKE = 'invokeMethod names its method in a string'

# The headers every fixture has, one in each folder.
HEADERS = [
    'engine/mp_engine.h', 'engine/core/mp_tasks.h', 'engine/framework/mp_dispatch.h',
    'engine/filters/blur/mp_blur.h', 'engine/hdr/mp_align.h', 'engine/tonemap/mp_tonemap.h',
    'engine/services/mp_lut.h', 'gui/gui_services.h', 'app/progress.h', 'series/series.h',
    'postprocessing/pp_hooks.h', 'docks/dock.h', 'modules/crop/crop_window.h', 'mainwindow/hdr_main_window.h',
]

# Files that break a rule, each finding as (line, rule): the line counts from 1.
DIRTY = {
    'engine/core/mp_a.cpp': ('#include "core/mp_tasks.h"\n#include "gui_services.h"\n', [(2, ENGINE_APP)]),
    'engine/filters/blur/mp_b.cpp': ('#include "mainwindow/hdr_main_window.h"\n', [(1, ENGINE_APP)]),
    'engine/core/mp_c.cpp': ('#include "filters/blur/mp_blur.h"\n#include "mp_engine.h"\n',
                             [(1, ENGINE_CORE), (2, ENGINE_CORE)]),
    'engine/framework/mp_d.cpp': ('#include "../hdr/mp_align.h"\n#  include <tonemap/mp_tonemap.h>\n'
                                  '#include "services/mp_lut.h"\n',
                                  [(1, ENGINE_CORE), (2, ENGINE_CORE), (3, ENGINE_CORE)]),
    'gui/gui_a.cpp': ('#include "docks/dock.h"\n#include <app/progress.h>\n', [(1, GUI), (2, GUI)]),
    'app/app_a.cpp': ('#include "series/series.h"\n', [(1, APP)]),
    'series/series_a.cpp': ('\n#include "postprocessing/pp_hooks.h"\n', [(2, SERIES)]),
    'postprocessing/pp_a.cpp': ('#include "../modules/crop/crop_window.h"\n', [(1, POST)]),
    # A name the include roots do not find is still the main window's header.
    'docks/dock_a.cpp': ('#include "hdr_main_window.h"\n#include "modules/crop/crop_window.h"\n',
                         [(1, DOCKS), (2, DOCKS)]),
    'modules/crop/crop_a.cpp': ('#include "../../mainwindow/hdr_main_window.h"\n', [(1, MODULES)]),
    'modules/crop/crop_b.cpp': (
        'const char* kSlot = "apply";\n'
        'void Run(QObject* o, const QByteArray& name, bool b) {\n'
        '    QMetaObject::invokeMethod(o, "apply", Qt::DirectConnection);\n'
        '    QMetaObject::invokeMethod(o, name);\n'
        '    QMetaObject::invokeMethod(\n        o,\n        kSlot);\n'
        '    QMetaObject::invokeMethod(o, b ? "apply" : "reset");\n'
        '    QMetaObject::invokeMethod(o, m_sSlot.toLatin1().constData());\n'
        '    QMetaObject::invokeMethod(o, m_pMember);\n'
        '}\n',
        [(3, INVOKE), (4, INVOKE), (5, INVOKE), (8, INVOKE), (9, INVOKE), (10, INVOKE)]),
    # The variable's type is in the class's header.
    'modules/crop/crop_b.h': ('struct CropB { QByteArray m_pMember; };\n', []),
}

# Includes and calls that keep to the rules, some of them looking like findings.
CLEAN = {
    'engine/core/mp_tasks.cpp': ('#include "core/mp_tasks.h"\n#include "framework/mp_dispatch.h"\n'
                                 '#include <vector>\n#include "mp_missing_generated.h"\n', []),
    'engine/filters/blur/mp_blur.cpp': ('#include "mp_blur.h"\n#include "core/mp_tasks.h"\n'
                                        '#include "hdr/mp_align.h"\n', []),
    'engine/mp_engine.cpp': ('#include "filters/blur/mp_blur.h"\n#include "tonemap/mp_tonemap.h"\n', []),
    'gui/gui_a.cpp': ('#include "gui_services.h"\n#include "mp_engine.h"\n'
                      '/* #include "docks/dock.h"\n   #include "mainwindow/hdr_main_window.h" */\n'
                      '// #include "mainwindow/hdr_main_window.h"\n'
                      'const char* kText = "#include <docks/dock.h>";\n', []),
    'app/main.cpp': ('#include "mainwindow/hdr_main_window.h"\n#include "series/series.h"\n', []),
    'app/app_a.cpp': ('#include "progress.h"\n#include "gui_services.h"\n', []),
    'series/series_a.cpp': ('#include "app/progress.h"\n', []),
    'postprocessing/pp_a.cpp': ('#include "series/series.h"\n#include "pp_hooks.h"\n', []),
    'docks/dock_a.cpp': ('#include "postprocessing/pp_hooks.h"\n#include "dock.h"\n', []),
    'modules/crop/crop_a.cpp': (
        '#include "docks/dock.h"\n#include "crop_window.h"\n'
        'void Run(QObject* o, std::function<void()> apply) {\n'
        '    QMetaObject::invokeMethod(o, [o] { o->setObjectName("x"); }, Qt::QueuedConnection);\n'
        '    QMetaObject::invokeMethod(o, &QObject::deleteLater);\n'
        '    QMetaObject::invokeMethod(o, apply);\n'
        "    QMetaObject::invokeMethod(o, qOverload<int, bool>(&Crop::apply), 1'000, 'x');\n"
        '    // QMetaObject::invokeMethod(o, "apply");\n'
        '    const char* text = "QMetaObject::invokeMethod(o, \\"apply\\")";\n'
        '}\n', []),
    'mainwindow/hdr_main_window.cpp': ('#include "hdr_main_window.h"\n#include "docks/dock.h"\n'
                                       '#include "modules/crop/crop_window.h"\n#include "series/series.h"\n', []),
}


def write_tree(root, files):
    for rel in HEADERS:
        os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
        with open(os.path.join(root, rel), 'w') as f:
            f.write('#pragma once\n')
    for rel, (text, _) in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
        with open(os.path.join(root, rel), 'w') as f:
            f.write(text)


def run_check(root):
    """The checker's exit status, output lines and error text, run in this process (one interpreter
    start for all the checks)."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        rc = check_layers.main(['--root', root])
    return rc, out.getvalue().splitlines(), err.getvalue()


class LayerCheckTest(unittest.TestCase):
    def test_every_upward_include_and_string_method_is_reported_at_its_line(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, **DIRTY})
            rc, lines, err = run_check(root)
        self.assertEqual(rc, 1, err)
        found = sorted((line.split(':')[0], int(line.split(':')[1]), line) for line in lines)
        expected = sorted((rel, n, rule) for rel, (_, hits) in DIRTY.items() for n, rule in hits)
        self.assertEqual([(rel, n) for rel, n, _ in found], [(rel, n) for rel, n, _ in expected], lines)
        for (_, _, line), (_, _, rule) in zip(found, expected):
            self.assertIn(': ' + rule, line)
        self.assertIn(f'{len(expected)} finding', err)

    def test_findings_name_the_include_and_the_file_it_reaches(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, DIRTY)
            _, lines, _ = run_check(root)
        self.assertIn('docks/dock_a.cpp:1: docks/ never includes modules/ or mainwindow/: '
                      '#include "hdr_main_window.h" (mainwindow/hdr_main_window.h)', lines)
        self.assertIn('gui/gui_a.cpp:2: ' + GUI + ' app/, series/, postprocessing/, docks/, modules/ or '
                      'mainwindow/: #include <app/progress.h> (app/progress.h)', lines)
        self.assertIn('modules/crop/crop_b.cpp:5: ' + INVOKE + '; pass a function pointer or a lambda: kSlot',
                      lines)

    def test_a_tree_within_the_rules_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            rc, lines, err = run_check(root)
        self.assertEqual((rc, lines), (0, []), err)

    def test_a_file_that_cannot_be_read_is_a_finding(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            os.symlink(os.path.join(root, 'gone.h'), os.path.join(root, 'docks', 'dangling.h'))
            rc, lines, _ = run_check(root)
        self.assertEqual(rc, 1)
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].startswith('docks/dangling.h:0: cannot be read'), lines)

    def test_a_folder_that_is_no_source_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            rc, lines, err = run_check(root)
        self.assertEqual((rc, lines), (2, []))
        self.assertIn('not a source tree', err)


if __name__ == '__main__':
    unittest.main()
