#pragma once
#include <functional>

// The program: static globals, start-up, the framework's main loop, shutdown. Returns the exit code.
int RunApplication(int argc, char** argv);

// Opens the window and the device, makes the globals in their order and runs the start-up scripts.
// False when the program cannot enter the main loop.
bool InitApp(int argc, char** argv);
// Start-up's services in their order, each global made once: the cue manager, the input manager,
// the texture cache, the audio manager (started at once), the overlays, the registry, the network,
// the game object (registered), the voice. False, after the box, when the audio engine does not
// start: the program ends.
bool CreateServices();
// The script functions, the sprite definitions and main.lua; then the software cursor is switched
// off and takes its "default" animation from the definitions the scripts made.
void RunStartScripts();
