#pragma once
// The part of the engine the file tool runs on: memory, files, every engine class the player registers and the
// file reader. Start answers false when the reader could not start (the rest is up either way).
bool StartToolEngine();
void StopToolEngine();
