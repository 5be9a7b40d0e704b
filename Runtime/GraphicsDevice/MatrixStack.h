#pragma once
// A stack of up to 16 matrices, and the three process-wide stacks (world, view, projection) through which the
// scripting API saves and restores the device's matrices around immediate drawing.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Serialization/SerializationTypes.h"

class GfxDevice;

class MatrixStack {
public:
    enum : SInt32 { kCapacity = 16 };

    MatrixStack();  // depth 1, the identity

    // A full stack (depth 16) logs "Matrix stack full depth reached" and stays as it is. The matrix goes into
    // the slot below the new top, so that the matching Pop makes it the top.
    void Push(const Matrix4x4f& matrix);
    // A stack at depth 1 logs "Matrix stack empty" and stays as it is.
    void Pop();
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    SInt32 GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kCapacity];
    SInt32 m_Depth;
};

MatrixStack& GetWorldMatrixStack();
MatrixStack& GetViewMatrixStack();
MatrixStack& GetProjectionMatrixStack();

// Pushes the device's view, world and projection matrices; pops the world, view and projection stacks and
// sends their tops to the device (view, world, projection).
void PushDeviceMatrixState(GfxDevice& device);
void PopDeviceMatrixState(GfxDevice& device);
