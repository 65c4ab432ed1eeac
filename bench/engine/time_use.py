#!/usr/bin/env python3
"""How talvic-engine spends a clock: plays it against itself under a time
control and reports the share of its thinking time spent on depths that the
clock then cut off and threw away.

Each move is a `go wtime/btime/winc/binc` dialogue, timed here, from the go
to the bestmove. The time thrown away is what passed between the last
finished depth's info line and the bestmove. A game ends at mate, stalemate
or the ply cap; a side whose clock runs out loses on time.

    python3 bench/engine/time_use.py build/release/tools/talvic-engine/talvic-engine \\
        --base 10 --inc 0.1 --games 8 --parallel 4

Run it by hand on a quiet machine: it measures wall time.
"""

import argparse
import statistics
import subprocess
import sys
import threading
import time

# Opening, middlegames and endgames, both sides to move (the bench's suite).
STARTS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pp2pppp/2np1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - 2 6",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 b - - 0 9",
    "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
]


class Engine:
    def __init__(self, path):
        self.process = subprocess.Popen(
            [path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1
        )

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_until(self, prefix):
        """Lines up to the one starting with prefix, each with its arrival time."""
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            lines.append((time.monotonic(), line.rstrip("\n")))
            if line.startswith(prefix):
                return lines

    def close(self):
        self.send("quit")
        self.process.wait(timeout=30)


def play(path, start, base_ms, inc_ms, max_plies, white_to_move):
    engines = [Engine(path), Engine(path)]
    for e in engines:
        e.send("uci")
        e.read_until("uciok")
        e.send("ucinewgame")
    clock = [base_ms, base_ms]
    moves = []
    record = {"think": 0.0, "thrown": 0.0, "moves": 0, "flag": None, "depths": []}
    side = 0 if white_to_move else 1  # 0 = White
    for _ in range(max_plies):
        engine = engines[side]
        engine.send("position fen " + start + (" moves " + " ".join(moves) if moves else ""))
        engine.send("isready")
        engine.read_until("readyok")
        go = "go wtime %d btime %d winc %d binc %d" % (clock[0], clock[1], inc_ms, inc_ms)
        sent = time.monotonic()
        engine.send(go)
        lines = engine.read_until("bestmove")
        answered = lines[-1][0]
        depth_lines = [(t, l) for t, l in lines if l.startswith("info depth") and " pv " in l]
        last_depth = depth_lines[-1][0] if depth_lines else sent
        think_ms = (answered - sent) * 1000
        record["think"] += think_ms
        record["thrown"] += (answered - last_depth) * 1000
        record["moves"] += 1
        if depth_lines:
            words = depth_lines[-1][1].split()
            record["depths"].append(int(words[words.index("depth") + 1]))
        clock[side] -= think_ms
        if clock[side] < 0:
            record["flag"] = "white" if side == 0 else "black"
            break
        clock[side] += inc_ms
        best = lines[-1][1].split()[1]
        if best == "0000":
            break
        moves.append(best)
        side = 1 - side
    for e in engines:
        e.close()
    return record


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("engine")
    parser.add_argument("--base", type=float, default=10.0, help="seconds on each clock")
    parser.add_argument("--inc", type=float, default=0.1, help="seconds added per move")
    parser.add_argument("--games", type=int, default=8)
    parser.add_argument("--parallel", type=int, default=4)
    parser.add_argument("--plies", type=int, default=160, help="ply cap of a game")
    args = parser.parse_args()

    base_ms, inc_ms = int(args.base * 1000), int(args.inc * 1000)
    results = [None] * args.games

    def worker(indexes):
        for i in indexes:
            start = STARTS[i % len(STARTS)]
            results[i] = play(args.engine, start, base_ms, inc_ms, args.plies, " w " in start)

    threads = [
        threading.Thread(target=worker, args=(range(k, args.games, args.parallel),))
        for k in range(args.parallel)
    ]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    think = sum(r["think"] for r in results)
    thrown = sum(r["thrown"] for r in results)
    moves = sum(r["moves"] for r in results)
    depths = [d for r in results for d in r["depths"]]
    flags = [r["flag"] for r in results if r["flag"]]
    per_game = [r["thrown"] / r["think"] for r in results if r["think"] > 0]
    print("time control %gs + %gs, %d games, %d moves" % (args.base, args.inc, args.games, moves))
    print("thinking time %.1f s, %.0f ms a move, median depth %g"
          % (think / 1000, think / max(moves, 1), statistics.median(depths) if depths else 0))
    print("thrown away %.1f s: %.1f%% of the thinking time (median game %.1f%%)"
          % (thrown / 1000, 100 * thrown / max(think, 1), 100 * statistics.median(per_game)))
    print("lost on time: %d%s" % (len(flags), " (" + ", ".join(flags) + ")" if flags else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
