#!/usr/bin/env python3
"""Checks of the operator catalogue generator: valid data gives a well-formed, escaped document that
reads back to the same records; broken data is refused with a clear message and no output file."""
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.dom.minidom

GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'tools',
                   'gen_pp_operators.py')


def operator(kernel, children, **extra):
    op = {'visible': '1', 'version': '0', 'name': kernel[len('MP_calcPixel'):], 'kernel': kernel,
          'type': 'enhance', 'precalcSmooth': '0', 'readBWpoint': '0', 'calcBW': '0', 'calcGradation': '0',
          'pano': '1', 'children': children}
    op.update(extra)
    return op


SLIDER = {'kind': 'slider', 'visible': '1', 'version': '0', 'name': 'Stärke', 'low': 'gering', 'high': 'stark',
          'unit': '%', 'min': '0', 'max': '100', 'default': '0.5', 'grating': '0', 'isradius': '0',
          'style': 'stop:0 #7f7f7f, stop:1 #ffffff', 'tooltip': 'tooltip EH Test Stärke'}
COMBO = {'kind': 'combo', 'visible': '1', 'version': '0', 'tooltip': 'tooltip LayerEffekt Combo'}
GEOMETRY = {'kind': 'geometry', 'visible': '1', 'version': '0', 'tooltip': 'tooltip Geometry'}


class GeneratorTest(unittest.TestCase):
    def run_gen(self, operators, check=False, existing=None):
        with tempfile.TemporaryDirectory() as d:
            data = os.path.join(d, 'ops.json')
            out = os.path.join(d, 'ops.xml')
            with open(data, 'w', encoding='utf-8') as f:
                json.dump({'operators': operators}, f, ensure_ascii=False)
            if existing is not None:
                with open(out, 'wb') as f:
                    f.write(existing)
            args = [sys.executable, GEN, '--data', data, '--out', out] + (['--check'] if check else [])
            proc = subprocess.run(args, capture_output=True, text=True)
            text = open(out, 'rb').read() if os.path.exists(out) else None
            return proc.returncode, proc.stderr, text, os.listdir(d)

    def test_round_trip_with_escaping_and_optional_attributes(self):
        odd = dict(SLIDER, name='A & "B" <C>', hastexture='1')
        spline = {'kind': 'spline', 'visible': '0', 'version': '4', 'name': 'Kurve', 'category': '1',
                  'default': '2', 'tooltip': 't', 'color': '3'}
        ops = [operator('MP_calcPixelOne', [odd, spline, COMBO, GEOMETRY]), operator('MP_calcPixelTwo', [])]
        rc, err, text, _ = self.run_gen(ops)
        self.assertEqual(rc, 0, err)
        doc = xml.dom.minidom.parseString(text)
        elements = doc.getElementsByTagName('operator')
        self.assertEqual([e.getAttribute('kernel') for e in elements], ['MP_calcPixelOne', 'MP_calcPixelTwo'])
        children = [n for n in elements[0].childNodes if n.nodeType == n.ELEMENT_NODE]
        self.assertEqual([c.tagName for c in children], ['slider', 'spline', 'combo', 'geometry'])
        self.assertEqual(children[0].getAttribute('name'), 'A & "B" <C>')
        self.assertEqual(children[0].getAttribute('hastexture'), '1')
        self.assertEqual(children[1].getAttribute('color'), '3')
        self.assertFalse(children[2].hasAttribute('name'))
        # The same data gives the same bytes, and --check accepts them but not a changed file.
        rc2, _, text2, _ = self.run_gen(ops)
        self.assertEqual(text, text2)
        self.assertEqual(self.run_gen(ops, check=True, existing=text)[0], 0)
        self.assertEqual(self.run_gen(ops, check=True, existing=text.replace(b'0.5', b'0.6'))[0], 1)

    def test_broken_data_is_refused_without_output(self):
        no_tooltip = {k: v for k, v in COMBO.items() if k != 'tooltip'}
        cases = {
            'missing attribute': [operator('MP_calcPixelA', [no_tooltip])],
            'unknown kind': [operator('MP_calcPixelA', [dict(COMBO, kind='knob')])],
            'unknown attribute': [operator('MP_calcPixelA', [dict(COMBO, colour='1')])],
            'number not text': [operator('MP_calcPixelA', [dict(SLIDER, min=0)])],
            'bad kernel name': [operator('calcPixelA', [])],
            'kernel twice (case)': [operator('MP_calcPixelA', []), operator('MP_calcPixela', [])],
            'unknown type': [operator('MP_calcPixelA', [], type='sparkle')],
            'twelve slots': [operator('MP_calcPixelA', [SLIDER] * 10 + [COMBO, GEOMETRY])],
        }
        for label, ops in cases.items():
            with self.subTest(label):
                rc, err, text, files = self.run_gen(ops)
                self.assertEqual(rc, 2)
                self.assertIn('gen_pp_operators', err)
                self.assertIsNone(text)
                self.assertEqual(files, ['ops.json'])

    def test_unreadable_data_file(self):
        with tempfile.TemporaryDirectory() as d:
            data = os.path.join(d, 'ops.json')
            with open(data, 'w') as f:
                f.write('{"operators": [')
            proc = subprocess.run([sys.executable, GEN, '--data', data, '--out', os.path.join(d, 'x.xml')],
                                  capture_output=True, text=True)
            self.assertEqual(proc.returncode, 2)
            self.assertFalse(os.path.exists(os.path.join(d, 'x.xml')))


if __name__ == '__main__':
    unittest.main()
