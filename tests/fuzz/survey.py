#!/usr/bin/env python3
"""Hostile cases against a skyward binary, by family, with a count of what went wrong.

    tests/fuzz/survey.py BINARY CONTENT_DIR [--families scenario,content,store,kill,signal,copies,starts]
                         [--seed N] [--jobs N]

Not a test (CI runs none of it): a measurement, run against two builds to compare them. Every
case is made from a fixed seed, so two binaries meet the same cases. Each family prints one
line: cases tried, crashes (died on a signal, or a sanitizer report), hangs (past the time a
case may take), data lost, and the family's own faults."""
import argparse, json, os, random, re, shutil, signal, subprocess, sys, tempfile, time
from concurrent.futures import ThreadPoolExecutor

ESC = '\x1b'


def run(args, timeout, env=None):
    """(status, stdout, stderr, seconds); status None on a hang, negative on a signal."""
    start = time.time()
    try:
        p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, env=env)
        return p.returncode, p.stdout.decode('utf-8', 'replace'), p.stderr.decode('utf-8', 'replace'), time.time() - start
    except subprocess.TimeoutExpired as e:
        return None, '', '', time.time() - start


def crashed(status, err):
    return status is not None and (status < 0 or status >= 128 or 'Sanitizer' in err or 'runtime error' in err
                                   or 'terminate called' in err)


class Tally:
    def __init__(self, name):
        self.name, self.cases, self.crashes, self.hangs, self.lost = name, 0, 0, 0, 0
        self.faults = {}

    def fault(self, what, n=1):
        self.faults[what] = self.faults.get(what, 0) + n

    def line(self):
        extra = ''.join(', %s %d' % (k, v) for k, v in sorted(self.faults.items()))
        return '%-9s %5d cases: %d crashes, %d hangs, %d data lost%s' % (self.name, self.cases, self.crashes,
                                                                         self.hangs, self.lost, extra)


# ---------------------------------------------------------------- scenario files
def mutate_text(rng, text):
    ops = rng.randint(1, 3)
    for _ in range(ops):
        k = rng.random()
        i = rng.randrange(len(text) + 1)
        if k < 0.25 and text:
            text = text[:i] + text[i + 1:]
        elif k < 0.45:
            text = text[:i] + rng.choice('{}[],:"0123456789-.eE tfn\\') + text[i:]
        elif k < 0.6:
            text = text[:i] + rng.choice(['1e400', '-1e400', '1e39', 'NaN', '"\\u001b[31m"', '"\\u0000"', '99999999999',
                                          '[[[[[[[[[[', '{"x": ', 'null', 'true']) + text[i:]
        elif k < 0.75 and text:
            j = rng.randrange(len(text))
            a, b = sorted((i, j))
            text = text[:a] + text[a:b] * 2 + text[b:]
        else:
            text = text[:i] + chr(rng.randrange(1, 256)) + text[i:]
    return text


def misplaced_keys(doc):
    """Keys the runner reads nowhere: unknown in a screenshot, down/value on another kind of input."""
    if not isinstance(doc, dict):
        return False
    for s in doc.get('screenshots', []) if isinstance(doc.get('screenshots'), list) else []:
        if isinstance(s, dict) and set(s) - {'t', 'file'}:
            return True
    for i in doc.get('inputs', []) if isinstance(doc.get('inputs'), list) else []:
        if isinstance(i, dict) and (('down' in i and 'button' not in i and 'key' not in i) or
                                    ('value' in i and 'axis' not in i)):
            return True
    return False


