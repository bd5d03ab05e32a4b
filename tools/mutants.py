#!/usr/bin/env python3
"""Mutation analysis of the whole tree: which one-line faults the tests
catch.

Each mutant changes one place of one line of a source file: a comparison
turned round, && for ||, === for !==, a constant off by one, true for false,
a statement left out. It is built in a copy of the tree and tested, fastest
tests first, stopping at the first that fails:

  the game's sources (src/)    the in-process tests (verdane_tests), then
                               every other test of the test preset but the
                               page's;
  the page's modules (web/src/) the Node tests that run the line
                               (web/tests/unit/, and web/tests/dom/ once
                               the browser tests' packages are
                               installed), none where none does; then,
                               with --browsers, the sections of the
                               browser tests in Chromium that run the line
                               (the page's build remade with the mutant),
                               none where none does;
  the service worker           every browser test in Chromium (only with
                               --browsers).

Which tests run which line is measured once, before the mutants, on the
tree as it is: each Node test alone, with Node's coverage
(NODE_V8_COVERAGE), read by tools/node_reach.mjs; the browser tests with
Chromium's coverage (VERDANE_COVERAGE), mapped to the modules' lines by
tools/page_reach.mjs. A line that no longer parses is stillborn.
The browser tests stop at their first failing check, and leave out their
checks of time.

A mutant that fails to build is stillborn; one that makes a test fail or
hang is killed; the others survive, and are listed with their line and
change, to be pinned by a test or judged equivalent. Mutants judged
equivalent are listed, each with one line on why, in
tools/mutants_equivalent.txt ("FILE: CHANGE: THE LINE AS IT STANDS  # why",
so that an entry follows its line when lines move); they are counted
apart. The score is killed / (killed + survived).

  tools/mutants.py [--jobs N] [--browsers [--browser-jobs N]] [--list] [--only LIST]
                   [--equivalents] [FILE...]

With no FILE, every file of src/ and web/src/, and the service worker. Run
from the tree's top, on a tree whose test preset has been built (and the
web preset, for --browsers). Slow: every mutant is a build and a test run;
not part of CI.
"""
import argparse
import collections
import concurrent.futures
import glob
import json
import os
import queue
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

CPP_SWAPS = [
    (r'<=', '<'), (r'>=', '>'), (r'(?<![<>=!])<(?![<=])', '<='), (r'(?<![<>=!-])>(?![>=])', '>='),
    (r'==', '!='), (r'!=', '=='), (r'&&', '||'), (r'\|\|', '&&'),
    (r'\btrue\b', 'false'), (r'\bfalse\b', 'true'),
    (r'(?<![\w.])0(?![\w.x])', '1'), (r'(?<![\w.])1(?![\w.])', '0'),
    (r'\+ 1\b', '- 1'), (r'- 1\b', '+ 1'), (r'\+\+', '--'),
]
JS_SWAPS = [
    (r'===', '!=='), (r'!==', '==='), (r'<=', '<'), (r'>=', '>'),
    (r'(?<![<>=!])<(?![<=])', '<='), (r'(?<![<>=!-])>(?![>=])', '>='),
    (r'&&', '||'), (r'\|\|', '&&'), (r'\?\?', '||'),
    (r'\btrue\b', 'false'), (r'\bfalse\b', 'true'),
    (r'(?<![\w.])0(?![\w.x])', '1'), (r'(?<![\w.])1(?![\w.])', '0'),
    (r'\+ 1\b', '- 1'), (r'- 1\b', '+ 1'), (r'\+\+', '--'), (r'--', '++'),
    (r'(?<![\w)\]])!(?!=)', ''),
]
CPP_KEEP = re.compile(r'^(const|constexpr|int|char|bool|auto|std::|ssize_t|pollfd|return\b|using\b)')
JS_KEEP = re.compile(r'^(const|let|var|return\b|import\b|export\b|function\b|async\b|await\b|\})')

