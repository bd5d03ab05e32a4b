#!/usr/bin/env python3
"""Mutation analysis of the game's sources: which one-line faults the tests
catch.

Each mutant changes one place of one line of a source file (a comparison
turned round, && for ||, a constant off by one, true for false, a statement
left out) and is built in a copy of the tree and run against the test cases
that TESTS names (a CTest regular expression). A mutant that fails to build,
makes a test fail or hang, is killed (one that does not build is counted
apart, as stillborn); the others survive, and are listed with the line and
the change, to be pinned by a test or judged equivalent.

  tools/mutants.py [--jobs N] [--tests REGEX] FILE...    (from the tree's top)

Slow: every mutant is a build and a test run. Not part of CI.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

SWAPS = [
    (r'<=', '<'), (r'>=', '>'), (r'(?<![<>=!])<(?![<=])', '<='), (r'(?<![<>=!-])>(?![>=])', '>='),
    (r'==', '!='), (r'!=', '=='), (r'&&', '||'), (r'\|\|', '&&'),
    (r'\btrue\b', 'false'), (r'\bfalse\b', 'true'),
    (r'(?<![\w.])0(?![\w.x])', '1'), (r'(?<![\w.])1(?![\w.])', '0'),
    (r'\+ 1\b', '- 1'), (r'- 1\b', '+ 1'), (r'\+\+', '--'),
]


def mutants_of(path):
    lines = open(path).read().split('\n')
    for number, line in enumerate(lines):
        code = line.split('//')[0]
        stripped = code.strip()
        if not stripped or stripped.startswith(('#', '*', 'static_assert', 'namespace', '}')):
            continue
        for pattern, replacement in SWAPS:
            # Inside string literals nothing is changed.
            if '"' in code:
                continue
            match = re.search(pattern, code)
            if match:
                mutated = line[:match.start()] + replacement + line[match.end():]
                yield number, f'{match.group(0)} -> {replacement}', mutated
        if stripped.endswith(';') and not re.match(r'^(const|constexpr|int|char|bool|auto|std::|'
                                                   r'ssize_t|pollfd|return\b)', stripped):
            yield number, 'statement left out', ''


def run(top, build_args, tests, path, number, what, mutated, work):
    tree = os.path.join(work, 'tree')
    source = os.path.join(tree, path)
    original = open(source).read().split('\n')
    changed = list(original)
    changed[number] = mutated
    open(source, 'w').write('\n'.join(changed))
    try:
        built = subprocess.run(['ninja', '-C', os.path.join(work, 'build')], capture_output=True)
        if built.returncode != 0:
            return 'stillborn'
        tested = subprocess.run(['ctest', '--test-dir', os.path.join(work, 'build'), '-R', tests,
                                 '-j', '4', '--timeout', '60', '--stop-on-failure'],
                                capture_output=True, text=True)
        return 'survived' if tested.returncode == 0 else 'killed'
    finally:
        open(source, 'w').write('\n'.join(original))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--tests', default='.')
    parser.add_argument('files', nargs='+')
    args = parser.parse_args()
    top = os.getcwd()
    work_dirs = []
    for job in range(args.jobs):
        work = tempfile.mkdtemp(prefix=f'mutants-{job}-')
        shutil.copytree(top, os.path.join(work, 'tree'),
                        ignore=shutil.ignore_patterns('build', 'node_modules', '.git'))
        subprocess.run(['cmake', '-S', os.path.join(work, 'tree'), '-B', os.path.join(work, 'build'),
                        '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=RelWithDebInfo'], check=True,
                       capture_output=True)
        subprocess.run(['ninja', '-C', os.path.join(work, 'build')], check=True, capture_output=True)
        work_dirs.append(work)
    todo = [(path, *m) for path in args.files for m in mutants_of(path)]
    print(f'{len(todo)} mutants of {", ".join(args.files)}', flush=True)
    from concurrent.futures import ThreadPoolExecutor
    import queue
    free = queue.Queue()
    for work in work_dirs:
        free.put(work)

    def one(item):
        work = free.get()
        try:
            return item, run(top, None, args.tests, *item, work)
        finally:
            free.put(work)

    counts = {}
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (path, number, what, mutated), outcome in pool.map(one, todo):
            key = outcome.split(' ')[0]
            counts[key] = counts.get(key, 0) + 1
            if key == 'survived':
                print(f'SURVIVED {path}:{number + 1}: {what}: {mutated.strip() or "(removed)"}', flush=True)
    print(', '.join(f'{n} {k}' for k, n in sorted(counts.items())))
    for work in work_dirs:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
