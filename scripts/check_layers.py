#!/usr/bin/env python3
"""Checks that the source tree's layers include one way only and that no call names a method in a string.

Every #include of the source folders is resolved the way the compiler does (the including file's
folder first for quoted names, then the include roots: the source root, engine/, gui/), and an
include that reaches a higher layer is reported with its file, line and rule. So is a
QMetaObject::invokeMethod whose method is a string (a literal or a string variable) rather than a
function pointer or a lambda: a method named in a string escapes the compiler and the layering.

    check_layers.py [--root DIR]

Exit status 0 when the tree is clean, 1 with one line per finding otherwise, 2 on a usage error.
tests/ and bench/ are not checked; app/main.cpp, the program, may include every layer.
"""
import argparse
import os
import re
import sys

SOURCE_FOLDERS = ('engine', 'gui', 'app', 'series', 'postprocessing', 'docks', 'modules', 'mainwindow', 'plugin')
INCLUDE_ROOTS = ('', 'engine', 'gui')
SOURCE_SUFFIXES = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp', '.c', '.cc', '.cpp', '.cxx')
PROGRAM = 'app/main.cpp'

APPLICATION = ('gui', 'app', 'series', 'postprocessing', 'docks', 'modules', 'mainwindow', 'plugin')
ENGINE_UPPER = ('engine/filters', 'engine/tonemap', 'engine/hdr', 'engine/services')

# (folders a rule applies to, folders they must not include, the rule as reported); the first rule
# that an include breaks is reported. A folder stands for everything under it; 'engine/*' for the
# headers directly in engine/ (the engine's interface, which includes every part of it).
RULES = (
    (('engine',), APPLICATION, 'the engine never includes the application'),
    (('engine/core', 'engine/framework'), ENGINE_UPPER + ('engine/*',),
     'engine/core/ and engine/framework/ never include filters/, tonemap/, hdr/, services/ '
     'or the engine interface'),
    (('gui',), ('app', 'series', 'postprocessing', 'docks', 'modules', 'mainwindow'),
     'gui/ never includes app/, series/, postprocessing/, docks/, modules/ or mainwindow/'),
    (('app',), ('series', 'postprocessing', 'docks', 'modules', 'mainwindow'),
     'app/ never includes series/, postprocessing/, docks/, modules/ or mainwindow/'),
    (('series',), ('postprocessing', 'docks', 'modules', 'mainwindow'),
     'series/ never includes postprocessing/, docks/, modules/ or mainwindow/'),
    (('postprocessing',), ('docks', 'modules', 'mainwindow'),
     'postprocessing/ never includes docks/, modules/ or mainwindow/'),
    (('docks',), ('modules', 'mainwindow'), 'docks/ never includes modules/ or mainwindow/'),
    (('modules',), ('mainwindow',), 'modules/ never includes mainwindow/'),
)

INVOKE_RULE = 'invokeMethod names its method in a string; pass a function pointer or a lambda'

# An include directive: its '#' is looked for first, the line's start after (a pattern anchored at
# every line start is several times slower on the tree's seven megabytes).
INCLUDE_RE = re.compile(r'#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]')
INVOKE_RE = re.compile(r'\binvokeMethod\s*(?:<[^();]*>\s*)?\(')
STRING_TYPES = (r'(?:const\s+)?(?:char|char8_t|char16_t|wchar_t)\s*(?:const\s*)?\*|QByteArray|QString|QLatin1String|'
                r'QLatin1StringView|QByteArrayView|QAnyStringView|QUtf8StringView|QStringView|std::string|'
                r'std::string_view')
STRING_CALLS = re.compile(r'\b(?:QByteArray|QString|QStringLiteral|QByteArrayLiteral|QLatin1String|'
                          r'QLatin1StringView|qPrintable|qUtf8Printable)\b'
                          r'|\.\s*(?:toLatin1|toUtf8|toLocal8Bit|constData|data|c_str)\s*\(')
LITERAL_START = re.compile(r'^(?:u8|u|U|L)?R?"')
IDENTIFIER = re.compile(r'^(?:this\s*->\s*)?([A-Za-z_]\w*)$')


# Comments, string literals (raw ones too) and character literals, in the order the compiler reads
# them; a quote after a digit or a letter is a digit separator, not a character literal.
TOKEN_RE = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)'
                      r'|R"([^()\\ \t\n]{0,16})\((?:.|\n)*?(?:\)\1"|\Z)'
                      r'|"(?:\\.|[^"\\\n])*(?:"|$)'
                      r"|(?<![0-9A-Za-z_])'(?:\\.|[^'\\\n])*(?:'|$)", re.S | re.M)


def blank(token):
    return re.sub(r'[^\n]', ' ', token)


def strip_comments(text):
    """The text with its comments blanked out, and the same with its literals' contents blanked too.
    Both keep every character's offset and line."""
    code, bare = [], []
    end = 0
    for match in TOKEN_RE.finditer(text):
        token = match.group(0)
        code.append(text[end:match.start()])
        bare.append(text[end:match.start()])
        if token.startswith('/'):
            code.append(blank(token))
            bare.append(blank(token))
        else:
            code.append(token)
            opening = min(i for i in (token.find('"'), token.find("'")) if i >= 0) + 1
            bare.append(token[:opening] + blank(token[opening:]))
        end = match.end()
    code.append(text[end:])
    bare.append(text[end:])
    return ''.join(code), ''.join(bare)


def literal_end(text, i):
    """The index after the string or character literal that starts at text[i]."""
    match = TOKEN_RE.match(text, i - 1 if i > 0 and text[i - 1] == 'R' else i)
    return match.end() if match and match.end() > i else i + 1


