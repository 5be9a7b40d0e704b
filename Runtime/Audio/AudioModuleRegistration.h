#pragma once
// The audio module: registers the audio classes and puts the module's creation and destruction into the module
// callbacks, so the engine's module start-up installs the audio interface (Runtime/Objects/AudioModule.h) and its
// shutdown removes it. A program calls it once, before the engine starts.
void RegisterAudioModule();

// The module's creation and destruction callbacks: install the audio interface, and remove and free it.
void InstallAudioModule();
void UninstallAudioModule();