SERVICE_WORKER = 'web/service-worker.js.in'


def kind_of(path):
    if path.startswith('src/'):
        return 'cpp'
    if path == SERVICE_WORKER:
        return 'worker'
    return 'js'


def every_file():
    files = sorted(glob.glob('src/**/*.cpp', recursive=True) + glob.glob('src/**/*.hpp', recursive=True))
    return files + sorted(glob.glob('web/src/*.js')) + [SERVICE_WORKER]


def in_string(code, at):
    """Whether `at` lies inside a string literal of the line (roughly)."""
    quote = None
    escaped = False
    for ch in code[:at]:
        if escaped:
            escaped = False
        elif ch == '\\':
            escaped = True
        elif quote:
            quote = None if ch == quote else quote
        elif ch in '"\'`':
            quote = ch
    return quote is not None


def mutants_of(path):
    js = kind_of(path) != 'cpp'
    swaps, keep = (JS_SWAPS, JS_KEEP) if js else (CPP_SWAPS, CPP_KEEP)
    in_comment = False
    for number, line in enumerate(open(path).read().split('\n')):
        stripped = line.strip()
        if in_comment:
            in_comment = '*/' not in stripped
            continue
        if stripped.startswith('/*'):
            in_comment = '*/' not in stripped
            continue
        code = line.split('//')[0] if '//' in line and not in_string(line, line.index('//')) else line
        stripped = code.strip()
        if not stripped or stripped.startswith(('#', '*', 'static_assert', 'namespace', '}', 'import ')):
            continue
        for pattern, replacement in swaps:
            for match in re.finditer(pattern, code):
                if not in_string(code, match.start()):
                    mutated = line[:match.start()] + replacement + line[match.end():]
                    yield number, f'{match.group(0)} -> {replacement or "(nothing)"}', mutated
                    break
        if stripped.endswith(';') and not keep.match(stripped):
            yield number, 'statement left out', ''


# No file a test writes grows past this: a mutant that writes without end
# (a game played back again and again into a file) fails its test there,
# instead of filling the disk before its time runs out.
FILE_LIMIT = 4 * 1024 ** 3


# Nor does the game's in-process test grow past this in memory (one that
# keeps all it writes, without end, would have the system kill a build
# beside it).
MEMORY_LIMIT = 4 * 1024 ** 3


def bounds(memory):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_LIMIT, FILE_LIMIT))
        if memory:
            resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
    return limit


def run(command, cwd, timeout, env=None, memory=False):
    """The command's exit status, or 'timeout'; a command that hangs (a
    mutant that loops) is stopped with every process it started."""
    with subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          start_new_session=True, env=env, preexec_fn=bounds(memory)) as process:
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            return 'timeout'


def killed(by, status):
    """A kill, and what made it: a test that failed, or one that ran out of
    time (a mutant that loops, or a machine too busy: worth a look)."""
    return f'killed: by {by}{" (timed out)" if status == "timeout" else ""}'


