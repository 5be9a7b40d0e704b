/*
 * Gives each record its own heap copy of the command name; the other fields copy as plain values.
 * Copying, assignment and SetCommandName share one duplicating helper, so no two records free the
 * same buffer.
 */
#include "Runtime/Platform/iOS/GUIEventRecord.h"

#include <cstring>

namespace {

char* DuplicateCommandName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    // The extra byte carries the terminator: "Copy" has length 4 and takes 5 bytes.
    std::memcpy(copy, name, length + 1);
    return copy;
}

}  // namespace

GUIEventRecord::~GUIEventRecord() { delete[] m_CommandName; }

GUIEventRecord::GUIEventRecord(const GUIEventRecord& other)
    : m_Type(other.m_Type),
      m_MousePosition(other.m_MousePosition),
      m_Delta(other.m_Delta),
      m_Button(other.m_Button),
      m_Modifiers(other.m_Modifiers),
      m_Pressure(other.m_Pressure),
      m_ClickCount(other.m_ClickCount),
      m_Character(other.m_Character),
      m_KeyCode(other.m_KeyCode),
      m_CommandName(DuplicateCommandName(other.m_CommandName))
{
}

GUIEventRecord& GUIEventRecord::operator=(const GUIEventRecord& other)
{
    if (this == &other)
        return *this;
    // Duplicated before anything changes, so an allocation that throws leaves this record as it
    // was.
    char* name = DuplicateCommandName(other.m_CommandName);
    delete[] m_CommandName;
    m_Type = other.m_Type;
    m_MousePosition = other.m_MousePosition;
    m_Delta = other.m_Delta;
    m_Button = other.m_Button;
    m_Modifiers = other.m_Modifiers;
    m_Pressure = other.m_Pressure;
    m_ClickCount = other.m_ClickCount;
    m_Character = other.m_Character;
    m_KeyCode = other.m_KeyCode;
    m_CommandName = name;
    return *this;
}

void GUIEventRecord::Init()
{
    m_Type = kGUIEventIgnore;
    m_MousePosition = Vector2f(0.0f, 0.0f);
    m_Delta = Vector2f(0.0f, 0.0f);
    m_Button = 0;
    m_Modifiers = 0;
    m_Pressure = 0.0f;
    m_ClickCount = 0;
    m_Character = 0;
    m_KeyCode = 0;
    // The constructor runs this too; the member's null initializer makes the delete do nothing
    // there.
    delete[] m_CommandName;
    m_CommandName = nullptr;
}

void GUIEventRecord::SetCommandName(const char* name)
{
    // Copied before the delete, since `name` may point into this record's current m_CommandName.
    char* copy = DuplicateCommandName(name);
    delete[] m_CommandName;
    m_CommandName = copy;
}
