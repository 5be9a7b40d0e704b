#pragma once
// The immediate-mode GUI's input event record: one fixed-size native value per input event, as the touch
// emulation makes them, the GUI's event queue stores them and the GUI state and script events read them.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Serialization/SerializationTypes.h"

// The script enumeration's values; the record stores them as 64-bit values.
enum GUIEventType : SInt32 {
    kGUIEventMouseDown = 0,
    kGUIEventMouseUp = 1,
    kGUIEventMouseMove = 2,
    kGUIEventMouseDrag = 3,
    kGUIEventKeyDown = 4,
    kGUIEventKeyUp = 5,
    kGUIEventScrollWheel = 6,
    kGUIEventRepaint = 7,
    kGUIEventLayout = 8,
    kGUIEventDragUpdated = 9,
    kGUIEventDragPerform = 10,
    kGUIEventIgnore = 11,  // the queue drops it
    kGUIEventUsed = 12,
    kGUIEventValidateCommand = 13,
    kGUIEventExecuteCommand = 14,
    kGUIEventDragExited = 15,
    kGUIEventContextClick = 16,  // the queue drops it
};

// The modifier bits of `m_Modifiers`.
enum GUIEventModifiers : SInt32 {
    kGUIModifierNone = 0,
    kGUIModifierShift = 1,
    kGUIModifierControl = 2,
    kGUIModifierAlt = 4,
    kGUIModifierCommand = 8,
    kGUIModifierNumeric = 16,
    kGUIModifierCapsLock = 32,
    kGUIModifierFunctionKey = 64,
};

struct GUIEventRecord {
    SInt64 m_Type;
    Vector2f m_MousePosition;  // pixels, origin top left
    Vector2f m_Delta;
    SInt32 m_Button;
    SInt32 m_Modifiers;
    float m_Pressure;
    SInt32 m_ClickCount;
    UInt16 m_Character;  // UTF-16
    UInt16 m_KeyCode;
    char* m_CommandName = nullptr;  // owned, NUL-terminated; null for none

    GUIEventRecord() { Init(); }
    ~GUIEventRecord();
    // Every field copied; the command name into a buffer of the copy's own.
    GUIEventRecord(const GUIEventRecord& other);
    GUIEventRecord& operator=(const GUIEventRecord& other);

    // Type kGUIEventIgnore, every other field zero; a command name is freed.
    void Init();
    // Replaces the command name with a copy of `name` (null clears it).
    void SetCommandName(const char* name);
};
