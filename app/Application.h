#pragma once
#include <functional>

// The program: static globals, start-up, the framework's main loop, shutdown. Returns the exit code.
int RunApplication(int argc, char** argv);

// Opens the window and the device, makes the globals in their order and runs the start-up scripts.
// False when the program cannot enter the main loop.
bool InitApp(int argc, char** argv);
