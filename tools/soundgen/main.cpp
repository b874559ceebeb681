// soundgen: synthesises every sound effect and music loop of Emberleap into the
// folder given as the first argument. Pure code, fixed seeds: same bytes every run.
#include "SoundRun.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    try {
        return soundgen::RunAll(argv[1]) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
}
