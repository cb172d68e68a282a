#!/usr/bin/env python3
"""Writes the operator catalogue engine/kernels/PPOperators.xml from resources/tools/pp_operators.json.

The data file holds one record per operator, in catalogue order: the operator's attributes and its
ordered child elements ("kind" plus the element's attributes, all values as text). The output is
deterministic: attributes are written in a fixed order per element kind, optional attributes only
when the record carries them, and every value is XML-escaped.

Usage: gen_pp_operators.py [--data FILE] [--out FILE]   (defaults: the repository's files)
       gen_pp_operators.py --check [--data FILE] [--out FILE]   (exit 1 when FILE differs)
Standard library only.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
DEFAULT_DATA = os.path.join(HERE, 'pp_operators.json')
DEFAULT_OUT = os.path.join(ROOT, 'engine', 'kernels', 'PPOperators.xml')

DTD = """<!DOCTYPE operators [
<!ELEMENT operators (operator*)>
<!ELEMENT operator (combo|geometry|slider|line|position|spline|color)*>
<!ATTLIST operator visible (0|1) '1' version CDATA '0' name CDATA #REQUIRED kernel CDATA #REQUIRED type (tonemapping|enhance|geometry|exposure|color|smooth|artwork|mask) 'tonemapping' precalcSmooth CDATA '0' readBWpoint (0|1) '0' calcBW (0|1) '0' calcGradation (0|1) '0' pano (0|1) '0'>
<!ELEMENT combo EMPTY>
<!ATTLIST combo visible (0|1) '1' version CDATA '0' tooltip CDATA ''>
<!ELEMENT geometry EMPTY>
<!ATTLIST geometry visible (0|1) '1' version CDATA '0' tooltip CDATA '' name CDATA ''>
<!ELEMENT slider EMPTY>
<!ATTLIST slider visible (0|1) '1' version CDATA '0' tooltip CDATA '' isradius (0|1) '0' style CDATA '' name CDATA '' low CDATA '' high CDATA '' unit CDATA '' min CDATA '0' max CDATA '100' default CDATA '0.5' grating CDATA '0' hastexture (0|1) '0'>
<!ELEMENT line EMPTY>
<!ATTLIST line visible (0|1) '1' version CDATA '0' tooltip CDATA '' name CDATA '' x1 CDATA '0' y1 CDATA '0.5' x2 CDATA '1' y2 CDATA '0.5'>
<!ELEMENT position EMPTY>
<!ATTLIST position visible (0|1) '1' version CDATA '0' tooltip CDATA '' name CDATA '' type CDATA '0' x CDATA '0.5' y CDATA '0.5'>
<!ELEMENT spline EMPTY>
<!ATTLIST spline visible (0|1) '1' version CDATA '0' tooltip CDATA '' name CDATA '' category CDATA '0' default CDATA '0' color CDATA '0'>
<!ELEMENT color EMPTY>
<!ATTLIST color visible (0|1) '1' version CDATA '0' tooltip CDATA '' name CDATA '' r CDATA '1' g CDATA '1' b CDATA '1'>
]>"""

OPERATOR_ATTRS = ['visible', 'version', 'name', 'kernel', 'type', 'precalcSmooth', 'readBWpoint', 'calcBW',
                  'calcGradation', 'pano']
OPERATOR_TYPES = ['tonemapping', 'enhance', 'geometry', 'exposure', 'color', 'smooth', 'artwork', 'mask']
# Attributes every element of a kind carries, in written order; then the optional ones.
CHILD_ATTRS = {
    'combo': (['visible', 'version', 'tooltip'], []),
    'geometry': (['visible', 'version', 'tooltip'], ['name']),
    'slider': (['visible', 'version', 'name', 'low', 'high', 'unit', 'min', 'max', 'default', 'grating',
                'isradius', 'style', 'tooltip'], ['hastexture']),
    'spline': (['visible', 'version', 'name', 'category', 'default', 'tooltip'], ['color']),
    'color': (['visible', 'version', 'name', 'r', 'g', 'b', 'tooltip'], []),
    'line': (['visible', 'version', 'name', 'x1', 'y1', 'x2', 'y2', 'tooltip'], []),
    'position': (['visible', 'version', 'name', 'type', 'x', 'y', 'tooltip'], []),
}
# The engine's parameter record has 11 rows, one per slot.
MAX_SLOTS = 11


class DataError(Exception):
    pass


def escape(value):
    return (value.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;').replace('\n', '&#10;'))


def attributes(record, required, optional, where):
    parts = []
    for key in required:
        if key not in record:
            raise DataError('%s: attribute "%s" missing' % (where, key))
        parts.append(key)
    parts += [key for key in optional if key in record]
    known = set(required) | set(optional) | {'kind', 'children'}
    unknown = sorted(set(record) - known)
    if unknown:
        raise DataError('%s: unknown attribute(s) %s' % (where, ', '.join(unknown)))
    out = []
    for key in parts:
        value = record[key]
        if not isinstance(value, str):
            raise DataError('%s: attribute "%s" must be text' % (where, key))
        out.append('%s="%s"' % (key, escape(value)))
    return ' '.join(out)


def render(operators):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', DTD, '<operators>']
    kernels = set()
    for index, op in enumerate(operators):
        where = 'operator %d (%s)' % (index, op.get('kernel', '?'))
        kernel = op.get('kernel', '')
        if not kernel.startswith('MP_calcPixel'):
            raise DataError('%s: kernel name must start with MP_calcPixel' % where)
        if kernel.lower() in kernels:
            raise DataError('%s: kernel name used twice' % where)
        kernels.add(kernel.lower())
        if op.get('type') not in OPERATOR_TYPES:
            raise DataError('%s: unknown type %r' % (where, op.get('type')))
        children = op.get('children', [])
        if len(children) > MAX_SLOTS:
            raise DataError('%s: %d controls, at most %d' % (where, len(children), MAX_SLOTS))
        lines.append('  <operator %s>' % attributes(op, OPERATOR_ATTRS, [], where))
        for n, child in enumerate(children):
            kind = child.get('kind')
            if kind not in CHILD_ATTRS:
                raise DataError('%s child %d: unknown kind %r' % (where, n, kind))
            required, optional = CHILD_ATTRS[kind]
            lines.append('    <%s %s/>' % (kind, attributes(child, required, optional, '%s child %d' % (where, n))))
        lines.append('  </operator>')
    lines.append('</operators>')
    return '\n'.join(lines) + '\n'


def main(argv):
    parser = argparse.ArgumentParser(description='Write the operator catalogue from its data file.')
    parser.add_argument('--data', default=DEFAULT_DATA)
    parser.add_argument('--out', default=DEFAULT_OUT)
    parser.add_argument('--check', action='store_true', help='compare with --out instead of writing it')
    args = parser.parse_args(argv)
    try:
        with open(args.data, encoding='utf-8') as f:
            data = json.load(f)
        text = render(data['operators'])
    except (OSError, ValueError, KeyError, TypeError, DataError) as e:
        print('gen_pp_operators: %s: %s' % (args.data, e), file=sys.stderr)
        return 2
    encoded = text.encode('utf-8')
    if args.check:
        try:
            with open(args.out, 'rb') as f:
                current = f.read()
        except OSError as e:
            print('gen_pp_operators: %s' % e, file=sys.stderr)
            return 2
        if current != encoded:
            print('gen_pp_operators: %s differs from the output for %s' % (args.out, args.data), file=sys.stderr)
            return 1
        return 0
    # Write a temporary file beside the target and rename it over the target.
    tmp = args.out + '.tmp'
    try:
        with open(tmp, 'wb') as f:
            f.write(encoded)
        os.replace(tmp, args.out)
    except OSError as e:
        print('gen_pp_operators: %s' % e, file=sys.stderr)
        try:
            os.remove(tmp)
        except OSError:
            pass
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