def test_mutant(work, path, line, browsers):
    """'stillborn', 'killed: by WHAT', 'survived' or 'unreached: WHY'
    (survived, no test running its line) for the mutant now in `work`."""
    kind = kind_of(path)
    if kind == 'cpp':
        if run(['cmake', '--build', 'build/test', '-j', '2'], work, 600) != 0:
            return 'stillborn'
        status = run(['build/test/tests/verdane_tests', '--gtest_brief=1', '--gtest_fail_fast'], work, 120,
                     memory=True)
        if status != 0:
            return killed('the in-process tests', status)
        # The other tests of the test preset, the quick ones first: gtest's
        # cases start with a capital, the page's are its own, and the
        # broken tables compile only the world's and the keys' headers.
        tables = path.endswith('.hpp') and path.startswith('src/world/')
        for selection in (r'^(transcript|options|failures|stream|terminal|map|game_files)',
                          r'^(perf|valgrind|package)', r'^(world_check|key_check)' if tables else None):
            status = selection and run(['ctest', '--test-dir', 'build/test', '-R', selection, '-j', '2',
                                        '--stop-on-failure', '--timeout', '120'], work, 900)
            if status:
                return killed(f'ctest -R {selection}', status)
        return 'survived'
    if kind == 'js':
        # A line that no longer parses breaks every test that imports its
        # module, whether or not it runs the line.
        if run(['node', '--check', path], work, 30) != 0:
            return 'stillborn'
        # The Node tests that run the line, the quickest file first; those
        # of the modules that touch the page play the program the tree's
        # top has built (a mutant of the page's script leaves it as it is).
        env = node_env(os.getcwd())
        chosen = node_reach.tests_of(path, line)
        for test_file, names in chosen:
            # (the whole page's file takes 10 s alone, more on a busy
            # machine: 120 s is a mutant that hangs)
            status = run(['node', '--test', f'--test-name-pattern={pattern_of(names)}', test_file], work, 120, env)
            if status != 0:
                return killed(os.path.basename(test_file), status)
        if not chosen and not browsers:
            return 'unreached: no Node test runs the line'
    if not browsers:
        return 'survived'
    # Only the sections of the browser tests that run the line, as the
    # tree's own build runs them (a line they never reach changes nothing
    # they see); the service worker's, and a line with no code of its own
    # in the bundle, all of them.
    sections = None if kind == 'worker' else reach.sections_of(path, line)
    if sections == []:
        return 'unreached: no browser check runs the line' if kind != 'js' or chosen else \
            'unreached: no test runs the line'
    with browser_slots:
        return in_browser(work, kind, sections)


def in_browser(work, kind, sections):
    if run(['cmake', '--build', 'build/web', '-j', '2'], work, 600) != 0:
        return 'stillborn'
    # Each browser test stops at its first failing check, and leaves out
    # its checks of time: many at once, a machine is never quiet.
    quick = {**os.environ, 'VERDANE_FIRST_FAILURE': '1', 'VERDANE_NO_TIMING': '1'}
    tests = r'browser\.chromium\.'
    if sections is not None:
        quick['VERDANE_SECTIONS'] = json.dumps([name.split(': ', 1)[1] for name in sections])
        tests += '(' + '|'.join(sorted({name.split(': ', 1)[0] for name in sections})) + ')$'
    status = run(['ctest', '--test-dir', 'build/web', '-R', tests, '-j', '3',
                  '--stop-on-failure', '--timeout', '300'], work, 900, quick)
    return killed(f'Chromium ({", ".join(sections) if sections else "every section"})', status) if status != 0 \
        else 'survived'


BROWSER_PARTS = ('transcripts', 'page', 'undo', 'app')


class Reach:
    """Which sections of the browser tests run each line of the page's
    modules, from Chromium's coverage of the tree's own build (the browser
    tests with VERDANE_COVERAGE, read by tools/page_reach.mjs)."""

    def __init__(self):
        self.mapped = {}
        self.sections = {}

    def measure(self, top):
        work = tempfile.mkdtemp(prefix='mutants-reach-')
        quiet = {**os.environ, 'VERDANE_NO_TIMING': '1'}
        files = {part: os.path.join(work, f'{part}.json') for part in BROWSER_PARTS}

        def one(part):
            return part, run(['node', 'web/tests/browser_test.mjs', 'chromium', part, 'build/web/site',
                              'tests/transcripts', work], top, 900, {**quiet, 'VERDANE_COVERAGE': files[part]})
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(BROWSER_PARTS)) as pool:
            failed = [part for part, status in pool.map(one, BROWSER_PARTS) if status != 0]
        if failed:
            sys.exit(f'the browser tests fail on the tree as it is ({", ".join(failed)}): mend them first')
        found = json.loads(subprocess.run(['node', 'tools/page_reach.mjs', 'build/web',
                                           *(f'{part}={file}' for part, file in files.items())],
                                          cwd=top, check=True, capture_output=True, text=True).stdout)
        shutil.rmtree(work, ignore_errors=True)
        self.mapped = {path: set(lines) for path, lines in found['mapped'].items()}
        self.sections = {name: (section['complete'], {path: set(lines) for path, lines in section['lines'].items()})
                         for name, section in found['sections'].items()}

    def sections_of(self, path, line):
        """The sections that run `line` of `path`, or None for every one."""
        if line not in self.mapped.get(path, ()):
            return None
        return [name for name, (complete, lines) in self.sections.items()
                if not complete or line in lines.get(path, ())]