def scenario_family(binary, content, seeds, rng, n, jobs, work):
    t = Tally('scenario')
    cases = []
    for k in range(n):
        seed = rng.choice(seeds)
        text = open(seed, encoding='utf-8').read()
        if k % 5 == 0:
            d = json.loads(text)
            # Structured: keys in the wrong places.
            if rng.random() < 0.5:
                d.setdefault('screenshots', [{'t': 1, 'file': 'x.png'}])
                if d['screenshots']:
                    d['screenshots'][0]['size'] = 2
            else:
                d.setdefault('inputs', []).append({'t': 0.5, 'axis': 'Throttle', 'value': 1, 'down': True})
            text = json.dumps(d)
        else:
            text = mutate_text(rng, text)
        cases.append(text)

    def one(k):
        d = os.path.join(work, 'scn%d' % k)
        os.makedirs(d, exist_ok=True)
        f = os.path.join(d, 'case.json')
        with open(f, 'w', encoding='utf-8', errors='surrogateescape') as out:
            out.write(cases[k])
        r = run([binary, '--headless', '--content-dir', content, '--data-dir', os.path.join(d, 'data'), '--scenario', f],
                timeout=120)
        shutil.rmtree(d, ignore_errors=True)
        return k, r

    with ThreadPoolExecutor(jobs) as pool:
        for k, (status, out, err, secs) in pool.map(one, range(n)):
            t.cases += 1
            text = cases[k]
            if status is None:
                t.hangs += 1
                continue
            if crashed(status, err):
                t.crashes += 1
                continue
            try:
                doc = json.loads(text)
                valid = True
            except Exception:
                doc, valid = None, False
            if status == 2:
                t.fault('rejections', 1)
                if not valid and not re.search(r'case\.json:\d+:\d+:', err):
                    t.fault('syntax errors without line and column')
            if status == 0 and valid and misplaced_keys(doc):
                t.fault('misplaced keys accepted')
            if ESC in err or ESC in out:
                t.fault('raw escape on the terminal')
    return t


# ---------------------------------------------------------------- content files
COUNT_FIELDS = ['segments', 'rings', 'maxParticles', 'burstCount', 'resolution', 'octaves']


def content_mutation(rng, content):
    files = []
    for base, _, names in os.walk(content):
        for nm in names:
            if nm.endswith('.json') and 'showcase' not in nm:
                files.append(os.path.relpath(os.path.join(base, nm), content))
    files = [f for f in files if f.split('/')[0] in ('scenes', 'aircraft', 'rigs', 'missions', 'ui')]
    rel = rng.choice(sorted(files) + ['settings.json'])
    text = open(os.path.join(content, rel), encoding='utf-8').read()
    kind = rng.choice(['huge', 'huge', 'count', 'name', 'field', 'type', 'path', 'deep', 'fanout'])
    if rel == 'settings.json':
        kind = 'huge'
    if kind == 'huge':
        nums = [m for m in re.finditer(r'(?<=[:\[, ])-?\d+(\.\d+)?(?=[,\]\s}])', text)]
        if not nums:
            text = text.replace('{', '{"comment": 1e400, ', 1)
        else:
            m = rng.choice(nums)
            text = text[:m.start()] + '1e400' + text[m.end():]
    elif kind == 'count':
        hits = [m for f in COUNT_FIELDS for m in re.finditer(r'"%s": *\d+' % f, text)]
        if not hits:
            return content_mutation(rng, content)
        m = rng.choice(hits)
        text = text[:m.start()] + m.group(0).split(':')[0] + ': ' + rng.choice(['100000000', '2000000000']) + text[m.end():]
    elif kind == 'name':
        text = re.sub(r'"name": *"[^"]*"', '"name": 5', text, count=1)
    elif kind in ('field', 'type'):
        d = json.loads(text)
        objs = [d['object']] if 'object' in d else d.get('objects', [])
        stack = list(objs)
        comps = []
        while stack:
            o = stack.pop()
            if isinstance(o, dict):
                comps += [c for c in o.get('components', []) if isinstance(c, dict)]
                stack += o.get('children', [])
        if not comps:
            return content_mutation(rng, content)
        c = rng.choice(comps)
        if kind == 'field':
            c['bogusField'] = 1
        else:
            keys = [k for k, v in c.items() if isinstance(v, (int, float)) and not isinstance(v, bool)]
            if not keys:
                c['enabled'] = 'yes'
            else:
                c[rng.choice(keys)] = 'fast'
        text = json.dumps(d, indent=1)
    elif kind == 'path':
        bad = rng.choice(['../../../../etc/passwd', '/etc/passwd', '/dev/zero', 'rigs/MainPlaneCam\\u0000x'])
        if '"template"' in text:
            text = re.sub(r'"template": *"[^"]*"', lambda m: '"template": "%s"' % bad, text, count=1)
        elif 'markers/' in text or 'rigs/' in text or 'aircraft/' in text:
            text = re.sub(r'"((missions/markers|rigs|aircraft)/[A-Za-z0-9]+)"', lambda m: '"%s"' % bad, text, count=1)
        else:
            return content_mutation(rng, content)
    elif kind == 'deep':
        d = json.loads(text)
        mark = {'name': 'DEEP-MARK'}
        if 'object' in d:
            d['object'].setdefault('children', []).append(mark)
        else:
            d['objects'].append(mark)
        deep = '{"name": "N", "children": [' * 10000 + '{"name": "Leaf"}' + ']}' * 10000
        text = json.dumps(d).replace(json.dumps(mark), deep)
    elif kind == 'fanout':
        return rel, kind, text, True
    return rel, kind, text, False


