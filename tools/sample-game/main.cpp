// kx1-sample-game DIR: writes the sample game folder into DIR.

#include "SampleGame.h"

#include <cstdio>
#include <string>

using namespace kx1;

// Turns the writer's result into an exit status scripts can test: 2 for a wrong argument count, 1
// for a failed write, 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kx1-sample-game DIR\n");
        return 2;
    }
    std::string error;
    if (!sample::writeSampleGame(argv[1], &error)) {
        std::fprintf(stderr, "kx1-sample-game: %s\n", error.c_str());
        return 1;
    }
    // Only this success line goes to stdout; usage and errors go to stderr.
    std::printf("sample game written to %s\n", argv[1]);
    return 0;
}
