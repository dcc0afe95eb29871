#!/usr/bin/env python3
"""Counts the members of a class by access: fields, methods, types.

Usage: tools/public_surface.py SOURCE_DIR CLASS HEADER [--list]
(for example: tools/public_surface.py . TKwSynEdit editor/syn_edit.h)
Runs clang's AST dump on a unit that includes HEADER and reads the class
definition (implicit members left out; overloads counted once by name)."""
import json, subprocess, sys, tempfile, os

def main():
    src, cls, header = sys.argv[1:4]
    listing = '--list' in sys.argv
    with tempfile.NamedTemporaryFile('w', suffix='.cpp', delete=False) as f:
        f.write('#include "%s"\n' % header)
        unit = f.name
    try:
        out = subprocess.run(['clang++', '-std=c++20', '-fsyntax-only', '-I', src, '-Xclang', '-ast-dump=json',
                              '-Xclang', '-ast-dump-filter=' + cls, unit], capture_output=True, text=True)
    finally:
        os.unlink(unit)
    dec = json.JSONDecoder()
    text, pos, best = out.stdout, 0, None
    while pos < len(text):
        while pos < len(text) and text[pos].isspace(): pos += 1
        if pos >= len(text): break
        node, pos = dec.raw_decode(text, pos)
        if node.get('kind') == 'CXXRecordDecl' and node.get('name') == cls and node.get('completeDefinition'):
            best = node
    if best is None:
        sys.exit('class not found: ' + (out.stderr[-2000:]))
    access = 'private' if best.get('tagUsed') == 'class' else 'public'
    kinds = {}
    seen = set()
    for n in best.get('inner', []):
        k = n.get('kind')
        if k == 'AccessSpecDecl':
            access = n['access']; continue
        if n.get('isImplicit'): continue
        name = n.get('name', '')
        if k == 'FieldDecl': group = 'fields'
        elif k in ('CXXMethodDecl', 'CXXConstructorDecl', 'CXXDestructorDecl', 'FunctionTemplateDecl'): group = 'methods'
        elif k in ('TypeAliasDecl', 'TypedefDecl', 'CXXRecordDecl', 'EnumDecl'): group = 'types'
        elif k == 'VarDecl': group = 'fields'
        else: continue
        key = (access, group, name)
        if key in seen: continue
        seen.add(key)
        kinds.setdefault((access, group), []).append(name)
    for (a, g), names in sorted(kinds.items()):
        print('%-10s %-8s %4d' % (a, g, len(names)))
        if listing: print('    ' + ' '.join(names))
    pub = sum(len(v) for (a, g), v in kinds.items() if a == 'public')
    print('public members: %d' % pub)

main()
