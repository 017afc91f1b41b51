#!/usr/bin/env python3
"""Writes cmake/lotes_unity.cmake: which sources of each library compile together in one batch (a unity build), and
which fuzzing harnesses the replay program compiles together.

A batch is one translation unit, so two sources that each define a file-local name of their own (a constant in an
anonymous namespace, a static function, an ajustes() accessor) cannot share one. This finds those names with a
rough reading of the sources and puts sources that share one in different batches of at most eight (sixteen for the
libraries LOTE_BIBLIOTECA names). A source the
file does not list compiles on its own, so a new source is safe until this is run again; a new file-local name that
clashes within a batch shows as a redefinition or an ambiguous call, and running this again moves it.

usage: tools/lotes_unity.py            (from the source folder; rewrites cmake/lotes_unity.cmake)
       tools/lotes_unity.py --check    (exits 1 when the file is out of date)
"""
import collections
import glob
import itertools
import os
import re
import sys

LOTE = 8
# Libraries whose batches take sixteen: compiled with the sanitizers they took about a fifth fewer CPU seconds in
# batches of sixteen than of eight (docs/ci-time.md); the season's and the race AI's did not, the others were not
# measured.
LOTE_BIBLIOTECA = {'engine': 16, 'manager_ui': 16, 'race_scene': 16}
SALIDA = 'cmake/lotes_unity.cmake'


def nombre_declarado(s):
    if s.startswith(('struct', 'class', 'enum', 'union')):
        m = re.match(r'(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)', s)
        return m and m.group(1)
    m = re.match(r'using\s+(\w+)\s*=', s)
    if m:
        return m.group(1)
    if s.startswith(('using', 'return', 'typedef', 'template', 'extern', 'friend')):
        return None
    cabeza = s.split('=')[0]
    m = re.search(r'(\w+)\s*\(', cabeza)
    if m:
        return m.group(1)
    m = re.search(r'(\w+)\s*(\[[^\]]*\])?\s*$', cabeza.split('{')[0].strip())
    return m and m.group(1)


def nombres_locales(ruta):
    """Names a source defines for itself: in an anonymous namespace, or static/const at namespace scope."""
    src = open(ruta, encoding='utf-8', errors='replace').read()
    src = re.sub(r'//.*', '', src)
    src = re.sub(r'/\*.*?\*/', '', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\])'", '0', src)
    src = re.sub(r'(?m)^\s*#.*$', '', src)
    nombres, pila, frase = set(), [], ''
    for t in re.split(r'([{};])', src):
        s = ' '.join(frase.split())
        en_espacio = all(k in ('anonimo', 'espacio') for k in pila)
        local = 'anonimo' in pila or s.startswith(('static ', 'constexpr ', 'const '))
        if t == '{':
            if re.search(r'(^|\s)namespace$', s):
                pila.append('anonimo')
            elif re.search(r'(^|\s)namespace\s+[\w:]+$', s):
                pila.append('espacio')
            else:
                if en_espacio and local and s:
                    n = nombre_declarado(s)
                    if n:
                        nombres.add(n)
                pila.append('otro')
            frase = ''
        elif t == '}':
            if pila:
                pila.pop()
            frase = ''
        elif t == ';':
            if en_espacio and local and s:
                n = nombre_declarado(s)
                if n:
                    nombres.add(n)
            frase = ''
        else:
            frase += t
    return nombres


def lotes(carpeta, patron='**/*.cpp', lote=LOTE):
    # A sub-folder with a CMakeLists.txt of its own is a library of its own.
    propias = [os.path.dirname(c) + '/' for c in glob.glob(carpeta + '/*/**/CMakeLists.txt', recursive=True)]
    fuentes = sorted(f for f in glob.glob(carpeta + '/' + patron, recursive=True)
                     if not f.endswith('/main.cpp') and not f.startswith(tuple(propias)))
    nombres = {f: nombres_locales(f) for f in fuentes}
    choques = collections.defaultdict(set)
    for a, b in itertools.combinations(fuentes, 2):
        if nombres[a] & nombres[b]:
            choques[a].add(b)
            choques[b].add(a)
    grupos = []
    # The most constrained first, each into the first batch that has room and no clash.
    for f in sorted(fuentes, key=lambda f: (-len(choques[f]), f)):
        for g in grupos:
            if len(g) < lote and not choques[f] & set(g):
                g.append(f)
                break
        else:
            grupos.append([f])
    return [sorted(os.path.relpath(f, carpeta) for f in g) for g in grupos if len(g) > 1]


def bibliotecas():
    """Each folder whose CMakeLists.txt makes a library with rodalia_library(name ...)."""
    salida = []
    for cm in sorted(glob.glob('**/CMakeLists.txt', recursive=True)):
        if cm.startswith('build') or '/build' in cm:
            continue
        m = re.search(r'^rodalia_library\((\w+)', open(cm).read(), re.M)
        if m:
            salida.append((m.group(1), os.path.dirname(cm), '**/*.cpp'))
    return salida


def texto():
    lineas = ['# Written by tools/lotes_unity.py: the sources of each library that compile together (a unity build).',
              '# Run it again after adding a source or a file-local name; a source not listed compiles on its own.']
    # The fuzzing harnesses' replay program (tests/fuzz/CMakeLists.txt) batches its harnesses alike.
    for nombre, carpeta, patron in bibliotecas() + [('fuzz_repaso', 'tests/fuzz', '*_fuzz.cpp')]:
        lineas.append(f'set(rodalia_lotes_{nombre}')
        for g in lotes(carpeta, patron, LOTE_BIBLIOTECA.get(nombre, LOTE)):
            # One quoted batch, broken between names to keep lines short.
            linea = '  "'
            for f in g:
                if len(linea) + len(f) + 2 > 118:
                    lineas.append(linea.rstrip())
                    linea = '   '
                linea += f + ' '
            lineas.append(linea.rstrip() + '"')
        lineas.append(')')
    return '\n'.join(lineas) + '\n'


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    nuevo = texto()
    if sys.argv[1:] == ['--check']:
        actual = open(SALIDA).read() if os.path.exists(SALIDA) else ''
        if actual != nuevo:
            print(f'{SALIDA} is out of date: run tools/lotes_unity.py', file=sys.stderr)
            return 1
        return 0
    if sys.argv[1:]:
        print(__doc__, file=sys.stderr)
        return 2
    with open(SALIDA, 'w') as f:
        f.write(nuevo)
    return 0


if __name__ == '__main__':
    sys.exit(main())
