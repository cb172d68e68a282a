#!/usr/bin/env python3
"""Writes the program's system presets resources/program/settings/lumorapp_v3_*.ini.

Each preset is a short stack of the catalogue operators the dock shows (resources/tools/pp_operators.json): every
operator gets one slot per catalogue element in the stack's slot order (sliders, positions, lines,
splines, colours, blend, geometry) filled with the element's default, as a new operator in the
post-processing dock gets them; the preset then moves a few sliders. Values are stored as the
preset reader expects them: value x 1000 truncated toward zero, as an unsigned 32-bit number.
The output is deterministic (fixed time stamp, fixed key order).

It also writes docks/hdr_system_preset_texts.cpp, the presets' names, categories and search
tags for translation (their translations are in NAME_TEXTS and CATEGORY_TEXTS).

Usage: gen_system_presets.py [--data FILE] [--out DIR] [--texts FILE]
       gen_system_presets.py --check [...]   (exit 1 when a file differs)
Standard library only.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
DEFAULT_DATA = os.path.join(HERE, 'pp_operators.json')
DEFAULT_OUT = os.path.join(ROOT, 'resources', 'program', 'settings')

KIND = {'slider': 0, 'position': 1, 'spline': 2, 'color': 3, 'line': 4, 'combo': 5, 'geometry': 6}
SLOT_ORDER = ['slider', 'position', 'line', 'spline', 'color', 'combo', 'geometry']
TYPE = {'tonemapping': 0, 'enhance': 1, 'geometry': 2, 'exposure': 3, 'color': 4, 'smooth': 5, 'artwork': 6,
        'mask': 7}
TIME_STAMP = 1765670400

# (file suffix, category key, display name, search tag, [(kernel, {slider index: relative value})])
PRESETS = [
    ('001_wetplate_collodion', 'wetplate', 'Kollodium', 'schwarzweiss, alt',
     [('MP_calcPixelGreyscale', {}), ('MP_calcPixelSepia', {}), ('MP_calcPixelBasicTools', {1: 0.66}),
      ('MP_calcPixelVignette', {0: 0.30, 1: 0.20})]),
    ('002_rollfilm_silver', 'rollfilm', 'Silberkorn', 'schwarzweiss, film',
     [('MP_calcPixelGreyscale', {0: 0.60}), ('MP_calcPixelAddGrain', {0: 0.40})]),
    ('003_vintage_summer', 'vintage', 'Sommer 1970', 'warm, film',
     [('MP_calcPixelColorTemperature', {0: 0.28}), ('MP_calcPixelColorIntensity', {0: 0.40}),
      ('MP_calcPixelVignette', {0: 0.35})]),
    ('004_vintage_faded', 'vintage', 'Verblasst', 'blass',
     [('MP_calcPixelColorIntensity', {0: 0.35}), ('MP_calcPixelBasicTools', {1: 0.40})]),
    ('005_polarization_sky', 'polarization', 'Tiefer Himmel', 'himmel, farbe',
     [('MP_calcPixelColorIntensity', {0: 0.60}), ('MP_calcPixelBasicTools', {1: 0.60})]),
    ('006_pocket_snapshot', 'pocket', 'Schnappschuss', 'hell',
     [('MP_calcPixelBasicTools', {0: 0.55}), ('MP_calcPixelSharpen', {0: 0.60}),
      ('MP_calcPixelVignette', {0: 0.40})]),
    ('007_newspaper_print', 'newspaper', 'Druckraster', 'schwarzweiss, druck',
     [('MP_calcPixelGreyscale', {}), ('MP_calcPixelBasicTools', {1: 0.75}),
      ('MP_calcPixelAddGrain', {0: 0.60})]),
    ('008_holga_leak', 'holga', 'Lichtleck', 'farbe, vignette',
     [('MP_calcPixelVignette', {0: 0.20, 1: 0.30}), ('MP_calcPixelColorIntensity', {0: 0.60})]),
    ('009_lomo_saturated', 'lomo', 'Satt', 'farbe, kontrast',
     [('MP_calcPixelColorIntensity', {0: 0.70}), ('MP_calcPixelVignette', {0: 0.25}),
      ('MP_calcPixelBasicTools', {1: 0.65})]),
    ('010_obscura_pinhole', 'obscura', 'Lochblende', 'vignette',
     [('MP_calcPixelVignette', {0: 0.10, 1: 0.60}), ('MP_calcPixelColorIntensity', {0: 0.40})]),
    ('011_freestyle_pastel', 'freestyle', 'Pastell', 'farbe, weich', [('MP_calcPixelPastell', {})]),
    ('012_freestyle_clear', 'freestyle', 'Klar', 'scharf',
     [('MP_calcPixelSharpen', {0: 0.65}), ('MP_calcPixelColorVibrance', {})]),
    ('013_faultexposure_bright', 'faultexposure', 'Überbelichtet', 'hell',
     [('MP_calcPixelBasicTools', {0: 0.65}), ('MP_calcPixelLightShadow', {2: 0.60})]),
    ('014_crosscolor_blue', 'crosscolor', 'Cross Blau', 'farbe, kalt',
     [('MP_calcPixelHueShift', {0: 0.55, 4: 0.45}), ('MP_calcPixelColorTemperature', {0: 0.60})]),
]


# Translations (German, English, French) of the texts the presets show: display names in the
# context "PPPreset", category keys and search tags in "PPPresetCategory".
NAME_TEXTS = {
    'Kollodium': ('Kollodium', 'Collodion', 'Collodion'),
    'Silberkorn': ('Silberkorn', 'Silver grain', "Grain d'argent"),
    'Sommer 1970': ('Sommer 1970', 'Summer 1970', 'Été 1970'),
    'Verblasst': ('Verblasst', 'Faded', 'Délavé'),
    'Tiefer Himmel': ('Tiefer Himmel', 'Deep sky', 'Ciel profond'),
    'Schnappschuss': ('Schnappschuss', 'Snapshot', 'Instantané'),
    'Druckraster': ('Druckraster', 'Halftone', "Trame d'impression"),
    'Lichtleck': ('Lichtleck', 'Light leak', 'Fuite de lumière'),
    'Satt': ('Satt', 'Saturated', 'Saturé'),
    'Lochblende': ('Lochblende', 'Pinhole', 'Sténopé'),
    'Pastell': ('Pastell', 'Pastel', 'Pastel'),
    'Klar': ('Klar', 'Clear', 'Net'),
    'Überbelichtet': ('Überbelichtet', 'Overexposed', 'Surexposé'),
    'Cross Blau': ('Cross Blau', 'Cross blue', 'Croisé bleu'),
}
CATEGORY_TEXTS = {
    'user': ('Benutzer', 'User', 'Utilisateur'),
    'wetplate': ('Nassplatte', 'Wet plate', 'Plaque humide'),
    'rollfilm': ('Rollfilm', 'Roll film', 'Pellicule'),
    'vintage': ('Vintage', 'Vintage', 'Vintage'),
    'polarization': ('Polarisation', 'Polarisation', 'Polarisation'),
    'pocket': ('Pocket Kamera', 'Pocket camera', 'Appareil de poche'),
    'newspaper': ('Alte Zeitung', 'Old newspaper', 'Vieux journal'),
    'holga': ('Plastiklinse', 'Plastic lens', 'Objectif en plastique'),
    'lomo': ('Lomografie', 'Lomography', 'Lomographie'),
    'obscura': ('Kamera Obscura', 'Camera obscura', 'Camera obscura'),
    'freestyle': ('Freestyle', 'Freestyle', 'Style libre'),
    'faultexposure': ('Fehlbelichtung', 'Faulty exposure', 'Mauvaise exposition'),
    'crosscolor': ('Cross Color', 'Cross colour', 'Couleurs croisées'),
    'schwarzweiss, alt': ('Schwarzweiß, alt', 'black and white, old', 'noir et blanc, ancien'),
    'schwarzweiss, film': ('Schwarzweiß, Film', 'black and white, film', 'noir et blanc, film'),
    'warm, film': ('warm, Film', 'warm, film', 'chaud, film'),
    'blass': ('blass', 'pale', 'pâle'),
    'himmel, farbe': ('Himmel, Farbe', 'sky, colour', 'ciel, couleur'),
    'hell': ('hell', 'bright', 'clair'),
    'schwarzweiss, druck': ('Schwarzweiß, Druck', 'black and white, print', 'noir et blanc, impression'),
    'farbe, vignette': ('Farbe, Vignette', 'colour, vignette', 'couleur, vignette'),
    'farbe, kontrast': ('Farbe, Kontrast', 'colour, contrast', 'couleur, contraste'),
    'vignette': ('Vignette', 'vignette', 'vignette'),
    'farbe, weich': ('Farbe, weich', 'colour, soft', 'couleur, doux'),
    'scharf': ('scharf', 'sharp', 'net'),
    'farbe, kalt': ('Farbe, kalt', 'colour, cold', 'couleur, froid'),
}
DEFAULT_TEXTS = os.path.join(ROOT, 'docks', 'hdr_system_preset_texts.cpp')


def texts_source():
    def c(text):
        return '"%s"' % text.replace('\\', '\\\\').replace('"', '\\"')
    lines = ['// Generated by resources/tools/gen_system_presets.py: the texts of the shipped system presets,',
             '// listed for translation (display names in "PPPreset", categories and search tags in',
             '// "PPPresetCategory"). Do not edit.',
             '#include <QCoreApplication>', '', 'namespace {', '',
             '[[maybe_unused]] const char* const kSystemPresetNameTexts[] = {']
    lines += ['    QT_TRANSLATE_NOOP("PPPreset", %s),' % c(n) for n in NAME_TEXTS]
    lines += ['};', '', '[[maybe_unused]] const char* const kSystemPresetCategoryTexts[] = {']
    lines += ['    QT_TRANSLATE_NOOP("PPPresetCategory", %s),' % c(n) for n in CATEGORY_TEXTS]
    lines += ['};', '', '}  // namespace', '']
    return '\n'.join(lines)


def encode(value):
    scaled = value * 1000.0
    scaled = int(scaled)  # toward zero
    return scaled & 0xFFFFFFFF


def slider_default(element, relative):
    lo, hi = int(element.get('min', '0')), int(element.get('max', '100'))
    if hi == lo:
        return 0.0
    position = int(round(lo + relative * (hi - lo)))  # the slider stands on an integer step
    return (position - lo) / float(hi - lo)


def element_values(element, override):
    kind = element['kind']
    v = {}
    if kind == 'slider':
        rel = override if override is not None else float(element.get('default', '0.5'))
        v[0] = slider_default(element, rel)
    elif kind == 'position':
        v[0], v[1] = float(element.get('x', '0.5')), float(element.get('y', '0.5'))
    elif kind == 'line':
        for i, key in enumerate(('x1', 'y1', 'x2', 'y2')):
            v[i] = float(element.get(key, ('0', '0.5', '1', '0.5')[i]))
    elif kind == 'spline':
        for i in range(6):
            v[2 * i] = v[2 * i + 1] = i * 0.2
    elif kind == 'color':
        for i, key in enumerate(('r', 'g', 'b')):
            v[2 + i] = round(float(element.get(key, '1')) * 255.0) / 255.0
    elif kind == 'combo':
        v[0], v[1] = 0.0, 100.0
    return v


def operator_lines(index, operator, sliders):
    lines = ['[Operator_%06d]' % index]
    keys = {
        'Kernel': operator['kernel'],
        'bActive': 'true',
        'bCalcBW': 'true' if operator.get('calcBW') == '1' else 'false',
        'bCalcGradation': 'true' if operator.get('calcGradation') == '1' else 'false',
        'bReadBWPoint': 'true' if operator.get('readBWpoint') == '1' else 'false',
        'eType': str(TYPE[operator.get('type', 'tonemapping')]),
        'iprecalcSmooth': operator.get('precalcSmooth', '0'),
    }
    slots = []
    slider_index = 0
    for kind in SLOT_ORDER:
        for element in operator['children']:
            if element['kind'] != kind:
                continue
            override = None
            if kind == 'slider':
                override = sliders.get(slider_index)
                slider_index += 1
            slots.append((KIND[kind], element_values(element, override)))
    if len(slots) > 16:
        raise SystemExit('%s has more slots than a preset file holds' % operator['kernel'])
    for k, (kind, values) in enumerate(slots):
        group = 'Parameter_%x' % k
        keys[group + '\\eType'] = str(kind)
        nonzero = [i for i, x in sorted(values.items()) if x != 0.0]
        size = (max(nonzero) + 1) if nonzero else 0
        for i in nonzero:
            keys['%s\\pfValues\\%d\\uiValue' % (group, i + 1)] = str(encode(values[i]))
        keys[group + '\\pfValues\\size'] = str(size)
    for key in sorted(keys):
        lines.append('%s=%s' % (key, keys[key]))
    return lines


def preset_text(catalogue, category, name, tag, stack):
    lines = ['[General]',
             'Category=%s' % category,
             'DisplayName=%s' % name,
             'SearchTag="%s"' % tag if ',' in tag else 'SearchTag=%s' % tag,
             'TimeStamp=%d' % TIME_STAMP,
             'VersionBuild=3822', 'VersionFamily=6', 'VersionMajor=4', 'VersionMinor=33', '']
    for i, (kernel, sliders) in enumerate(stack):
        if kernel not in catalogue:
            raise SystemExit('unknown kernel %s' % kernel)
        # Only operators the dock shows (visible, version 3 or lower): a preset reader drops others.
        op = catalogue[kernel]
        if str(op.get('visible')) != '1' or int(op.get('version', 0)) > 3:
            raise SystemExit('kernel %s is not shown in the dock' % kernel)
        lines += operator_lines(i, catalogue[kernel], sliders)
        lines.append('')
    return '\n'.join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--data', default=DEFAULT_DATA)
    parser.add_argument('--out', default=DEFAULT_OUT)
    parser.add_argument('--texts', default=DEFAULT_TEXTS)
    parser.add_argument('--check', action='store_true')
    args = parser.parse_args()
    with open(args.data, encoding='utf-8') as f:
        catalogue = {op['kernel']: op for op in json.load(f)['operators']}
    different = []
    for suffix, category, name, tag, stack in PRESETS:
        if name not in NAME_TEXTS or category not in CATEGORY_TEXTS or (tag and tag not in CATEGORY_TEXTS):
            raise SystemExit('%s: a text without translations' % suffix)
    texts = texts_source()
    if args.check:
        try:
            with open(args.texts, encoding='utf-8') as f:
                if f.read() != texts:
                    different.append(args.texts)
        except OSError:
            different.append(args.texts)
    else:
        with open(args.texts, 'w', encoding='utf-8', newline='\n') as f:
            f.write(texts)
    for suffix, category, name, tag, stack in PRESETS:
        path = os.path.join(args.out, 'lumorapp_v3_%s.ini' % suffix)
        text = preset_text(catalogue, category, name, tag, stack)
        if args.check:
            try:
                with open(path, encoding='utf-8') as f:
                    if f.read() != text:
                        different.append(path)
            except OSError:
                different.append(path)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
    if different:
        print('\n'.join(different))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
