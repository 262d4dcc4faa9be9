#!/usr/bin/env python3
"""Tunes the monster strength of levels to the difficulty curve of the balance tool.

For every level the strength factor f (on the wave blood scale "hp" of its "waves" or "giftwaves"
line, and on a boss level also on the boss's blood scale) is searched by bisection so that the
automatic placement of the balance tool just wins with the level's share of the gold on the curve
(balance --share curve: 0.4 at level 101 rising to 1.58 at level 614), a curve drawn for level-1
towers; the balance check itself judges every level at real prices. The search runs on a
copy of the level sources (assetgen and zpack build a bundle per round); --write puts the found
values (times a safety margin) into assets/levels.

    tools/balance/calibrate.py --build BUILD_DIR [--levels 101,205] [--boss-only] [--jobs 3] [--write]

A boss level's waves and boss are searched together, or in two steps: --strip-boss searches its
waves alone (the level without its boss, for 0.85 of its curve share), then --boss-only the boss's
blood scale on top of them.

A level that offers no tower but the water jet is tuned, as the balance tool judges it, with every
tower type the placement may buy.
"""
import argparse
import concurrent.futures
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

MARGIN = 0.95
BOSS_WAVES = 0.85
LOW, HIGH = 0.15, 4.0


class Level:
    def __init__(self, level_id, path):
        self.id = level_id
        self.path = path
        self.hp = None
        self.boss = None
        self.towers = []
        self.lo, self.hi = LOW, HIGH


def read_levels(folder):
    levels = {}
    for name in sorted(os.listdir(folder)):
        if not re.fullmatch(r"chapter\d\.txt", name):
            continue
        current = None
        for line in open(os.path.join(folder, name), encoding="utf-8"):
            words = line.split()
            if not words:
                continue
            if words[0] == "level":
                current = Level(int(words[1]), name)
                levels[current.id] = current
            elif current and words[0] in ("waves", "giftwaves"):
                current.hp = float(words[words.index("hp") + 1])
            elif current and words[0] == "boss":
                current.boss = float(words[3])
            elif current and words[0] == "towers":
                current.towers = [int(t) for t in words[1].split("|")]
    return levels


