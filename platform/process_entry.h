// The life of the process: start the libraries and the engine, run the loop until it quits, and close.

#pragma once

// Gives the exit code. A failed start-up ends the process with -1 instead of returning.
int VxPlatformMain(int argc, const char* const* argv, const char* const* envp);
