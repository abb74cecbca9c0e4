#!/usr/bin/env python3
"""Measures how each aircraft of the catalogue flies, with scenarios on the airfield, and
prints the README's handling table.

  take-off   full throttle from the runway's threshold, stick held slightly back: the
             distance rolled and flown until 10 m up (the game's take-off) and the time
  top speed  the highest speed readout in 70 s at full throttle: a climb for 18 s, then the
             nose held level
  turn rate  full right stick at full throttle from level flight 6 s after that climb (well
             inside the edge of the map, where the game would turn the aircraft): degrees of
             heading per second over seconds 1 to 5 of the turn (a full-stick turn is steep and
             loses height: the height lost in its first 5 s is given too)

The helicopter lifts off with its engine-force slider at the top; its top speed is flown
with full forward stick and the slider at 71 percent (about level), its turn with full
sideways stick and the slider at 55 percent.

    scripts/measure-aircraft.py [build/app/skyward]
"""
import json, math, os, subprocess, sys, tempfile

here = os.path.dirname(os.path.abspath(__file__))
binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build', 'app', 'skyward')


def run(scenario, work):
    path = os.path.join(work, 'run.json')
    trace = os.path.join(work, 'trace.jsonl')
    with open(path, 'w') as f:
        json.dump(scenario, f)
    out = subprocess.run([binary, '--headless', '--data-dir', work, '--scenario', path, '--trace', trace],
                         capture_output=True, text=True, check=True).stdout
    outcome = json.loads(out.strip().splitlines()[-1])
    steps = [json.loads(line) for line in open(trace)]
    return outcome, steps


def axis(t, name, value):
    return {"t": t, "axis": name, "value": value}


def heading_rate(steps, t0, t1):
    pts = [s for s in steps if t0 <= s['t'] <= t1]
    turned = 0.0
    for a, b in zip(pts, pts[1:]):
        d = (b['euler'][1] - a['euler'][1] + 180) % 360 - 180
        turned += d
    return turned / (pts[-1]['t'] - pts[0]['t'])


def measure(plane, work):
    name, heli = plane['PlaneName'], plane['isHelicopter']
    base = {"scene": "airfield", "aircraft": name}
    row = {"name": name}
    # Take-off.
    if heli:
        o, steps = run(dict(base, duration=20, inputs=[axis(0, "Throttle", 1)]), work)
    else:
        o, steps = run(dict(base, duration=40, inputs=[axis(0, "Throttle", 1), axis(0, "Vertical", -0.15)]), work)
    start = steps[0]['position']
    up = next((s for s in steps if s['m_HasTakenFlight']), None)
    row['crashed'] = o['PlaneCrashed']
    if up:
        row['takeoff_m'] = math.hypot(up['position'][0] - start[0], up['position'][2] - start[2])
        row['takeoff_s'] = up['t'] - steps[0]['t']
    # Top speed.
    if heli:
        inputs = [axis(0, "Throttle", 1), axis(6, "Throttle", 0.42), axis(6, "Vertical", 1)]
    else:
        inputs = [axis(0, "Throttle", 1), axis(0, "Vertical", -0.15), axis(18, "Vertical", 0)]
    o, steps = run(dict(base, duration=70, inputs=inputs), work)
    row['top_speed'] = max(s['speed'] for s in steps)
    row['crashed'] |= o['PlaneCrashed']
    # Turn rate.
    if heli:
        inputs = [axis(0, "Throttle", 1), axis(6, "Throttle", 0.1), axis(10, "Horizontal", 1)]
        turn_from = 10
    else:
        inputs = [axis(0, "Throttle", 1), axis(0, "Vertical", -0.15), axis(18, "Vertical", 0), axis(24, "Horizontal", 1)]
        turn_from = 24
    o, steps = run(dict(base, duration=turn_from + 6, inputs=inputs), work)
    row['turn_rate'] = abs(heading_rate(steps, turn_from + 1, turn_from + 5))
    at = lambda t: next(s for s in steps if s['t'] >= t)
    row['turn_loss'] = at(turn_from)['position'][1] - at(turn_from + 5)['position'][1]
    if not heli:
        inputs[-1] = axis(turn_from, "Horizontal", 0.3)
        o, steps = run(dict(base, duration=turn_from + 11, inputs=inputs), work)
        row['gentle_rate'] = abs(heading_rate(steps, turn_from + 3, turn_from + 10))
        row['gentle_bank'] = sum(s['RollAngle'] for s in steps[-300:]) / 300 * 57.3
    row['crashed'] |= o['PlaneCrashed']
    return row


def main():
    listing = subprocess.run([binary, '--headless', '--list-aircraft'], capture_output=True, text=True,
                             check=True).stdout
    planes = json.loads(listing)
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for p in planes:
            r = measure(p, work)
            r.update(p)
            rows.append(r)
    print("| Aircraft | Kind | Take-off distance | Take-off time | Top speed | Turn rate, full stick | Height lost in 5 s of turn |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        kind = "helicopter" if r['isHelicopter'] else ("seaplane" if r['isWaterPlane'] else "")
        dist = "%.0f m" % r['takeoff_m'] if 'takeoff_m' in r else "-"
        t = "%.1f s" % r['takeoff_s'] if 'takeoff_s' in r else "-"
        flag = " (crashed!)" if r['crashed'] else ""
        print("| %s | %s | %s | %s | %.0f | %.0f deg/s | %.0f m |%s" % (r['name'], kind, dist, t, r['top_speed'],
                                                                       r['turn_rate'], r.get('turn_loss', 0), flag))
        if 'gentle_rate' in r and os.environ.get('GENTLE'):
            print("   gentle: %.1f deg/s at %.0f deg bank" % (r['gentle_rate'], r['gentle_bank']))


if __name__ == '__main__':
    main()
