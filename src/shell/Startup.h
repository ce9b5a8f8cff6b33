#pragma once
// The program's start-up, frame loop and shutdown.

// Runs the program with its command line; answers the process's exit code.
int runEngine(int argc, char** argv);
