/*
 * Gives the class its constructor and destructor and registers it under class ID 18.
 */
#include "Runtime/Objects/EditorExtension.h"

#include "Runtime/Objects/ObjectClassImplementation.h"

EditorExtension::EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
EditorExtension::~EditorExtension() = default;

VEXIL_IMPLEMENT_OBJECT_CLASS(EditorExtension, 18, false)
