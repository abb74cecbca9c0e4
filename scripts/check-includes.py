#!/usr/bin/env python3
"""Checks every quoted #include of the tree against the direction in docs/ARCHITECTURE.md.

    check-includes.py [--root DIR]          exit 1 and one line per broken include
    check-includes.py [--root DIR] --table  the folder-to-folder include counts, and the cycles

Fails on: an include against the direction (the only way a new cycle can appear), a private
header (engine/<lib>/detail/) included from outside its library, engine code including game
code, a game folder with sources that the table does not list, and a table whose game order
differs from cmake/Game.cmake.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc', '.inl')
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
# Folders that hold no code of the game's layers.
NOT_CODE = {'content', 'docs', 'scripts', 'cmake', '.ci', 'build', 'packaging'}


def read_table(root):
    """The ```layers block of docs/ARCHITECTURE.md: engine uses and the game order."""
    path = os.path.join(root, 'docs', 'ARCHITECTURE.md')
    try:
        text = open(path, encoding='utf-8').read()
    except OSError as e:
        sys.exit(f'check-includes: cannot read {path}: {e.strerror}')
    m = re.search(r'^```layers\n(.*?)^```', text, re.S | re.M)
    if not m:
        sys.exit(f'check-includes: {path} has no ```layers block')
    engine, game = {}, []
    for n, line in enumerate(m.group(1).splitlines(), 1):
        words = line.split()
        if not words:
            continue
        if words[0] == 'game':
            game = words[1:]
        elif words[0].startswith('engine/'):
            engine[words[0]] = ['engine/' + w for w in words[1:] if w != '-']
        else:
            sys.exit(f'check-includes: {path}: line {n} of the layers block: expected "engine/<lib> uses..." '
                     f'or "game folders...", got "{line.strip()}"')
    for lib, uses in engine.items():
        for u in uses:
            if u not in engine:
                sys.exit(f'check-includes: {path}: {lib} uses {u}, which the table does not list')
    return engine, game


def closure(engine):
    """Every engine library each one may reach, through the libraries it uses."""
    reach = {}

    def visit(lib, seen):
        if lib in reach:
            return reach[lib]
        if lib in seen:
            sys.exit(f'check-includes: the engine table has a cycle through {lib}')
        out = set()
        for u in engine[lib]:
            out.add(u)
            out |= visit(u, seen | {lib})
        reach[lib] = out
        return out

    for lib in engine:
        visit(lib, set())
    return reach


