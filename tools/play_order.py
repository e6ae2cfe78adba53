#!/usr/bin/env python3
"""Authors the play order (`levelScenes` in content/scenes/Main.json) from the levels' measures.

  tools/play_order.py            print the order it would write, with each level's difficulty
  tools/play_order.py --write    write it into content/scenes/Main.json

The first ten levels keep the teaching order. Every other level belongs to a series that keeps its
own order, so that a prop is met alone before the levels that combine it: the older ordinary levels
and the first levels of each theme in the order they have now, the newer levels by scene number.
Each series has a window of places in the game; place by place, a greedy merge takes the level of
the series furthest behind its window, nudged towards a difficulty curve that rises to the end with
a rest after every peak of four. A level may come up to two places ahead of its series if it brings
no new prop; levels that need four or more presses are kept for the last third; two levels of one
theme never follow each other; the finale closes the game. Then `tools/level_table.py --write`.
"""
import argparse
import json
import math
import re
import sys

from level_table import ROOT, fewest_presses, play_order, scene_rows, stored_presses, theme

FINALE = 81
TEACHING = list(range(1, 11))
# Names in backticks in a Props cell that are scenery or the field's own pieces, not props to meet.
NOT_PROPS = {'Box', 'Wall', 'Floor', 'RestartArea', 'MoveLeftRight', 'HalloweenCandies', 'SnowyHouse',
             'SnowyPine', 'Mountains', 'Windmill', 'Dusk', 'Lake', 'Canyon', 'Seaside', 'Orchard', 'SnowyTown',
             'WinterForest', 'Workshop', 'FrozenLake', 'Rooftops', 'Graveyard', 'HauntedHouse', 'PumpkinField',
             'DeadForest'}


def level_props():
    """scene -> the props named in backticks in its rows of the README's tables."""
    props = {}
    for scene, row in scene_rows((ROOT / 'README.md').read_text().split('\n')):
        props.setdefault(scene, set()).update(re.findall(r'`([A-Z][A-Za-z]+)`', row.get('props', '')))
    return {scene: names - NOT_PROPS for scene, names in props.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--write', action='store_true', help='write the order into content/scenes/Main.json')
    options = parser.parse_args()

    current = play_order()
    scenes = sorted(set(current))
    record = json.loads((ROOT / 'content/solutions/Difficulty.json').read_text())
    props = level_props()
    presses = {n: fewest_presses(record.get(str(n)), stored_presses(n)) or 0 for n in scenes}

    def score(n):
        share = record.get(str(n), {}).get('share', 0)
        hardness = 3.6 if share <= 0 else min(3.6, max(1.0, -math.log10(share)))
        return 0.7 * presses[n] + 0.8 * hardness

    rest = [n for n in scenes if n not in TEACHING and n != FINALE]
    ordinary = [n for n in rest if theme(n) == 'Original']
    christmas = [n for n in rest if theme(n) == 'Christmas']
    halloween = [n for n in rest if theme(n) == 'Halloween']
    older = [n for n in current if n in ordinary and (n <= 36 or 51 <= n <= 56)]
    series = {  # levels, and the window of the game (fractions after the teaching order) they keep to
        'ordinary, older': (older, 0.0, 0.46),
        'ordinary, newer': ([n for n in ordinary if n not in older], 0.40, 1.0),
        'Christmas, first': ([n for n in current if n in christmas and n <= 90], 0.02, 0.45),
        'Christmas, later': ([n for n in christmas if n > 90], 0.42, 1.0),
        'Halloween, first': ([n for n in current if n in halloween and n <= 112], 0.05, 0.48),
        'Halloween, later': ([n for n in halloween if n > 112], 0.45, 1.0),
    }
    places = len(scenes) - len(TEACHING)

    def target(position):
        step = position - len(TEACHING)
        return 2.4 + 4.2 * step / places + [-0.2, 0.2, 0.5, 0.8, -1.4][step % 5]

    order = [n for n in TEACHING if n in scenes]
    seen = set().union(*(props.get(n, set()) for n in order))
    done = {name: 0 for name in series}
    overtaken = {}
    while len(order) < len(scenes) - (FINALE in scenes):
        position = len(order) + 1
        part = (position - len(TEACHING) - 0.5) / places
        best = None
        for name, (levels, start, end) in series.items():
            waiting = [n for n in levels if n not in order]
            if not waiting or part < start - 0.02:
                continue
            behind = min(max((part - start) / (end - start), 0), 1) * len(levels) - done[name]
            behind += max(0.0, part - end) * places
            for ahead, n in enumerate(waiting[:3]):
                fresh = props.get(n, set()) - seen
                if ahead and (fresh or done[name] == 0 or overtaken.get(waiting[0], 0) >= 1):
                    continue
                cost = 0.35 * abs(score(n) - target(position)) - behind + 0.3 * ahead
                cost += 4.0 * max(0, len(fresh) - 1)
                if presses[n] >= 4:
                    cost += 1.5 if part < 0.62 else -1.5
                if theme(n) != 'Original' and theme(order[-1]) == theme(n):
                    cost += 3.0
                if best is None or cost < best[0]:
                    best = (cost, name, n, waiting[0])
        _, name, n, head = best
        if head != n:
            overtaken[head] = overtaken.get(head, 0) + 1
        order.append(n)
        done[name] += 1
        seen |= props.get(n, set())
    if FINALE in scenes:
        order.append(FINALE)

    met = set()
    for n in order:
        if len(props.get(n, set()) - met) > 1:
            print(f'Level{n} brings {len(props[n] - met)} new props at once: {sorted(props[n] - met)}', file=sys.stderr)
        met |= props.get(n, set())
    for position, n in enumerate(order, 1):
        print(f'{position:4} Level{n:<4} {theme(n)[:4]} presses {presses[n]} score {score(n):4.1f} '
              f'target {target(position):4.1f}')
    last = order[len(order) - len(order) // 3:]
    print(f'last third: {sum(presses[n] >= 4 for n in last)} of {len(last)} levels need four or more presses')

    if options.write:
        path = ROOT / 'content/scenes/Main.json'
        text = path.read_text()
        m = re.search(r'"levelScenes": \[([^\]]*)\]', text)
        indent = re.search(r'\n(\s*)\d', m.group(1)).group(1)
        listed = '\n' + ',\n'.join(indent + str(n) for n in order) + '\n' + indent[:-1]
        path.write_text(text[:m.start(1)] + listed + text[m.end(1):])
    return 0


if __name__ == '__main__':
    sys.exit(main())
