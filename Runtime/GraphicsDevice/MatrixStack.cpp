/*
 * Saves matrices in a fixed array and restores them by moving a depth counter, for a local stack
 * or for the three shared ones that hold a device's state. A device save and its restore must pair
 * up, since the shared stacks keep their depth between calls.
 */
#include "Runtime/GraphicsDevice/MatrixStack.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

MatrixStack::MatrixStack() : m_Depth(1) { m_Matrices[0].SetIdentity(); }

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    VEXIL_FAIL_IF(m_Depth >= kCapacity, "Matrix stack full depth reached");
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    VEXIL_FAIL_IF(m_Depth <= 1, "Matrix stack empty");
    --m_Depth;
}

MatrixStack& GetWorldMatrixStack()
{
    static MatrixStack s_Stack;
    return s_Stack;
}

MatrixStack& GetViewMatrixStack()
{
    static MatrixStack s_Stack;
    return s_Stack;
}

MatrixStack& GetProjectionMatrixStack()
{
    static MatrixStack s_Stack;
    return s_Stack;
}

void PushDeviceMatrixState(GfxDevice& device)
{
    GetViewMatrixStack().Push(device.GetViewMatrix());
    GetWorldMatrixStack().Push(device.GetWorldMatrix());
    GetProjectionMatrixStack().Push(device.GetProjectionMatrix());
}

void PopDeviceMatrixState(GfxDevice& device)
{
    // Popping comes first because a saved matrix sits one slot below the top: from depth 2, Pop
    // exposes slot 0.
    GetWorldMatrixStack().Pop();
    GetViewMatrixStack().Pop();
    GetProjectionMatrixStack().Pop();
    device.SetViewMatrix(GetViewMatrixStack().GetMatrix());
    device.SetWorldMatrix(GetWorldMatrixStack().GetMatrix());
    device.SetProjectionMatrix(GetProjectionMatrixStack().GetMatrix());
}