def files(root):
    """Tracked files and new ones git does not ignore; every file when root is no checkout."""
    try:
        out = subprocess.run(['git', '-C', root, 'ls-files', '-co', '--exclude-standard'],
                             capture_output=True, text=True, check=True).stdout.split('\n')
        return [f for f in out if f.endswith(SOURCE_ENDINGS) and os.path.exists(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for dp, dn, fn in os.walk(root):
            dn[:] = [d for d in dn if not d.startswith('.') and not d.startswith('build')]
            found += [os.path.relpath(os.path.join(dp, f), root) for f in fn if f.endswith(SOURCE_ENDINGS)]
        return found


def unit(path, engine):
    """The layer a file belongs to: engine/<lib>, a top-level folder, or None."""
    parts = path.split('/')
    if parts[0] == 'engine':
        return '/'.join(parts[:2]) if len(parts) > 2 else 'engine'
    if len(parts) == 1 or parts[0] in NOT_CODE or parts[0].startswith('build'):
        return None
    return parts[0]


def game_order_in_cmake(root):
    try:
        text = open(os.path.join(root, 'cmake', 'Game.cmake'), encoding='utf-8').read()
    except OSError:
        return None
    m = re.search(r'set\(SKYWARD_GAME_FOLDERS\s+([^)]*)\)', text)
    return m.group(1).split() if m else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    ap.add_argument('--table', action='store_true', help='print the folder-to-folder include counts')
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    engine, game = read_table(root)
    reach = closure(engine)
    rank = {g: i for i, g in enumerate(game)}
    problems = []

    cmake_order = game_order_in_cmake(root)
    if cmake_order is not None and cmake_order != [g for g in game if g != 'app']:
        problems.append('cmake/Game.cmake: SKYWARD_GAME_FOLDERS is "' + ' '.join(cmake_order) +
                        '" but docs/ARCHITECTURE.md orders the game folders "' +
                        ' '.join(g for g in game if g != 'app') + '"')

    counts = collections.Counter()
    unlisted = set()
    for path in sorted(files(root)):
        src = unit(path, engine)
        if src is None:
            continue
        if src not in engine and src not in rank and src not in ('tests', 'bench', 'engine'):
            unlisted.add(src)
            continue
        try:
            lines = open(os.path.join(root, path), encoding='utf-8', errors='replace').read().split('\n')
        except OSError:
            continue
        for n, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            if os.path.exists(os.path.join(root, name)):
                target = os.path.normpath(name)
            elif os.path.exists(os.path.join(root, os.path.dirname(path), name)):
                target = os.path.normpath(os.path.join(os.path.dirname(path), name))
            else:
                continue  # a system or generated header
            dst = unit(target, engine)
            if dst is None or dst == src:
                continue
            counts[(src, dst)] += 1
            where = f'{path}:{n}: #include "{name}"'
            if '/detail/' in target and dst.startswith('engine/'):
                problems.append(f'{where}: a private header of {dst}, which only {dst} may include')
                continue
            if dst in ('tests', 'bench'):
                if src not in ('tests', 'bench'):
                    problems.append(f'{where}: only tests and benchmarks include {dst}/')
                continue
            if src in ('tests', 'bench'):
                continue
            if src.startswith('engine'):
                if not dst.startswith('engine/'):
                    problems.append(f'{where}: the engine never includes game code ({dst}/)')
                elif src in engine and dst not in reach[src]:
                    allowed = ', '.join(sorted(reach[src])) or 'no other engine library'
                    problems.append(f'{where}: {src} may use only {allowed}')
                continue
            # A game folder (or app): the engine and every folder below it.
            if dst.startswith('engine/'):
                if dst not in engine:
                    problems.append(f'{where}: {dst} is not an engine library of the table')
                continue
            if dst not in rank:
                problems.append(f'{where}: {dst}/ is not in the table of docs/ARCHITECTURE.md')
            elif rank[dst] > rank[src]:
                problems.append(f'{where}: {src}/ is below {dst}/ and may not include it (see docs/ARCHITECTURE.md)')
    for u in sorted(unlisted):
        problems.append(f'{u}/: a folder with sources that docs/ARCHITECTURE.md does not place; add it to the table')

    if args.table:
        print_table(counts, engine, game)
        return 0
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f'check-includes: {len(problems)} include(s) against docs/ARCHITECTURE.md', file=sys.stderr)
        return 1
    print('check-includes: every include follows docs/ARCHITECTURE.md')
    return 0


def print_table(counts, engine, game):
    """Rows include columns; engine libraries fold into one row and column."""
    def fold(u):
        return 'engine' if u.startswith('engine') else u
    folded = collections.Counter()
    for (a, b), c in counts.items():
        if fold(a) != fold(b):
            folded[(fold(a), fold(b))] += c
    order = ['engine'] + game
    width = max(len(o) for o in order)
    print(' ' * width + ' ' + ' '.join(f'{o[:5]:>5}' for o in order))
    for a in order:
        print(f'{a:<{width}} ' + ' '.join(f'{folded.get((a, b), 0) or ".":>5}' for b in order))
    # Cycles between folders (engine folded), strongly connected components of two or more.
    edges = collections.defaultdict(set)
    for (a, b) in folded:
        if a in order and b in order:
            edges[a].add(b)
    index, low, stack, on, sccs, i = {}, {}, [], set(), [], [0]

    def sc(v):
        index[v] = low[v] = i[0]
        i[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                sc(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            c = []
            while True:
                w = stack.pop()
                on.discard(w)
                c.append(w)
                if w == v:
                    break
            if len(c) > 1:
                sccs.append(sorted(c))

    for v in order:
        if v not in index:
            sc(v)
    print(f'cycles: {len(sccs)}' + ''.join(f'\n  cycle: {" ".join(c)}' for c in sccs))


if __name__ == '__main__':
    sys.exit(main())