def write_fanout(content):
    os.makedirs(os.path.join(content, 'fan'), exist_ok=True)
    with open(os.path.join(content, 'fan', 'f0.json'), 'w') as f:
        json.dump({'object': {'name': 'Leaf'}}, f)
    for i in range(1, 8):
        with open(os.path.join(content, 'fan', 'f%d.json' % i), 'w') as f:
            json.dump({'object': {'name': 'F', 'children': [{'template': 'fan/f%d' % (i - 1)}] * 10}}, f)


def content_family(binary, content, rng, n, jobs, work):
    t = Tally('content')
    cases = [content_mutation(rng, content) for _ in range(n)]
    mission = os.path.join(work, 'mission.json')
    with open(mission, 'w') as f:
        json.dump({'mission': 'FirstFlight', 'autopilot': True, 'duration': 90}, f)

    def one(k):
        rel, kind, text, fan = cases[k]
        d = os.path.join(work, 'cnt%d' % k)
        shutil.copytree(content, os.path.join(d, 'content'))
        target = os.path.join(d, 'content', rel)
        if fan:
            write_fanout(os.path.join(d, 'content'))
            # The fan-out hangs under the first object of the file.
            doc = json.load(open(target))
            if 'object' in doc:
                doc['object'].setdefault('children', []).append({'template': 'fan/f7'})
            else:
                doc['objects'].append({'template': 'fan/f7'})
            text = json.dumps(doc)
        with open(target, 'w') as f:
            f.write(text)
        r = run([binary, '--headless', '--content-dir', os.path.join(d, 'content'), '--data-dir',
                 os.path.join(d, 'data'), '--scenario', mission], timeout=100)
        shutil.rmtree(d, ignore_errors=True)
        return k, r

    with ThreadPoolExecutor(jobs) as pool:
        for k, (status, out, err, secs) in pool.map(one, range(n)):
            rel, kind, _, _ = cases[k]
            t.cases += 1
            if status is None:
                t.hangs += 1
                continue
            if crashed(status, err):
                t.crashes += 1
                continue
            errors = [l[7:] for l in err.splitlines() if l.startswith('error: ')]
            if status == 0 and errors:
                t.fault('exit 0 with the error logged')
            if len(errors) > 1:
                t.fault('one error logged several times')
            if errors and status != 0 and not errors[0].startswith(rel + ':') and rel.startswith('scenes/') is False \
                    and kind in ('field', 'type', 'huge', 'name', 'count'):
                t.fault('message names another file')
            if status != 0:
                t.fault('refused with a message')
    return t


# ---------------------------------------------------------------- saved games
def make_store(binary, content, d, mission_file):
    run([binary, '--headless', '--content-dir', content, '--data-dir', d, '--scenario', mission_file], timeout=60)


def sql(db, statements):
    import sqlite3
    c = sqlite3.connect(db)
    c.executescript(statements)
    c.commit()
    c.close()


def dump(binary, d, env=None):
    status, out, err, _ = run([binary, '--prefs-dump', '--data-dir', d], timeout=30, env=env)
    try:
        return status, json.loads(out.splitlines()[0]) if out else {}
    except Exception:
        return status, {}


