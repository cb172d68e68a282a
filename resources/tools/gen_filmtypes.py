#!/usr/bin/env python3
"""Writes the film type list resources/program/settings/filmtypes_lumora.xml.

Every film look below names only the values that differ from the neutral setting of the film-type
step; the generator fills in the rest, so that each look reads as a short recipe. The first entry
is "no film type" (number 0, never applied). Groups are divided by separator lines. The output is
deterministic: attributes in the record's order, three decimals.

Usage: gen_filmtypes.py [--out FILE]            (default: the repository's file)
       gen_filmtypes.py --check [--out FILE]    (exit 1 when FILE differs)
Standard library only.
"""
import argparse
import os
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
DEFAULT_OUT = os.path.join(ROOT, 'resources', 'program', 'settings', 'filmtypes_lumora.xml')

# The record's fields in file order with their neutral values (the film-type step leaves the
# picture alone at these).
FIELDS = [
    ('gradation', 0.0), ('brightness', 0.5), ('contrast', 0.5), ('denoisesharp', 0.0), ('saturation', 0.5),
    ('temperature', 0.36), ('grainstrength', 0.0), ('grainsize', 0.3),
    ('pal_red', 0.5), ('pal_ora', 0.5), ('pal_yel', 0.5), ('pal_grn', 0.5), ('pal_cya', 0.5), ('pal_blu', 0.5),
    ('pal_pur', 0.5), ('pal_mag', 0.5),
    ('infrared', 0.0), ('colorize_i', 0.0), ('colorize_r', 1.0), ('colorize_g', 1.0), ('colorize_b', 1.0),
    ('aura', 0.0), ('vignette', 0.0), ('blackpoint', 0.0), ('whitepoint', 1.0),
]
FIELD_NAMES = [f for f, _ in FIELDS]

SEPARATOR = 'Separator'

