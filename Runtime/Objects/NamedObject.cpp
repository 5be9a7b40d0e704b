/*
 * Implements the stored name: reads never yield null, writes skip equal names, and transfer
 * handles the base class's data first, which fixes the serialized order.
 */
#include "Runtime/Objects/NamedObject.h"

#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <cstring>

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

NamedObject::~NamedObject() { m_Name.Release(); }

const char* NamedObject::GetName() const { return m_Name.c_str() != nullptr ? m_Name.c_str() : ""; }

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    // Also covers SetName(GetName()): it returns before Assign could touch the buffer that name
    // points into.
    if (strcmp(name, GetName()) == 0)
        return;
    m_Name.Assign(name, GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConstantString(transfer, m_Name, "m_Name", 1);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(NamedObject, 130, true)
VEXIL_INSTANTIATE_TRANSFERS(NamedObject)