reach = Reach()
# How many mutants are in a browser at once (--browser-jobs).
browser_slots = threading.BoundedSemaphore(1)


def node_env(top):
    """The Node tests' environment: those of the modules that touch the
    page play the program `top` has built."""
    site = os.path.join(top, 'build/web/site')
    return {**os.environ, 'VERDANE_SITE': site} if os.path.isdir(site) else dict(os.environ)


def pattern_of(names):
    """A --test-name-pattern that runs the tests named, and only them."""
    def literal(name):
        return re.sub(r'[\\^$.*+?()[\]{}|/]', lambda match: '\\' + match.group(0), name)
    return '^(?:' + '|'.join(literal(name) for name in names) + ')$'


class NodeReach:
    """Which Node tests run each line of the page's modules, from Node's own
    coverage (NODE_V8_COVERAGE) of each test run alone on the tree as it
    is, read by tools/node_reach.mjs; and how long each test file takes, to
    run the quickest first."""

    def __init__(self):
        self.files = []
        self.lines = {}

    def measure(self, top, jobs):
        files = sorted(glob.glob('web/tests/unit/*.test.mjs'))
        if os.path.isdir(os.path.join(top, 'node_modules/jsdom')):
            files += sorted(glob.glob('web/tests/dom/*.test.mjs'))
        env = node_env(top)
        work = tempfile.mkdtemp(prefix='mutants-node-reach-')

        def names_of(test_file):
            began = time.monotonic()
            out = subprocess.run(['node', '--test', '--test-reporter=tap', test_file], cwd=top, env=env,
                                 capture_output=True, text=True, timeout=300)
            if out.returncode != 0:
                sys.exit(f'{test_file} fails on the tree as it is: mend it first')
            names = [re.sub(r'\\(.)', r'\1', match) for match in re.findall(r'^ok \d+ - (.*)$', out.stdout, re.M)]
            return test_file, time.monotonic() - began, names

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            listed = list(pool.map(names_of, files))
        self.files = [test_file for test_file, _, _ in sorted(listed, key=lambda item: item[1])]
        tests = [(test_file, name) for test_file, _, names in listed for name in names]

        def one(index):
            test_file, name = tests[index]
            folder = os.path.join(work, str(index))
            out = subprocess.run(['node', '--test', '--test-reporter=tap', f'--test-name-pattern={pattern_of([name])}',
                                  test_file], cwd=top, env={**env, 'NODE_V8_COVERAGE': folder},
                                 capture_output=True, text=True, timeout=300)
            if out.returncode != 0 or not re.search(r'^# pass 1$', out.stdout, re.M):
                sys.exit(f'{test_file}: "{name}" fails when run alone on the tree as it is: mend it first\n'
                         f'{out.stdout[-2000:]}{out.stderr[-2000:]}')
            return f'{index}={folder}'
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            folders = list(pool.map(one, range(len(tests))))
        found = json.loads(subprocess.run(['node', 'tools/node_reach.mjs', top, *folders], cwd=top, check=True,
                                          capture_output=True, text=True).stdout)
        shutil.rmtree(work, ignore_errors=True)
        self.lines = {}
        for index, files_run in found.items():
            for path, lines in files_run.items():
                for line in lines:
                    self.lines.setdefault((path, line), []).append(tests[int(index)])

    def tests_of(self, path, line):
        """[(TEST_FILE, [NAME...])], the quickest file first: the tests that
        run `line` of `path`."""
        by_file = {}
        for test_file, name in self.lines.get((path, line), ()):
            by_file.setdefault(test_file, []).append(name)
        return [(test_file, by_file[test_file]) for test_file in self.files if test_file in by_file]