def call_arguments(text, start):
    """The top-level arguments of the call whose opening parenthesis is at text[start]."""
    args, depth, begin, i = [], 0, start + 1, start
    while i < len(text):
        c = text[i]
        if c in '"\'':
            i = literal_end(text, i)
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                args.append(text[begin:i].strip())
                return args
        elif c == ',' and depth == 1:
            args.append(text[begin:i].strip())
            begin = i + 1
        i += 1
    return args


def names_string(argument, declarations):
    """Whether an invokeMethod method argument is a string: a literal, a string built in place, or a
    variable declared with a string type in the file or its header."""
    if LITERAL_START.match(argument):
        return True
    if argument.startswith(('[', '&', 'std::bind')):
        return False
    if '"' in argument or STRING_CALLS.search(argument):
        return True
    ident = IDENTIFIER.match(argument)
    if not ident:
        return False
    name = re.escape(ident.group(1))
    declared = re.compile(r'\b(?:' + STRING_TYPES + r')\s*(?:const\s*)?[&*]?\s*' + name + r'\b'
                          r'|\bauto\s*(?:const\s*)?[&*]?\s*' + name + r'\s*=\s*(?:u8|u|U|L)?R?"')
    return any(declared.search(text) for text in declarations)


def folder_of(rel):
    """The folder a tree path is ruled by: engine/<part> for the engine, the top folder otherwise."""
    parts = rel.split('/')
    if parts[0] == 'engine':
        return 'engine/' + parts[1] if len(parts) > 2 else 'engine/*'
    return parts[0]


def within(folder, prefixes):
    return any(folder == p or folder.startswith(p + '/') for p in prefixes)


def broken_rule(source_rel, target_rel):
    if source_rel == PROGRAM:
        return None
    source, target = folder_of(source_rel), folder_of(target_rel)
    for sources, forbidden, rule in RULES:
        if within(source, sources) and within(target, forbidden):
            return rule
    return None


def resolve(root, source_rel, kind, name, by_name, exists):
    """The tree path an include names, or None for a system or generated header and for one outside
    the tree. The compiler's order first: for a quoted name the including file's folder, then the
    include roots. A name found that way nowhere is looked up among the source files by its trailing
    path: it compiles only through an include folder that the layers do not have, so the file it
    reaches is the one it would be."""
    bases = [os.path.dirname(source_rel)] if kind == '"' else []
    bases += list(INCLUDE_ROOTS)
    for base in bases:
        rel = os.path.normpath(os.path.join(base, name)).replace(os.sep, '/')
        if rel.startswith('../') or rel == '..' or os.path.isabs(rel):
            continue
        path = os.path.join(root, rel)
        if path not in exists:
            exists[path] = os.path.isfile(path)
        if exists[path]:
            return rel
    tail = os.path.normpath(name).replace(os.sep, '/')
    if tail.startswith('../') or os.path.isabs(tail):
        return None
    found = [rel for rel in by_name.get(os.path.basename(tail), ()) if rel.endswith('/' + tail)]
    # Of several files of that name, the one that breaks a rule is the one to report.
    return next((rel for rel in found if broken_rule(source_rel, rel)), found[0] if found else None)


def source_files(root):
    for folder in SOURCE_FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for filename in sorted(filenames):
                if filename.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(dirpath, filename)
                    yield os.path.relpath(path, root).replace(os.sep, '/')


def read(root, rel):
    with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
        return f.read()


def check(root):
    """Every finding of the tree at root, as 'file:line: rule: detail' lines."""
    findings = []
    files = list(source_files(root))
    by_name, exists = {}, {}
    for rel in files:
        by_name.setdefault(rel.rsplit('/', 1)[-1], []).append(rel)
    for rel in files:
        try:
            text = read(root, rel)
        except OSError as error:
            findings.append(f'{rel}:0: cannot be read: {error.strerror}')
            continue
        bare = text
        # An include line can hide only in a block comment; a call in a literal or any comment.
        if '/*' in text or 'invokeMethod' in text:
            text, bare = strip_comments(text)
        for match in INCLUDE_RE.finditer(text):
            if text[text.rfind('\n', 0, match.start()) + 1:match.start()].strip(' \t'):
                continue
            target = resolve(root, rel, match.group(1), match.group(2).strip(), by_name, exists)
            rule = target and broken_rule(rel, target)
            if rule:
                line = text.count('\n', 0, match.start()) + 1
                shown = match.group(1) + match.group(2) + ('"' if match.group(1) == '"' else '>')
                findings.append(f'{rel}:{line}: {rule}: #include {shown} ({target})')
        calls = list(INVOKE_RE.finditer(bare))
        if not calls:
            continue
        # Where a variable's type is looked for: the file and its class's header, literals blanked.
        declarations = [bare]
        stem = os.path.splitext(rel)[0]
        for suffix in ('.h', '.hpp'):
            if stem + suffix != rel and os.path.isfile(os.path.join(root, stem + suffix)):
                try:
                    declarations.append(strip_comments(read(root, stem + suffix))[1])
                except OSError:
                    pass  # reported as that file's own finding
        for match in calls:
            args = call_arguments(text, match.end() - 1)
            if len(args) >= 2 and names_string(args[1], declarations):
                line = text.count('\n', 0, match.start()) + 1
                findings.append(f'{rel}:{line}: {INVOKE_RULE}: {" ".join(args[1].split())}')
    return findings


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'),
                        help='the source tree (default: the one this script is in)')
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    if not all(os.path.isdir(os.path.join(root, f)) for f in ('engine', 'gui')):
        print(f'check_layers: {root} is not a source tree (no engine/ and gui/)', file=sys.stderr)
        return 2
    findings = check(root)
    for finding in findings:
        print(finding)
    if findings:
        print(f'check_layers: {len(findings)} finding(s)', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
