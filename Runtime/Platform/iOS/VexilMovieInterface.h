#pragma once
// The shell's full-screen movie operations, registered while its classes load (before the engine starts) and
// called by the engine: play a movie over the game, and stop the one playing. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

struct VexilMovieInterface {
    // Path inside the bundle or URL (UTF-8), background colour (red, green, blue, alpha), control mode and
    // scaling mode indices.
    void (*play)(const char* pathOrURL, float red, float green, float blue, float alpha, SInt32 controlMode,
                 SInt32 scalingMode);
    // Stops the movie that is playing, if any.
    void (*finish)();
};

// Copies the record whole; null entries stay null.
void VexilRegisterMovieInterface(const VexilMovieInterface& movieInterface);
// Both entries empty until the shell registers its interface.
const VexilMovieInterface& GetVexilMovieInterface();