def store_family(binary, content, rng, jobs, work):
    t = Tally('store')
    mission = os.path.join(work, 'td.json')
    with open(mission, 'w') as f:
        json.dump({'mission': 'TakeOffDrill', 'autopilot': True, 'duration': 150}, f)
    second = os.path.join(work, 'ff.json')
    with open(second, 'w') as f:
        json.dump({'mission': 'FirstFlight', 'autopilot': True, 'duration': 150}, f)
    kinds = []
    for s in range(10):
        kinds += [('random', s), ('truncate', s), ('pages', s)]
    kinds += [('newer', 0), ('unreadable', 0), ('folder', 0), ('length', 1000000), ('length', 2 ** 31 - 1),
              ('length', -4), ('unlocked', 2 ** 31 - 1), ('cash', 2 ** 31 - 1), ('ads', 2 ** 31 - 1),
              ('cash', -2 ** 31)]

    def one(k):
        kind, v = kinds[k]
        d = os.path.join(work, 'st%d' % k)
        os.makedirs(d)
        db = os.path.join(d, 'prefs.db')
        make_store(binary, content, d, mission)
        r = random.Random(v)
        expect_kept = True  # the store holds progress that must survive
        if kind == 'random':
            open(db, 'wb').write(bytes(r.randrange(256) for _ in range(8192)))
            expect_kept = False
        elif kind == 'truncate':
            b = open(db, 'rb').read()
            open(db, 'wb').write(b[:r.randrange(1, len(b))])
            expect_kept = False
        elif kind == 'pages':
            b = bytearray(open(db, 'rb').read())
            i = r.randrange(len(b) - 512)
            b[i:i + 512] = bytes(r.randrange(256) for _ in range(512))
            open(db, 'wb').write(bytes(b))
            expect_kept = False
        elif kind == 'newer':
            sql(db, 'PRAGMA user_version = 2;')
        elif kind == 'unreadable':
            os.chmod(d, 0o777)
            os.chmod(db, 0o600)
        elif kind == 'folder':
            os.remove(db)
            os.makedirs(db)
            expect_kept = False
        elif kind == 'length':
            sql(db, "UPDATE prefs SET value = %d WHERE key = 'MissionDataLength';" % v)
        elif kind == 'unlocked':
            sql(db, "UPDATE prefs SET value = %d WHERE key = 'UnlockedVehiclesLength';" % v)
        elif kind == 'cash':
            sql(db, "UPDATE prefs SET value = %d WHERE key = 'PlayerCash';" % v)
        elif kind == 'ads':
            sql(db, "UPDATE prefs SET value = %d WHERE key = 'StartAdsAfterLevel';" % v)
        before = set(os.listdir(d))
        env = None
        args = [binary, '--headless', '--content-dir', content, '--data-dir', d, '--scenario', second]
        if kind == 'unreadable' and os.geteuid() == 0:
            args = ['setpriv', '--reuid=65534', '--regid=65534', '--clear-groups'] + args
        status, out, err, secs = run(args, timeout=60)
        if kind == 'unreadable':
            os.chmod(db, 0o644)
        moved = [f for f in os.listdir(d) if 'broken' in f and f not in before]
        size = os.path.getsize(db) if os.path.isfile(db) else 0
        dstatus, saved = dump(binary, d)
        shutil.rmtree(d, ignore_errors=True)
        return k, (status, out, err, secs, moved, saved, size, expect_kept)

    with ThreadPoolExecutor(jobs) as pool:
        for k, (status, out, err, secs, moved, saved, size, expect_kept) in pool.map(one, range(len(kinds))):
            kind, v = kinds[k]
            t.cases += 1
            if status is None or secs > 30:
                t.hangs += 1
                continue
            if crashed(status, err):
                t.crashes += 1
                continue
            if moved and expect_kept:
                t.lost += 1
                t.fault('good store moved aside')
            if expect_kept and kind in ('length', 'unlocked', 'cash', 'ads'):
                cash = saved.get('PlayerCash', {}).get('value', 0)
                if kind == 'cash' and v > 0 and cash < v:
                    t.lost += 1
                    t.fault('cash wrapped round')
                if kind == 'ads' and saved.get('StartAdsAfterLevel', {}).get('value', 0) < 0:
                    t.fault('counter wrapped round')
                if size > 4 << 20:
                    t.fault('store grew past 4 MB')
            if moved and not expect_kept:
                t.fault('damaged store moved aside')
    return t