# name, changed values. Grain strengths are the graining slider's defaults (relative 0..1).
LOOKS = [
    ('Kein Filmtyp', {}),
    (SEPARATOR, None),
    ('Farbnegativ 100 - natürlich', dict(contrast=0.52, saturation=0.55, grainstrength=0.1, grainsize=0.2)),
    ('Farbnegativ 200 - warm', dict(contrast=0.54, saturation=0.56, temperature=0.4, grainstrength=0.15,
                                    pal_ora=0.56, pal_yel=0.55)),
    ('Farbnegativ 400 - Porträt', dict(contrast=0.48, saturation=0.47, temperature=0.38, grainstrength=0.2,
                                       pal_red=0.55, pal_ora=0.58, gradation=0.02)),
    ('Farbnegativ 800 - Reportage', dict(contrast=0.56, saturation=0.52, grainstrength=0.35, grainsize=0.45,
                                         blackpoint=0.02)),
    ('Farbnegativ 1600 - Nacht', dict(contrast=0.58, saturation=0.45, temperature=0.33, grainstrength=0.5,
                                      grainsize=0.6, blackpoint=0.03, vignette=0.15)),
    (SEPARATOR, None),
    ('Diafilm 50 - brillant', dict(contrast=0.6, saturation=0.68, gradation=0.05, grainstrength=0.05,
                                   grainsize=0.15, pal_grn=0.58, pal_blu=0.6, blackpoint=0.03)),
    ('Diafilm 100 - neutral', dict(contrast=0.57, saturation=0.58, grainstrength=0.08, grainsize=0.2,
                                   blackpoint=0.02)),
    ('Diafilm 100 - kühl', dict(contrast=0.57, saturation=0.6, temperature=0.31, grainstrength=0.08,
                                pal_cya=0.58, pal_blu=0.57)),
    ('Diafilm cross-entwickelt', dict(contrast=0.66, saturation=0.7, gradation=0.08, grainstrength=0.25,
                                      pal_grn=0.68, pal_cya=0.3, pal_yel=0.66, pal_mag=0.36,
                                      colorize_i=0.15, colorize_r=0.9, colorize_g=1.0, colorize_b=0.4)),
    (SEPARATOR, None),
    ('Schwarzweiß 100 - fein', dict(saturation=0.0, contrast=0.55, grainstrength=0.12, grainsize=0.2)),
    ('Schwarzweiß 400 - klassisch', dict(saturation=0.0, contrast=0.6, gradation=0.04, grainstrength=0.3,
                                         grainsize=0.4)),
    ('Schwarzweiß 3200 - körnig', dict(saturation=0.0, contrast=0.65, gradation=0.06, grainstrength=0.6,
                                       grainsize=0.7, blackpoint=0.04, vignette=0.2)),
    ('Schwarzweiß - weich', dict(saturation=0.0, contrast=0.42, grainstrength=0.15, aura=0.2)),
    ('Schwarzweiß - Rotfilter', dict(saturation=0.0, contrast=0.62, grainstrength=0.25, pal_red=0.75,
                                     pal_ora=0.68, pal_blu=0.22, pal_cya=0.3)),
    (SEPARATOR, None),
    ('Sepia - Kupfer', dict(saturation=0.0, contrast=0.53, grainstrength=0.2, colorize_i=0.55, colorize_r=1.0,
                            colorize_g=0.78, colorize_b=0.52)),
    ('Selen - kühl', dict(saturation=0.0, contrast=0.56, grainstrength=0.2, colorize_i=0.35, colorize_r=0.7,
                          colorize_g=0.72, colorize_b=0.9)),
    ('Vergilbter Abzug', dict(contrast=0.44, saturation=0.36, temperature=0.46, grainstrength=0.3,
                              blackpoint=0.06, whitepoint=0.92, vignette=0.3, colorize_i=0.2, colorize_r=1.0,
                              colorize_g=0.9, colorize_b=0.6)),
    ('Sofortbild', dict(contrast=0.45, saturation=0.46, temperature=0.41, grainstrength=0.18, blackpoint=0.05,
                        whitepoint=0.94, pal_cya=0.6, vignette=0.25, aura=0.1)),
    ('Verblasster Film', dict(contrast=0.4, saturation=0.38, grainstrength=0.22, blackpoint=0.08,
                              whitepoint=0.9, pal_grn=0.44, pal_mag=0.56)),
    (SEPARATOR, None),
    ('Infrarot - Falschfarben', dict(infrared=0.8, contrast=0.58, saturation=0.6, grainstrength=0.3)),
    ('Infrarot - Schwarzweiß', dict(infrared=0.9, saturation=0.0, contrast=0.62, grainstrength=0.35,
                                    aura=0.25)),
    ('Bleichbadüberbrückung', dict(contrast=0.68, saturation=0.3, denoisesharp=0.15, grainstrength=0.3,
                                   blackpoint=0.04)),
    ('Kino - Blaugrün und Orange', dict(contrast=0.56, saturation=0.55, pal_ora=0.62, pal_red=0.56,
                                        pal_cya=0.62, pal_blu=0.58, pal_grn=0.42, grainstrength=0.15,
                                        vignette=0.15)),
]


def fmt(v):
    return '%.3f' % v


def build():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Generated by resources/tools/gen_filmtypes.py: edit the generator, not this file. -->',
             '<filmtypes>']
    for name, values in LOOKS:
        if values is None:
            lines.append('  <operator visible="1" version="0" name=%s/>' % quoteattr(name))
            continue
        unknown = set(values) - set(FIELD_NAMES)
        if unknown:
            raise SystemExit('unknown film type field(s) in %r: %s' % (name, ', '.join(sorted(unknown))))
        attrs = ' '.join('%s="%s"' % (f, fmt(values.get(f, neutral))) for f, neutral in FIELDS)
        lines.append('  <operator visible="1" version="0" name=%s %s/>' % (quoteattr(name), attrs))
    lines.append('</filmtypes>')
    return '\n'.join(lines) + '\n'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--out', default=DEFAULT_OUT)
    parser.add_argument('--check', action='store_true')
    args = parser.parse_args()
    text = build()
    if args.check:
        try:
            with open(args.out, encoding='utf-8') as f:
                current = f.read()
        except OSError as e:
            print('cannot read %s: %s' % (args.out, e))
            return 1
        if current != text:
            print('%s differs from the generator output; run %s' % (args.out, os.path.basename(__file__)))
            return 1
        return 0
    with open(args.out + '.tmp', 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(args.out + '.tmp', args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
