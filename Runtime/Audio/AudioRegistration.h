#pragma once
// The audio library's classes for the class registry: the audio manager and the clips. The programs and the tests
// call it before the registry is built.
void RegisterAudioClassLifecycles();
