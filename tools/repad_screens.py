#!/usr/bin/env python3
"""Re-pads expected screens for a new screen height.

Every screen puts its prompt ("Command:", or "Commmand:" on the story
screen) after a fixed number of line breaks, and the blank lines that make
it so stand right before the prompt, or before the one instruction line
that some screens end with. When the height changes, every screen keeps
its text and takes as many more (or fewer) blank lines as the height grew
(or shrank): the info screen, a line shorter than the others, stays a line
shorter.

    tools/repad_screens.py OLD NEW FILE...

OLD and NEW are the line breaks before a full screen's prompt
(screen_height in src/console/console.hpp), before and after the change.

When a fixed line is added to screens (a new key's line on every square),
every screen that shows the line AFTER shows LINE below it, and gives up
one of its blank lines for it:

    tools/repad_screens.py --add-line AFTER LINE FILE...

Each FILE (a transcript's .screens, tests/cells/every_cell.screens) is
rewritten in place. A screen whose blank lines would fall below none is an
error, and no file is written.
"""
import re
import sys

PROMPT = re.compile(r"Comm?mand:")


def repad(text, grow):
    """The screens of `text`, each with `grow` more blank lines."""
    out = []
    start = 0
    for prompt in PROMPT.finditer(text):
        screen = text[start:prompt.start()]
        # The blank lines end at the prompt, or at the instruction line
        # right before it: where the screen's last line is not empty.
        at = len(screen)
        if not screen.endswith("\n\n"):
            at = screen.rfind("\n", 0, len(screen) - 1) + 1
        run = at - len(screen[:at].rstrip("\n"))
        if run + grow < 1:
            raise ValueError(f"a screen would lose its blank lines: {screen[:at][-60:]!r}")
        out.append(screen[:at - run] + "\n" * (run + grow) + screen[at:] + prompt.group())
        start = prompt.end()
    out.append(text[start:])
    return "".join(out)


def add_line(text, after, line):
    """The screens of `text`, each that shows the line `after` with `line`
    below it and one blank line fewer."""
    out = []
    start = 0
    for prompt in PROMPT.finditer(text):
        screen = text[start:prompt.end()]
        lines = screen.split("\n")
        if after in lines:
            at = lines.index(after) + 1
            screen = repad("\n".join(lines[:at] + [line] + lines[at:]), -1)
        out.append(screen)
        start = prompt.end()
    out.append(text[start:])
    return "".join(out)


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    if argv[1] == "--add-line":
        if len(argv) < 5:
            sys.exit(__doc__)
        change = lambda text: add_line(text, argv[2], argv[3])
        names = argv[4:]
    else:
        old, new = int(argv[1]), int(argv[2])
        change = lambda text: repad(text, new - old)
        names = argv[3:]
    texts = {}
    for name in names:
        with open(name, encoding="latin-1", newline="") as file:
            texts[name] = change(file.read())
    for name, text in texts.items():
        with open(name, "w", encoding="latin-1", newline="") as file:
            file.write(text)


if __name__ == "__main__":
    main(sys.argv)
