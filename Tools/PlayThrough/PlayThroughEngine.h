#pragma once
// The play-through driver's engine: the player started in this process on the game's bundle, headless, on the
// virtual clock (1/60 s a player loop), its first level loaded and its touches fed by script (TouchScript.h), and
// one frame of it as the driver plays it. The driver (main.cpp) and the run scene's benchmarks
// (Benchmarks/GameRun) share it, so both time and play the same loop.
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Runtime/Player/ProgramOptions.h"

#include <string>
#include <vector>

// Starts the engine with the program's options (the bundle, level, seed, calendar, workers, screen; a non-empty
// audioOut asks for the offline output, whose mix the caller pulls) and the command line the engine parses; the
// bot plays past the lessons when skipLessons is set. Without
// startGraphicsDevice the engine runs headless with no device, as the headless player does; with it, the device is
// started between the engine's two start-up stages, where the shell starts its own (VexilStartGraphics): it makes
// the device and its back buffer of the screen's size, and answers false when it could not. False (the engine
// shut down again) when the scripts, the bundle, the device or the first level fail.
bool StartPlayThroughEngine(const ProgramOptions& options, const std::vector<const char*>& commandLine,
                            bool skipLessons, bool (*startGraphicsDevice)() = nullptr);
// One frame: the virtual clock on by 1/60 s, the queued touches of the frame fed, then the engine's player loop
// (which, with a device, draws the cameras and presents unless skipDrawing is set).
void PlayThroughFrame(bool skipDrawing = false);
// A planned gesture's touches queued (frame 0 of the plan: the next frame); false while the last is not played out.
bool PlayThroughQueueMove(const Game::PlayBot::BotMove& move);
// The bot's next gesture queued as touches when the last is played out and the board has one (a spell tap, else
// the best line shift dragged over dragFrames frames); false when nothing was queued. `what` names the move.
bool PlayThroughQueueBotMove(int dragFrames, std::string& what);
// The engine's live objects and the bytes of the script objects still reachable, after a full collection (its
// finalizers run), for the leak check across scene loads.
void PlayThroughObjectCounts(size_t& objects, size_t& scriptHeapBytes);
void StopPlayThroughEngine();
