#!/usr/bin/env python3
"""Checks of the moc output cache (cmake/lumora_moc_cache.cpp): two build folders at different depths
sharing one cache folder each get an output whose include of the header resolves from their own
output folder, and a third build folder at the first one's depth takes the first one's output from
the cache.

    test_moc_cache.py <compiler> <lumora_moc_cache.cpp> <moc>
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

COMPILER, TOOL_SOURCE, MOC = sys.argv[1:4]
del sys.argv[1:4]

HEADER = """#pragma once
class QObject {};
class Thing : public QObject {
    Q_OBJECT
public:
    Thing();
signals:
    void changed();
};
"""


class MocCache(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        cls.tool = os.path.join(cls.root.name, 'lumora-moc-cache')
        subprocess.run([COMPILER, '-std=c++17', '-O1', '-o', cls.tool, TOOL_SOURCE], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.root.cleanup()

    def setUp(self):
        self.work = tempfile.mkdtemp(dir=self.root.name)
        self.source = os.path.join(self.work, 'checkout')
        self.header = os.path.join(self.source, 'gui', 'thing.h')
        os.makedirs(os.path.dirname(self.header))
        with open(self.header, 'w') as f:
            f.write(HEADER)
        self.cache = os.path.join(self.work, 'cache')

    def run_in(self, source, build):
        """Runs the cache tool as AUTOMOC would for the header of `source`, from a build folder at
        `build`; returns the output's text and its folder."""
        os.makedirs(build, exist_ok=True)
        tool = os.path.join(build, 'lumora-moc-cache')
        if not os.path.exists(tool):
            os.link(self.tool, tool)
        with open(tool + '.conf', 'w') as f:
            f.write('\n'.join([MOC, 'moc-id', self.cache, source, build, '16']) + '\n')
        folder = os.path.join(build, 'lumora_gui_autogen', 'ABCDEF')
        os.makedirs(folder, exist_ok=True)
        output = os.path.join(folder, 'moc_thing.cpp')
        header = os.path.join(source, 'gui', 'thing.h')
        subprocess.run([tool, '--output-dep-file', '-o', output, header], check=True)
        with open(output) as f:
            return f.read(), folder

    def included_header(self, text, folder):
        match = re.search(r'#include "([^"]*thing\.h)"', text)
        self.assertIsNotNone(match, text)
        return os.path.normpath(os.path.join(folder, match.group(1)))

    def test_build_folders_at_different_depths_each_include_the_header(self):
        for build in [os.path.join(self.source, 'build'),
                      os.path.join(self.work, 'a', 'b', 'c', 'build'),
                      os.path.join(self.work, 'shallow')]:
            with self.subTest(build=build):
                text, folder = self.run_in(self.source, build)
                self.assertEqual(self.included_header(text, folder), self.header)

    def test_a_build_folder_at_the_same_depth_takes_the_output_from_the_cache(self):
        first, _ = self.run_in(self.source, os.path.join(self.source, 'build'))
        outputs = [name for name in os.listdir(self.cache) if name.endswith('.cpp')]
        self.assertEqual(len(outputs), 1)
        # The stored output is marked: a hit hands the mark on, a run of moc would not.
        stored = os.path.join(self.cache, outputs[0])
        with open(stored, 'a') as f:
            f.write('// from the cache\n')
        text, folder = self.run_in(self.source, os.path.join(self.source, 'build2'))
        self.assertTrue(text.endswith('// from the cache\n'), text)
        self.assertEqual(self.included_header(text, folder), self.header)
        self.assertEqual(text, first + '// from the cache\n')


if __name__ == '__main__':
    unittest.main()
