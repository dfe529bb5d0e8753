#!/usr/bin/env python3
"""Works out from the #include lines what each target of the tree links.

Each source folder is one library (see CMakeLists.txt); the app, the test support, each folder's
tests and each benchmark are targets too. A library that includes another's header from one of its
own headers exposes that library's types, so it links it PUBLIC; one that includes it only from its
.cpp files links it PRIVATE. Programs link everything PRIVATE. The output is the
target_link_libraries lines the CMake files should hold; --check fails when they hold other ones,
and says when a library includes a layer above its own.

    tools/library_deps.py            # prints the lines
    tools/library_deps.py --check    # exit status 1 when the CMake files say otherwise
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Library folders, lowest layer first: a library may include only the ones before it.
LAYERS = ["engine", "core", "net", "text", "fx", "book", "shell", "social", "extras"]
LIBRARY = {folder: ("engine" if folder == "engine" else "sb_" + folder) for folder in LAYERS}
LIBRARY["app"] = "sb_app"
LIBRARY["support"] = "test_support"

# An outside header, as included -> the imported target that provides it.
PACKAGES = [
    (r"SDL_image\.h", "PkgConfig::SDL2_IMAGE"),
    (r"png\.h", "PkgConfig::LIBPNG"),
    (r"SDL_ttf\.h", "PkgConfig::SDL2_TTF"),
    (r"SDL_mixer\.h", "PkgConfig::SDL2_MIXER"),
    (r"SDL\.h|SDL_\w+\.h", "PkgConfig::SDL2"),
    (r"curl/.*", "PkgConfig::CURL"),
    (r"sqlite3\.h", "PkgConfig::SQLITE3"),
    (r"fribidi.*\.h", "PkgConfig::FRIBIDI"),
    (r"openssl/.*", "OpenSSL::Crypto"),
    (r"nlohmann/.*", "nlohmann_json::nlohmann_json"),
    (r"thread|future|pthread\.h", "Threads::Threads"),
    (r"gtest/.*", "GTest::gtest"),
    (r"gmock/.*", "GTest::gmock"),
    (r"httplib\.h", "PkgConfig::HTTPLIB"),
    (r"benchmark/.*", "benchmark::benchmark"),
]
# Packages the engine loads with dlopen when first used (engine/services/late_library.h): its
# sources take their headers only, so the program does not load them before its first frame.
LATE_LOADED = {"PkgConfig::CURL": "curl_headers", "PkgConfig::SDL2_MIXER": "sdl2_mixer_headers",
               "PkgConfig::SDL2_IMAGE": "sdl2_image_headers", "OpenSSL::Crypto": "openssl_headers"}
# HarfBuzz and FreeType come in through a different pkg-config check in the tests and the benches.
HARFBUZZ = r"hb\.h|hb-\w+\.h|ft2build\.h"

# Links kept apart from the lines worked out here.
OPTIONAL = {"target_link_libraries(shaper_bench PRIVATE PkgConfig::HARFBUZZ)"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
MAINS = {"app/main.cpp", "tests/support/fake_server_main.cpp", "tests/support/data_setup_main.cpp"}


def files(folder):
    return sorted(p for p in (ROOT / folder).rglob("*")
                  if p.suffix in (".h", ".cpp") and str(p.relative_to(ROOT)) not in MAINS)


class Target:
    def __init__(self, name, sources, library=False, always=(), harfbuzz="", own=None):
        self.name = name
        self.sources = sources
        self.library = library
        self.always = list(always)
        self.harfbuzz = harfbuzz
        self.own = own  # the folder whose headers are this target's own

    def dependencies(self):
        """Returns {target: "PUBLIC" or "PRIVATE"}, in first-seen order."""
        found = {dep: "PRIVATE" for dep in self.always}
        for path in self.sources:
            exposed = self.library and path.suffix == ".h"
            for kind, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                dep = None
                if kind == '"':
                    top = name.split("/", 1)[0]
                    if "/" in name and top != self.own:
                        dep = LIBRARY.get(top)
                else:
                    for pattern, package in PACKAGES:
                        if re.fullmatch(pattern, name):
                            dep = LATE_LOADED.get(package, package) if self.own == "engine" else package
                            break
                    if dep is None and self.harfbuzz and re.fullmatch(HARFBUZZ, name):
                        dep = self.harfbuzz
                if dep is None or dep == self.name:
                    continue
                if exposed:
                    found[dep] = "PUBLIC"
                else:
                    found.setdefault(dep, "PRIVATE")
        return found

    def line(self):
        deps = self.dependencies()
        parts = []
        for scope in ("PUBLIC", "PRIVATE"):
            names = sorted((d for d, s in deps.items() if s == scope), key=order)
            if names:
                parts.append(scope + " " + " ".join(names))
        return "target_link_libraries(%s %s)" % (self.name, " ".join(parts))


def order(dep):
    """Our libraries lowest first, then the outside packages by name."""
    ours = list(LIBRARY.values())
    return (0, ours.index(dep), "") if dep in ours else (1, 0, dep)


def targets():
    found = [Target(LIBRARY[f], files(f), library=True, own=f) for f in LAYERS]
    found.append(Target("sb_app", files("app"), library=True, own="app"))
    found.append(Target("storybook", [ROOT / "app/main.cpp"]))
    found.append(Target("test_support", files("tests/support"), library=True, own="support",
                        harfbuzz="PkgConfig::HARFBUZZ_REFERENCE"))
    found.append(Target("fake_server", [ROOT / "tests/support/fake_server_main.cpp"]))
    found.append(Target("data_setup", [ROOT / "tests/support/data_setup_main.cpp"]))
    for folder in LAYERS + ["app"]:
        sources = files("tests/" + folder)
        if sources:
            # The test main lives in the test support.
            found.append(Target(folder + "_tests", sources, always=["test_support"],
                                harfbuzz="PkgConfig::HARFBUZZ_REFERENCE"))
    for path in sorted((ROOT / "bench").glob("*_bench.cpp")):
        # The shaper benchmark links HarfBuzz only where it is installed, apart from these lines.
        found.append(Target(path.stem, [path], own="bench"))
    return found


def layering_faults():
    faults = []
    for target in targets():
        if target.own not in LAYERS:
            continue
        below = set(LIBRARY[f] for f in LAYERS[: LAYERS.index(target.own)])
        above = set(LIBRARY.values()) - below - {target.name}
        for dep in target.dependencies():
            if dep in above:
                faults.append("%s includes %s, which is not below it" % (target.name, dep))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="fail when the CMake files link otherwise")
    args = parser.parse_args()
    for fault in layering_faults():
        print(fault, file=sys.stderr)
    lines = [t.line() for t in targets()]
    if not args.check:
        print("\n".join(lines))
        return 0
    cmake = " ".join(" ".join(p.read_text(encoding="utf-8").split())
                     for p in sorted(ROOT.glob("**/CMakeLists.txt"))
                     if not p.relative_to(ROOT).parts[0].startswith("build"))
    missing = [line for line in lines if line not in cmake]
    for line in missing:
        print("the CMake files should say: " + line, file=sys.stderr)
    # A second line for one of these targets would link something its sources do not include.
    names = set(t.name for t in targets())
    extra = [m.group(0) for m in re.finditer(r"target_link_libraries\((\S+) [^)]*\)", cmake)
             if m.group(1) in names and m.group(0) not in lines and m.group(0) not in OPTIONAL]
    for line in extra:
        print("the CMake files should not say: " + line, file=sys.stderr)
    if missing or extra:
        print("(tools/library_deps.py prints every line the #includes call for)", file=sys.stderr)
    return 1 if missing or extra or layering_faults() else 0


if __name__ == "__main__":
    sys.exit(main())