# ---------------------------------------------------------------- kills during missions
def kill_family(binary, content, rng, n, jobs, work):
    t = Tally('kill')
    mission = os.path.join(work, 'kill.json')
    with open(mission, 'w') as f:
        json.dump({'mission': 'TakeOffDrill', 'autopilot': True, 'duration': 150}, f)
    d0 = os.path.join(work, 'k-whole')
    s0 = time.time()
    run([binary, '--headless', '--content-dir', content, '--data-dir', d0, '--scenario', mission], timeout=120)
    whole = time.time() - s0
    _, saved = dump(binary, d0)
    reward = saved.get('PlayerCash', {}).get('value', 0)
    shutil.rmtree(d0, ignore_errors=True)
    moments = [whole * 1.05 * rng.random() if k % 2 else whole * (0.75 + 0.3 * rng.random()) for k in range(n)]

    def one(k):
        d = os.path.join(work, 'k%d' % k)
        p = subprocess.Popen([binary, '--headless', '--content-dir', content, '--data-dir', d, '--scenario', mission],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(moments[k])
        p.kill()
        p.wait()
        if not os.path.exists(os.path.join(d, 'prefs.db')):
            shutil.rmtree(d, ignore_errors=True)
            return k, ('none', 0, 0, 'ok')
        import sqlite3
        try:
            c = sqlite3.connect(os.path.join(d, 'prefs.db'))
            integrity = c.execute('PRAGMA integrity_check').fetchone()[0]
            c.close()
        except Exception as e:
            integrity = str(e)
        status, saved = dump(binary, d)
        done = any(k2.startswith('MissionDataName') and v['value'] == 'TakeOffDrill' for k2, v in saved.items())
        cash = saved.get('PlayerCash', {}).get('value', 0)
        shutil.rmtree(d, ignore_errors=True)
        return k, ('done' if done else 'none', cash, status, integrity)

    # One at a time: the moments are fractions of a run measured alone.
    with ThreadPoolExecutor(1) as pool:
        for k, (state, cash, status, integrity) in pool.map(one, range(n)):
            t.cases += 1
            if status != 0:
                t.fault('store did not open')
            if integrity != 'ok':
                t.fault('integrity check failed')
            if state == 'done' and cash != reward:
                t.lost += 1
                t.fault('completed without the reward')
            if state == 'none' and cash != 0:
                t.lost += 1
                t.fault('reward without the completion')
            if state == 'done':
                t.fault('kills after the completion')
    return t


# ---------------------------------------------------------------- signals
def signal_family(binary, content, rng, n, work):
    t = Tally('signal')
    for k in range(n):
        shots = k % 2 == 1
        sig = signal.SIGTERM if k % 4 < 2 else signal.SIGINT
        d = os.path.join(work, 'sig%d' % k)
        os.makedirs(d)
        sc = {'scene': 'airfield', 'duration': 3600, 'inputs': [{'t': 0, 'axis': 'Throttle', 'value': 1}]}
        if shots:
            sc['screenshots'] = [{'t': 3500, 'file': os.path.join(d, 'late.png')}]
        f = os.path.join(d, 's.json')
        json.dump(sc, open(f, 'w'))
        trace = os.path.join(d, 'trace.jsonl')
        p = subprocess.Popen([binary, '--headless', '--content-dir', content, '--data-dir', os.path.join(d, 'data'),
                              '--scenario', f, '--trace', trace], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        time.sleep(0.5 + rng.random())
        sent = time.time()
        p.send_signal(sig)
        try:
            out, _ = p.communicate(timeout=20)
            secs = time.time() - sent
        except subprocess.TimeoutExpired:
            p.kill()
            out, _ = p.communicate()
            secs = None
        t.cases += 1
        if secs is None:
            t.hangs += 1
            t.fault('ran on after the signal')
        elif secs > 2:
            t.fault('took more than 2 s to stop')
        outcome = out.decode().strip()
        if '"stopped":"signal"' not in outcome:
            t.fault('no outcome line marked stopped')
        lines = open(trace, 'rb').read().split(b'\n') if os.path.exists(trace) else []
        if lines and lines[-1] != b'':
            t.fault('trace cut mid-line')
        status, _ = dump(binary, os.path.join(d, 'data'))
        if status != 0:
            t.fault('store did not open')
        shutil.rmtree(d, ignore_errors=True)
    return t


# ---------------------------------------------------------------- two copies
def copies_family(binary, content, n, work):
    t = Tally('copies')
    for k in range(n):
        d = os.path.join(work, 'cp%d' % k)
        os.makedirs(d)
        files = []
        for name in ('TakeOffDrill', 'FirstFlight'):
            f = os.path.join(work, 'cp-%s.json' % name)
            json.dump({'mission': name, 'autopilot': True, 'duration': 150}, open(f, 'w'))
            files.append(f)
        ps = [subprocess.Popen([binary, '--headless', '--content-dir', content, '--data-dir', d, '--scenario', f],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) for f in files]
        completed = 0
        refused = 0
        for p in ps:
            out, _ = p.communicate()
            if p.returncode == 1:
                refused += 1
            if '"status":"Complete"' in out.decode():
                completed += 1
        _, saved = dump(binary, d)
        recorded = sum(1 for k2 in saved if k2.startswith('MissionDataName'))
        t.cases += 1
        if recorded < completed:
            t.lost += completed - recorded
        if refused:
            t.fault('second copy refused', refused)
        shutil.rmtree(d, ignore_errors=True)
    return t


# ---------------------------------------------------------------- repeated starts
def starts_family(binary, content, n, jobs, work):
    t = Tally('starts')
    d = os.path.join(work, 'starts')

    def one(k):
        return run([binary, '--headless', '--frames', '30', '--scene', 'airfield', '--content-dir', content,
                    '--data-dir', d + str(k)], timeout=60)

    with ThreadPoolExecutor(8) as pool:
        for status, out, err, secs in pool.map(one, range(n)):
            t.cases += 1
            if status is None:
                t.hangs += 1
            elif crashed(status, err):
                t.crashes += 1
            elif status != 0:
                t.fault('did not start (status %d)' % status)
    for k in range(n):
        shutil.rmtree(d + str(k), ignore_errors=True)
    return t


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('binary')
    ap.add_argument('content')
    ap.add_argument('--families', default='scenario,content,store,kill,signal,copies,starts')
    ap.add_argument('--seed', type=int, default=18)
    ap.add_argument('--jobs', type=int, default=8)
    ap.add_argument('--scale', type=float, default=1.0)
    a = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    work = tempfile.mkdtemp(prefix='skyward-survey-')
    os.chmod(work, 0o755)
    seeds = [os.path.join(root, 'tests', 'scenarios', f) for f in os.listdir(os.path.join(root, 'tests', 'scenarios'))
             if f.endswith('.json')]
    seeds += [os.path.join(root, 'tests', 'fuzz', 'seeds', 'scenario', f)
              for f in os.listdir(os.path.join(root, 'tests', 'fuzz', 'seeds', 'scenario'))]
    n = lambda x: max(1, int(x * a.scale))
    try:
        for fam in a.families.split(','):
            rng = random.Random('%d-%s' % (a.seed, fam))
            if fam == 'scenario':
                t = scenario_family(a.binary, a.content, sorted(seeds), rng, n(400), a.jobs, work)
            elif fam == 'content':
                t = content_family(a.binary, a.content, rng, n(300), a.jobs, work)
            elif fam == 'store':
                t = store_family(a.binary, a.content, rng, a.jobs, work)
            elif fam == 'kill':
                t = kill_family(a.binary, a.content, rng, n(200), a.jobs, work)
            elif fam == 'signal':
                t = signal_family(a.binary, a.content, rng, n(8), work)
            elif fam == 'copies':
                t = copies_family(a.binary, a.content, n(10), work)
            elif fam == 'starts':
                t = starts_family(a.binary, a.content, n(200), a.jobs, work)
            print(t.line(), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
