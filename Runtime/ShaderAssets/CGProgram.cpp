/*
 * Defines construction, destruction and class registration for a text asset type; the constructor
 * just forwards its arguments.
 */
#include "Runtime/ShaderAssets/CGProgram.h"

#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

CGProgram::CGProgram(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

CGProgram::~CGProgram() = default;

VEXIL_IMPLEMENT_OBJECT_CLASS(CGProgram, 109, false)
