// artgen: paints every picture of Emberleap into the folder given as the first
// argument. The output depends on nothing but this code, so every run writes the
// same bytes.
#include "ArtRun.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_DIR\n");
        return 2;
    }
    try {
        return artgen::RunAll(argv[1]) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}
