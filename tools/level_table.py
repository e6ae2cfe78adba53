#!/usr/bin/env python3
"""The README's level table of the whole play order, from the three places that hold its parts.

  tools/level_table.py            print the table and what is missing from it
  tools/level_table.py --write    replace the table under "### The level table" in README.md
  tools/level_table.py --curve    also print the order's difficulty curve, one level a line

- the play order: `levelScenes` of the LevelsManager in content/scenes/Main.json;
- the measures: content/solutions/Difficulty.json (`leveltool solve <scene> --record ...`) and the
  presses of each stored solution (content/solutions/Level<N>[.<shape>].input);
- each level's idea and props: the README's own tables. The whole-order table is read first (so an
  idea edited there stays), then every series table ("Scene", "Idea", "Props" columns) fills the
  scenes the whole-order table lacks.
A level with no idea or no measure is listed on standard error, and --write still writes its row.
"""
import argparse
import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
HEADING = '### The level table'
COLUMNS = '| Level | Scene | Theme | Idea | Props | Fewest presses | Wins |'


def play_order():
    def find(node):
        if isinstance(node, dict):
            if node.get('type') == 'LevelsManager' and 'levelScenes' in node:
                return node['levelScenes']
            children = node.values()
        elif isinstance(node, list):
            children = node
        else:
            return None
        for child in children:
            found = find(child)
            if found is not None:
                return found
        return None

    order = find(json.loads((ROOT / 'content/scenes/Main.json').read_text()))
    if not order:
        sys.exit('level_table: content/scenes/Main.json has no LevelsManager levelScenes')
    return order


def theme(scene):
    if scene == 60 or 84 <= scene <= 103:
        return 'Christmas'
    if 104 <= scene <= 123:
        return 'Halloween'
    return 'Original'


def stored_presses(scene):
    """Presses of the shortest stored solution of a level (any screen shape), or None."""
    counts = []
    for path in sorted((ROOT / 'content/solutions').glob(f'Level{scene}.*input')):
        if not re.fullmatch(rf'Level{scene}(\.\w+)?\.input', path.name):
            continue
        words = (line.split('#')[0].split() for line in path.read_text().splitlines())
        counts.append(sum(1 for w in words if len(w) >= 2 and w[1] in ('down', 'downw')))
    return min(counts) if counts else None


def fewest_presses(measure, stored):
    """The fewest presses known to win: the solver's shortest win or the stored solution."""
    found = measure['fewest'] if measure and measure['fewest'] else None
    known = [n for n in (found, stored) if n]
    return min(known) if known else None


def cells(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]


def tables(lines):
    """(first, end) line ranges of the markdown tables in `lines`."""
    i = 0
    while i < len(lines):
        if lines[i].startswith('|'):
            j = i
            while j < len(lines) and lines[j].startswith('|'):
                j += 1
            yield i, j
            i = j
        else:
            i += 1


def scene_rows(lines, ranges=None):
    """(scene, {column name: cell}) for every row of the tables in `lines` (or `ranges` of them, in
    that order) that have a "Scene" column; the props column is named "props" whatever its heading."""
    for first, end in ranges if ranges is not None else tables(lines):
        header = [h.lower() for h in cells(lines[first])]
        if 'scene' not in header:
            continue
        names = ['props' if h.startswith('props') or h.startswith('new prop') else h for h in header]
        for line in lines[first + 2:end]:
            row = cells(line)
            m = re.fullmatch(r'(?:Level)?(\d+)', row[header.index('scene')]) if len(row) >= len(header) else None
            if m:
                yield int(m.group(1)), dict(zip(names, row))


def ideas(lines, whole):
    """scene -> (idea, props): the whole-order table first, then the series tables."""
    found = {}
    ranges = [whole] + [r for r in tables(lines) if r != whole]
    for scene, row in scene_rows(lines, ranges):
        if 'idea' in row and scene not in found:
            found[scene] = (row['idea'], row.get('props', ''))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--write', action='store_true', help='replace the table in README.md')
    parser.add_argument('--curve', action='store_true', help="also print the order's difficulty curve")
    options = parser.parse_args()
    readme = ROOT / 'README.md'
    lines = readme.read_text().split('\n')
    try:
        start = lines.index(HEADING)
    except ValueError:
        sys.exit(f'level_table: README.md has no "{HEADING}" section')
    first = next((i for i in range(start, len(lines)) if lines[i].startswith('| Level |')), None)
    if first is None:
        sys.exit(f'level_table: no table under "{HEADING}"')
    end = first
    while end < len(lines) and lines[end].startswith('|'):
        end += 1

    known = ideas(lines, (first, end))
    record = json.loads((ROOT / 'content/solutions/Difficulty.json').read_text())
    rows, missing, curve = [COLUMNS, '|---|---|---|---|---|---|---|'], [], []
    for position, scene in enumerate(play_order(), 1):
        idea, props = known.get(scene, ('', ''))
        if not idea:
            missing.append(f'Level{scene}: no idea or props in any README table')
        measure = record.get(str(scene))
        presses = fewest_presses(measure, stored_presses(scene))
        if measure is None:
            wins = 'not measured'
            missing.append(f'Level{scene}: not in content/solutions/Difficulty.json')
        else:
            wins = f"{measure['share'] * 100:.1f} % of {measure['attempts']}"
        if presses is None:
            fewest = 'none'
            missing.append(f'Level{scene}: no stored solution and no solver win')
        elif measure and measure['fewest'] == presses:
            fewest = str(presses)
        else:
            fewest = f'{presses} (stored)'
        rows.append(f'| {position} | Level{scene} | {theme(scene)} | {idea} | {props} | {fewest} | {wins} |')
        curve.append((position, scene, measure, presses))

    if options.write:
        lines[first:end] = rows
        readme.write_text('\n'.join(lines))
    else:
        print('\n'.join(rows))
    for m in missing:
        print(m, file=sys.stderr)
    if options.curve:
        for position, scene, m, presses in curve:
            share = m['share'] if m else 0.0
            bar = '#' * (0 if share <= 0 else max(1, round(-math.log10(share) * 4)))
            print(f'{position:4} Level{scene:<4} {theme(scene)[:4]} presses {presses or "-"} '
                  f'{share * 100:6.2f} % {bar if share > 0 else "(none found)"}', file=sys.stderr)
        third = len(curve) - len(curve) // 3
        for name, part in (('first third', curve[:len(curve) // 3]),
                           ('second third', curve[len(curve) // 3:third]), ('last third', curve[third:])):
            hard = sum(1 for *_, presses in part if presses and presses >= 4)
            print(f'{name}: {len(part)} levels, {hard} need 4 or more presses', file=sys.stderr)
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