def fmt(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text if text else "0"


def write_levels(folder, levels, factor_of, boss_only=False):
    """Rewrites the hp and boss values of the chosen levels: original x factor."""
    for name in sorted({level.path for level in levels.values()}):
        path = os.path.join(folder, name)
        out = []
        current = None
        for line in open(path, encoding="utf-8"):
            words = line.split()
            if words and words[0] == "level":
                current = levels.get(int(words[1]))
            factor = factor_of(current) if current else None
            if factor is not None and not boss_only and words and words[0] in ("waves", "giftwaves"):
                line = re.sub(r"\bhp [0-9.]+", "hp " + fmt(current.hp * factor), line)
            elif factor is not None and words and words[0] == "boss":
                words[3] = fmt(current.boss * factor)
                line = "  " + " ".join(words) + "\n"
            out.append(line)
        with open(path, "w", encoding="utf-8") as file:
            file.writelines(out)


def strip_bosses(folder, levels):
    """Makes the boss levels ordinary ones: no boss, mode 0 (their waves searched alone)."""
    for name in sorted({level.path for level in levels.values()}):
        path = os.path.join(folder, name)
        out = []
        current = None
        for line in open(path, encoding="utf-8"):
            words = line.split()
            if words and words[0] == "level":
                current = levels.get(int(words[1]))
            if current and words and (words[0] == "boss" or words[:2] == ["mode", "1"]):
                continue
            out.append(line)
        with open(path, "w", encoding="utf-8") as file:
            file.writelines(out)


def build_bundle(build, assets, work):
    stage = os.path.join(work, "stage")
    bundle = os.path.join(work, "bundle")
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(bundle, exist_ok=True)
    subprocess.run([os.path.join(build, "tools/assetgen/assetgen"), assets, stage], check=True,
                   stdout=subprocess.DEVNULL)
    package = os.path.join(bundle, "001.zpk")
    if os.path.exists(package):
        os.remove(package)
    subprocess.run([os.path.join(build, "tools/zpack/zpack"), "pack", os.path.join(stage, "package"), package],
                   check=True, stdout=subprocess.DEVNULL)
    return bundle


def placed_wins(build, bundle, level, share):
    args = [os.path.join(build, "tools/balance/balance"), "--bundle", bundle, "--level", str(level.id),
            "--share", share, "--max-steps", "40000"]
    out = subprocess.run(args, capture_output=True, text=True).stdout
    found = re.search(r"\| placed (\w+)", out)
    return found is not None and found.group(1) == "won"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="build folder with assetgen, zpack and balance")
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "../../assets"))
    parser.add_argument("--levels", default="", help="comma-separated level ids (default: all)")
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--boss-only", action="store_true",
                        help="search the boss's blood scale alone (the waves keep their strength)")
    parser.add_argument("--strip-boss", action="store_true",
                        help="search the waves of the boss levels alone, without the boss, for %.2f of their "
                             "curve share" % BOSS_WAVES)
    parser.add_argument("--write", action="store_true", help="write the result into assets/levels")
    options = parser.parse_args()

    assets = os.path.abspath(options.assets)
    levels = read_levels(os.path.join(assets, "levels"))
    if options.levels:
        chosen = {int(text) for text in options.levels.split(",")}
        levels = {k: v for k, v in levels.items() if k in chosen}
    if options.boss_only or options.strip_boss:
        levels = {k: v for k, v in levels.items() if v.boss is not None}
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    os.environ.update(env)
    with tempfile.TemporaryDirectory(prefix="calibrate-") as work:
        copy = os.path.join(work, "assets")
        shutil.copytree(assets, copy)
        # Private copies of the tools: a rebuild of the build folder meanwhile does not touch the search.
        tools = os.path.join(work, "build")
        for tool in ("tools/assetgen/assetgen", "tools/zpack/zpack", "tools/balance/balance"):
            os.makedirs(os.path.dirname(os.path.join(tools, tool)), exist_ok=True)
            shutil.copy2(os.path.join(options.build, tool), os.path.join(tools, tool))
        options.build = tools
        for round_number in range(options.rounds):
            write_levels(os.path.join(copy, "levels"), levels, lambda level: math.sqrt(level.lo * level.hi),
                         options.boss_only)
            if options.strip_boss:
                strip_bosses(os.path.join(copy, "levels"), levels)
            bundle = build_bundle(options.build, copy, work)
            with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
                share = "curve*" + str(BOSS_WAVES) if options.strip_boss else "curve"
                results = dict(zip(levels, pool.map(lambda lv: placed_wins(options.build, bundle, lv, share),
                                                    levels.values())))
            for level_id, won in results.items():
                level = levels[level_id]
                middle = math.sqrt(level.lo * level.hi)
                if won:
                    level.lo = middle
                else:
                    level.hi = middle
            print(f"round {round_number + 1}: " + " ".join(
                f"{k}:{math.sqrt(v.lo * v.hi):.2f}" for k, v in sorted(levels.items())), flush=True)
    for level_id, level in sorted(levels.items()):
        edge = " (at the search edge)" if level.lo <= LOW * 1.01 or level.hi >= HIGH * 0.99 else ""
        waves = "" if options.boss_only else f" hp {fmt(level.hp * level.lo * MARGIN)}"
        boss = f" boss {fmt(level.boss * level.lo * MARGIN)}" if level.boss and not options.strip_boss else ""
        print(f"{level_id} factor {level.lo:.3f}{waves}{boss}{edge}")
    if options.write:
        write_levels(os.path.join(assets, "levels"), levels, lambda level: level.lo * MARGIN, options.boss_only)
        if options.strip_boss:
            # Only the waves were searched: the boss keeps its blood scale.
            write_levels(os.path.join(assets, "levels"), levels, lambda level: 1.0, True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
