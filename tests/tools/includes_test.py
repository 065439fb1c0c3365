#!/usr/bin/env python3
"""The direction of includes under src/: the state layer (model/) includes nothing outside
itself, textio/ nothing outside itself, and the physics folders include neither control/, app/
nor output/. Prints every include against this and fails when there is one.

Usage: includes_test.py [SRC_DIR]   (default: the src/ beside tests/)"""
import os
import re
import sys
import tempfile

PHYSICS = ('properties', 'soil', 'snow', 'residue', 'canopy', 'radiation', 'atmosphere',
           'precipitation')
ABOVE_PHYSICS = ('control/', 'app/', 'output/')
SELF_CONTAINED = ('model', 'textio')  # folders that include only their own headers
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def violations(src):
    bad = []
    for folder, _, files in sorted(os.walk(src)):
        rel = os.path.relpath(folder, src)
        top = rel.split(os.sep)[0]
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    where = f'{rel}/{name}:{n}'
                    if top in SELF_CONTAINED and not target.startswith(top + '/'):
                        bad.append(f'{where}: {top}/ includes "{target}"')
                    if top in PHYSICS and target.startswith(ABOVE_PHYSICS):
                        bad.append(f'{where}: {top}/ includes "{target}"')
    return bad


def check_the_checker():
    """A tree with one include against each rule must give exactly those three."""
    with tempfile.TemporaryDirectory() as tmp:
        files = {'model/soil.h': '#include "model/array.h"\n#include "soil/soilstate.h"\n',
                 'textio/values.h': '#include <vector>\n#include "model/array.h"\n',
                 'soil/ebsoil.cpp': '#include "soil/ebsoil.h"\n  #  include "control/model.h"\n',
                 'control/gotalm.cpp': '#include "control/model.h"\n#include "soil/ebsoil.h"\n'}
        for path, text in files.items():
            os.makedirs(os.path.join(tmp, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(tmp, path), 'w', encoding='utf-8') as f:
                f.write(text)
        found = violations(tmp)
    expected = ['model/soil.h:2', 'soil/ebsoil.cpp:2', 'textio/values.h:2']
    if sorted(b.split(': ')[0] for b in found) != expected:
        print('the include check misreads its own test tree:', found)
        return False
    return True


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'src')
    if not check_the_checker():
        return 1
    bad = violations(src)
    for b in bad:
        print(b)
    print(f'{len(bad)} includes against the layering')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
