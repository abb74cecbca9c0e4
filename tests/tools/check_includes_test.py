#!/usr/bin/env python3
"""Plants includes in a small tree laid out like the project and runs the include check on it:
each case names the files it adds and what the check must say."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
CHECK = os.path.join(ROOT, 'scripts', 'check-includes.py')

# A tree that follows the direction: every case starts from it.
BASE = {
    'engine/core/Object.h': '#pragma once\n#include "engine/math/Vector.h"\n',
    'engine/math/Vector.h': '#pragma once\n',
    'engine/render/Camera.h': '#pragma once\n#include "engine/core/Object.h"\n',
    'engine/input/Input.h': '#pragma once\n',
    'engine/ui/Canvas.cpp': '#include "engine/render/Camera.h"\n#include "engine/math/Vector.h"\n',
    'engine/physics/Rigidbody.cpp': '#include "engine/physics/detail/PhysicsWorld.h"\n',
    'engine/physics/detail/PhysicsWorld.h': '#pragma once\n',
    'progress/Save.h': '#pragma once\n#include "engine/core/Object.h"\n',
    'flight/Plane.cpp': '#include "flight/Plane.h"\n#include "progress/Save.h"\n#include <vector>\n',
    'flight/Plane.h': '#pragma once\n',
    'hud/Dash.h': '#pragma once\n#include "flight/Plane.h"\n',
    'app/Main.cpp': '#include "hud/Dash.h"\n',
    'tests/flight/T.cpp': '#include "hud/Dash.h"\n#include "Local.h"\n#include "support/Log.h"\n',
    'tests/flight/Local.h': '#pragma once\n',
    'tests/support/Log.h': '#pragma once\n',
}

CASES = [
    # name, files added or replaced, expected exit code, texts the output must contain
    ('the tree as laid out follows the direction', {}, 0, ['every include follows']),
    ('a game folder including one above it', {'flight/Up.cpp': '#include "hud/Dash.h"\n'}, 1,
     ['flight/Up.cpp:1: #include "hud/Dash.h": flight/ is below hud/']),
    ('a private engine header from game code', {'flight/Peek.cpp': '#include "engine/physics/detail/PhysicsWorld.h"\n'},
     1, ['a private header of engine/physics']),
    ('a private engine header from another engine library',
     {'engine/ui/Peek.cpp': '#include "engine/physics/detail/PhysicsWorld.h"\n'}, 1, ['a private header']),
    ('the engine including game code', {'engine/core/Bad.cpp': '#include "flight/Plane.h"\n'}, 1,
     ['the engine never includes game code']),
    ('an engine library beside another', {'engine/input/Bad.cpp': '#include "engine/render/Camera.h"\n'}, 1,
     ['engine/input may use only engine/core, engine/math']),
    ('a folder the table does not place', {'weather/Rain.cpp': '#include "flight/Plane.h"\n'}, 1,
     ['weather/: a folder with sources that docs/ARCHITECTURE.md does not place']),
    ('game code including a test helper', {'flight/T.cpp': '#include "tests/support/Log.h"\n'}, 1,
     ['only tests and benchmarks include tests/']),
    ('a cycle through two folders', {'progress/Back.cpp': '#include "flight/Plane.h"\n'}, 1,
     ['progress/ is below flight/']),
    ('the build ordering the folders otherwise',
     {'cmake/Game.cmake': 'set(SKYWARD_GAME_FOLDERS flight progress analytics ads audio cameras boosters missions menus hud '
                          'tutorials autopilot)\n'}, 1, ['SKYWARD_GAME_FOLDERS is "flight progress']),
]


def run_case(name, files, code, texts):
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, 'docs'))
        shutil.copy(os.path.join(ROOT, 'docs', 'ARCHITECTURE.md'), os.path.join(tree, 'docs'))
        os.makedirs(os.path.join(tree, 'cmake'))
        shutil.copy(os.path.join(ROOT, 'cmake', 'Game.cmake'), os.path.join(tree, 'cmake'))
        for path, text in {**BASE, **files}.items():
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            with open(os.path.join(tree, path), 'w') as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECK, '--root', tree], capture_output=True, text=True)
        out = r.stdout + r.stderr
        bad = [t for t in texts if t not in out]
        if r.returncode != code or bad:
            print(f'FAIL {name}: exit {r.returncode} (expected {code}); missing {bad}\n{out}')
            return False
        print(f'ok   {name}')
        return True


failed = sum(not run_case(*c) for c in CASES)
print(f'{len(CASES) - failed} passed, {failed} failed')
sys.exit(1 if failed else 0)