node_reach = NodeReach()


def make_clone(top, job, browsers, kinds):
    work = tempfile.mkdtemp(prefix=f'mutants-{job}-')
    tree = os.path.join(work, 'tree')
    shutil.copytree(top, tree, ignore=shutil.ignore_patterns('build', 'node_modules', '.git'))
    for modules in ('node_modules', 'web/node_modules'):
        if os.path.isdir(os.path.join(top, modules)):
            os.symlink(os.path.join(top, modules), os.path.join(tree, modules))
    if 'cpp' in kinds:
        subprocess.run(['cmake', '--preset', 'test'], cwd=tree, check=True, capture_output=True)
        subprocess.run(['cmake', '--build', 'build/test'], cwd=tree, check=True, capture_output=True)
    if browsers and kinds - {'cpp'}:
        subprocess.run(['cmake', '--preset', 'web'], cwd=tree, check=True, capture_output=True)
        subprocess.run(['cmake', '--build', 'build/web'], cwd=tree, check=True, capture_output=True)
    return tree


def equivalents(top):
    known = {}
    name = os.path.join(top, 'tools/mutants_equivalent.txt')
    if os.path.exists(name):
        for line in open(name):
            mutant, _, why = line.partition('  # ')
            if mutant.strip():
                known[mutant.strip()] = why.strip()
    return known


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--jobs', type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument('--browsers', action='store_true')
    parser.add_argument('--browser-jobs', type=int, default=None,
                        help='how many of the jobs may be in a browser at once (a Chromium uses several cores; '
                             'half the jobs by default)')
    parser.add_argument('--list', action='store_true', help='count the mutants, and stop')
    parser.add_argument('--only', help='a file of mutants to run, one "FILE:LINE: CHANGE" a line '
                                       '(such as the survivors of an earlier run)')
    parser.add_argument('--equivalents', action='store_true',
                        help='run the mutants judged equivalent too (else counted as judged, not run)')
    parser.add_argument('files', nargs='*')
    args = parser.parse_args()
    top = os.getcwd()
    global browser_slots
    browser_slots = threading.BoundedSemaphore(args.browser_jobs or max(1, args.jobs // 2))
    files = args.files or every_file()
    todo = [(path, *m) for path in files for m in mutants_of(path)]
    if not args.browsers:
        todo = [item for item in todo if kind_of(item[0]) != 'worker']
    known = equivalents(top)
    originals = {path: open(path).read().split('\n') for path in files}

    def entry_of(path, number, what):
        return f'{path}: {what}: {originals[path][number].strip()}'

    def judged(path, number, what):
        return entry_of(path, number, what) in known
    # An entry names its line by its text: where two mutants of the files
    # share it, it is not known which was judged, and both are run (one that
    # survives counts as judged).
    shared = collections.Counter(entry_of(*item[:3]) for item in todo)
    if args.only:
        wanted = {line.split('SURVIVED ')[-1].strip() for line in open(args.only)}
        todo = [item for item in todo
                if any(w.startswith(f'{item[0]}:{item[1] + 1}: {item[2]}:') or
                       w == f'{item[0]}:{item[1] + 1}: {item[2]}' for w in wanted)]
    for entry in sorted(k for k, count in shared.items() if count > 1 and k in known):
        print(f'run though judged: "{entry}" is the change of {shared[entry]} mutants', flush=True)
    table = {}
    for path in files:
        table[path] = {'killed': 0, 'stillborn': 0, 'survived': 0, 'equivalent': 0}
    if not args.equivalents:
        unrun = [item for item in todo if judged(*item[:3]) and shared[entry_of(*item[:3])] == 1]
        for path, *_ in unrun:
            table[path]['equivalent'] += 1
        todo = [item for item in todo if item not in unrun]
    began = time.monotonic()
    skipped = sum(row['equivalent'] for row in table.values())
    print(f'{len(todo)} mutants of {len(files)} files'
          f'{f" (and {skipped} judged equivalent, not run)" if skipped else ""}', flush=True)
    if args.list or not todo:
        return 0
    kinds = {kind_of(path) for path, *_ in todo}
    if 'js' in kinds:
        started = time.monotonic()
        node_reach.measure(top, args.jobs)
        print(f'which Node tests run each line of the page: {time.monotonic() - started:.0f} s', flush=True)
    if args.browsers and 'js' in kinds:
        started = time.monotonic()
        reach.measure(top)
        print(f'which browser checks run each line of the page: {time.monotonic() - started:.0f} s', flush=True)
    free = queue.Queue()
    clones = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for tree in pool.map(lambda job: make_clone(top, job, args.browsers, kinds), range(args.jobs)):
            clones.append(tree)
            free.put(tree)

    def one(item):
        path, number, what, mutated = item
        tree = free.get()
        source = os.path.join(tree, path)
        original = open(source).read()
        lines = original.split('\n')
        lines[number] = mutated
        try:
            open(source, 'w').write('\n'.join(lines))
            return item, test_mutant(tree, path, number + 1, args.browsers)
        finally:
            open(source, 'w').write(original)
            free.put(tree)

    survivors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (path, number, what, mutated), outcome in pool.map(one, todo):
            name = f'{path}:{number + 1}: {what}'
            # What a kill was made by, or why a survivor was never tested.
            outcome, _, detail = outcome.partition(': ')
            if outcome == 'unreached':
                outcome = 'survived'
            if outcome == 'survived' and judged(path, number, what):
                outcome = 'equivalent'
            table[path][outcome] += 1
            # Every outcome as it comes, so that a run cut short still tells.
            print(f'{outcome.upper()} {name}: {mutated.strip() or "(removed)"}'
                  f'{f" ({detail})" if detail else ""}', flush=True)
            if outcome == 'survived':
                survivors.append(f'{name}: {mutated.strip() or "(removed)"}{f" ({detail})" if detail else ""}')
    for tree in clones:
        shutil.rmtree(os.path.dirname(tree), ignore_errors=True)

    print('\n| File | Killed | Stillborn | Survived | Equivalent |\n|---|---|---|---|---|')
    totals = {'killed': 0, 'stillborn': 0, 'survived': 0, 'equivalent': 0}
    for path, row in table.items():
        if not any(row.values()):
            continue
        print(f'| {path} | {row["killed"]} | {row["stillborn"]} | {row["survived"]} | {row["equivalent"]} |')
        for key in totals:
            totals[key] += row[key]
    print(f'| all | {totals["killed"]} | {totals["stillborn"]} | {totals["survived"]} | {totals["equivalent"]} |')
    for part, test in (('the game', lambda p: kind_of(p) == 'cpp'), ('the page', lambda p: kind_of(p) != 'cpp')):
        killed = sum(row['killed'] for path, row in table.items() if test(path))
        survived = sum(row['survived'] for path, row in table.items() if test(path))
        if killed + survived:
            print(f'{part}: {100 * killed / (killed + survived):.1f} % of {killed + survived} '
                  'mutants that build and are not equivalent killed')
    print(f'{len(todo)} mutants in {(time.monotonic() - began) / 60:.1f} minutes with {args.jobs} jobs')
    print('\nSurvivors:' if survivors else '\nNo survivors.')
    for survivor in survivors:
        print(f'  {survivor}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
