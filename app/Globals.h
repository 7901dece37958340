#pragma once
// The composition of the program's globals: what is made before start-up, and the order in which
// everything goes at shutdown. Each global is declared with its class (TheCueManager in
// script/CueManager.h, TheAudioManager in audio/AudioManager.h, ...), null until made and again
// after deletion; start-up (app/Application.h) makes the services in their order.

// Made before start-up: the mouse cursor, the GUI manager, the window title and the flags.
void InitGlobals();
// Deletes the globals in their fixed order: the game object with what it holds before the
// registry, and the registry before the services the script objects still reach while they die.
void ShutdownGlobals();
