#include "Runtime/Player/KeyNames.h"

#include <cstdio>
#include <map>

namespace {

typedef std::map<KeyCode, std::string> CodeToNameTable;
typedef std::map<std::string, KeyCode> NameToCodeTable;

// The names never change: both tables are made once for the process, at the first build, and kept (an engine
// started again in the same process, as the fuzz targets and tests do, finds them made). The built flag
// decides whether lookups see them.
struct KeyNameTables {
    CodeToNameTable codeToName;
    NameToCodeTable nameToCode;
};
const KeyNameTables* gKeyNameTables = nullptr;
bool gBuilt = false;

struct FixedName {
    KeyCode code;
    const char* name;
};

const FixedName kControlKeys[] = {{8, "backspace"}, {9, "tab"},     {12, "clear"}, {13, "return"},
                                  {19, "pause"},    {27, "escape"}, {32, "space"}};

const FixedName kKeypadAndNavigationKeys[] = {{266, "[.]"},  {267, "[/]"},   {268, "[*]"},     {269, "[-]"},
                                              {270, "[+]"},  {271, "enter"}, {272, "equals"},  {273, "up"},
                                              {274, "down"}, {275, "right"}, {276, "left"},    {277, "insert"},
                                              {278, "home"}, {279, "end"},   {280, "page up"}, {281, "page down"}};

// Codes 300 to 322 in order.
const char* const kModifierAndSystemKeys[] = {
    "numlock",      "caps lock", "scroll lock", "right shift", "left shift",  "right ctrl", "left ctrl", "right alt",
    "left alt",     "right cmd", "left cmd",    "left super",  "right super", "alt gr",     "compose",   "help",
    "print screen", "sys req",   "break",       "menu",        "power",       "euro",       "undo"};

void Enter(CodeToNameTable& table, KeyCode code, const std::string& name) { table[code] = name; }

void EnterFormatted(CodeToNameTable& table, KeyCode code, const char* format, int value)
{
    char buffer[100];
    snprintf(buffer, sizeof(buffer), format, value);
    Enter(table, code, buffer);
}

void FillCodeTable(CodeToNameTable& table)
{
    for (const FixedName& key : kControlKeys)
        Enter(table, key.code, key.name);
    // Printable keys are named by their own character; 37 and the upper-case letters have no key.
    for (KeyCode code = 33; code <= 64; ++code) {
        if (code != 37)
            Enter(table, code, std::string(1, char(code)));
    }
    for (KeyCode code = 91; code <= 122; ++code)
        Enter(table, code, std::string(1, char(code)));
    Enter(table, 127, "delete");
    for (int n = 0; n <= 95; ++n)
        EnterFormatted(table, 160 + n, "world %d", n);
    for (int n = 0; n <= 9; ++n)
        EnterFormatted(table, 256 + n, "[%d]", n);
    for (const FixedName& key : kKeypadAndNavigationKeys)
        Enter(table, key.code, key.name);
    for (int n = 1; n <= 15; ++n)
        EnterFormatted(table, 281 + n, "f%d", n);
    KeyCode code = 300;
    for (const char* name : kModifierAndSystemKeys)
        Enter(table, code++, name);
    for (int n = 0; n <= 6; ++n)
        EnterFormatted(table, kFirstMouseButtonKeyCode + n, "mouse %d", n);

    // The any-joystick buttons carry no joystick number, so no name holds joystick 0.
    for (int joystick = 0; joystick <= 11; ++joystick) {
        for (int button = 0; button < kJoystickButtonsPerJoystick; ++button) {
            char buffer[100];
            if (joystick == 0)
                snprintf(buffer, sizeof(buffer), "joystick button %d", button);
            else
                snprintf(buffer, sizeof(buffer), "joystick %d button %d", joystick, button);
            Enter(table, kFirstJoystickButtonKeyCode + kJoystickButtonsPerJoystick * joystick + button, buffer);
        }
    }
}

const KeyNameTables* MakeKeyNameTables()
{
    static const KeyNameTables tables = [] {
        KeyNameTables made;
        FillCodeTable(made.codeToName);
        for (const auto& entry : made.codeToName)
            made.nameToCode[entry.second] = entry.first;
        return made;
    }();
    return &tables;
}

}  // namespace

void BuildKeyNameTables()
{
    gKeyNameTables = MakeKeyNameTables();
    gBuilt = true;
}

void DestroyKeyNameTables()
{
    // A later engine start in the same process sees the tables again instead of finding none.
    gKeyNameTables = nullptr;
    gBuilt = false;
}

bool AreKeyNameTablesBuilt() { return gBuilt; }

KeyCode KeyCodeForName(const std::string& name)
{
    if (gKeyNameTables == nullptr)
        return kNoKeyCode;
    const auto found = gKeyNameTables->nameToCode.find(name);
    return found != gKeyNameTables->nameToCode.end() ? found->second : kNoKeyCode;
}

std::string KeyNameForCode(KeyCode code)
{
    if (gKeyNameTables == nullptr)
        return std::string();
    const auto found = gKeyNameTables->codeToName.find(code);
    return found != gKeyNameTables->codeToName.end() ? found->second : std::string();
}
