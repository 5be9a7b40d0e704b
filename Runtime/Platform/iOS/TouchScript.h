#pragma once
// Touch scripts (the programs' --input): timed touches read from a JSON file and fed, frame by frame, through the
// game view's touch entry points (VexilTouchesBegan and the others, EntryPointForwards.h) before the frame's input
// step closes the touch table's input frame, as the device's touches are. The file is outside input: everything
// in it is checked before any touch is played, and a file that is not a touch script is refused whole.
//
// The file holds one array of touches, each an object of exactly these members:
//   "frame"   integer, 0 or more: the frame of the run (0 is the first) before whose input step it is fed
//   "finger"  integer, 0 to 127: the finger it belongs to; a finger is one platform touch from began to its end
//   "phase"   "began", "moved", "stationary", "ended" or "cancelled"
//   "x", "y"  numbers, screen pixels with the origin at the bottom left, each within -100000 to 100000
// or, for a key, of exactly these:
//   "frame"   as above
//   "key"     a key's name as the input settings name it ("right", "return", "escape", "a" ...)
//   "phase"   "down" or "up"
// or, for the shown on-screen keyboard, of exactly these:
//   "frame"     as above
//   "keyboard"  "type" (with "text": the keyboard's text becomes it), "done" or "cancel" (without "text")
//   "text"      a string of at most 65536 bytes without NUL, only with "type"
// A keyboard entry in a frame where no keyboard is shown is logged and ignored.
// Entries of one frame are fed in file order; the frames may come in any order. A finger begins only while it is
// up and moves, rests or ends only while it is down, in frame order; a key goes down only while it is up and up
// only while it is down.
#include "Runtime/Platform/iOS/TouchTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TouchScriptEvent {
    int64_t frame = 0;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    // A key entry when not 0: the key's code, down or up by keyDown (finger, phase and position unused).
    int keyCode = 0;
    bool keyDown = false;
    // A keyboard entry when not None: typed text or finishing the shown keyboard.
    enum class Keyboard { None, Type, Done, Cancel };
    Keyboard keyboard = Keyboard::None;
    std::string text;
};

// The largest touch script file read, in bytes.
constexpr size_t kMaxTouchScriptBytes = 16u << 20;

// False with the reason (events left empty) when the text is not a touch script. The events come sorted by frame,
// file order kept within a frame.
bool ParseTouchScript(std::string_view text, std::vector<TouchScriptEvent>& events, std::string& error);

// Reads and checks the file and makes it the script that FeedTouchScriptFrame plays from its frame 0. False with
// the reason when it can not be read or is refused; the script installed before stays.
bool LoadTouchScript(const std::string& path, std::string& error);
// Installs parsed events (tests); an empty list removes the script.
void InstallTouchScript(std::vector<TouchScriptEvent> events);
bool HasTouchScript();
// Adds touches to the script as it plays (a driver that decides as it goes): each event's frame counts from the
// script's current frame (0: fed before the next input step), and they join the events still to come in frame
// order. Starts an empty script when there is none. The events are not checked: the caller keeps each finger's
// story whole.
void QueueTouchScriptEvents(const std::vector<TouchScriptEvent>& events);
// Whether the script has touches still to feed (false without a script).
bool TouchScriptHasPendingEvents();
// Turns on the touch-to-mouse emulation a device's platform layer starts with, for a program that plays touch
// scripts without that layer: finger 0 then drives the mouse and the GUI's input event queue.
void EmulateMouseWithScriptedTouches();
// Before each input step: the touches of the script's current frame through the touch entry points, its keys
// through the key entry point and its keyboard entries through the keyboard hooks, then the script's frame advances. Nothing without a script.
void FeedTouchScriptFrame();
// Removes the script and its fingers (the touch table keeps what it was told).
void ClearTouchScript();
