/*
 * Loads and restores a device's projection, view and world matrices. A caller keeps a
 * SavedDeviceMatrices in scope while it loads the unit projection and draws.
 */
#include "Runtime/Shaders/Assets/DeviceMatrices.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"

void LoadUnitOrthoProjection(uint32_t, GfxDevice& device, float zNear, float zFar)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, zNear, zFar);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}

// Holds copies of the matrices but only a reference to the device, which must outlive it.
SavedDeviceMatrices::SavedDeviceMatrices(GfxDevice& device)
    : m_Device(device),
      m_World(device.GetWorldMatrix()),
      m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

SavedDeviceMatrices::~SavedDeviceMatrices()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
}
