#pragma once
// The two process-wide tables between key codes and key names: names are what the project settings store in
// the buttons of input axes and what the shell uses to address gamepad buttons; codes index the input
// manager's key bit sets. Made once for the process; the input manager's class initialisation makes them seen
// and its cleanup unseen. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

// A key, mouse button or joystick button: 0 is "no key"; 8-322 keyboard keys; 323-329 mouse buttons 0-6;
// 330-349 button 0-19 of any joystick; 350-569 button b of joystick j (1-11) at 330 + 20 * j + b.
typedef SInt32 KeyCode;

constexpr KeyCode kNoKeyCode = 0;
constexpr KeyCode kFirstMouseButtonKeyCode = 323;
constexpr KeyCode kFirstJoystickButtonKeyCode = 330;
constexpr int kJoystickButtonsPerJoystick = 20;
constexpr int kKeyCodeCount = 570;

// Fills both tables; a second call changes nothing.
void BuildKeyNameTables();
// Hides both tables (lookups find nothing) and clears the built flag.
void DestroyKeyNameTables();
bool AreKeyNameTablesBuilt();

// The code whose name equals name byte for byte (case matters, nothing is trimmed); kNoKeyCode when no code
// has that name or the tables are not built.
KeyCode KeyCodeForName(const std::string& name);
// The name of code; empty when the code has no name (kNoKeyCode included) or the tables are not built.
std::string KeyNameForCode(KeyCode code);
