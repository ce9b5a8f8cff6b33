#include "shell/Startup.h"

using namespace kx1;

int main(int argc, char** argv) {
    return runEngine(argc, argv);
}
