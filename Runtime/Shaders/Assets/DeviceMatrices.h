#pragma once
// Device matrix helpers for code that draws outside the cameras (full-screen clears, program warm-up).
// Main thread.
#include "Runtime/Foundation/Matrix4x4.h"

#include <cstdint>

class GfxDevice;

// Loads a projection mapping 0..1 in x and y to the whole target (depth near..far) and identity view and world
// matrices. flags is kept for devices that offset by half a pixel; none of ours does.
void LoadUnitOrthoProjection(uint32_t flags, GfxDevice& device, float zNear, float zFar);

// Saves the device's world, view and projection matrices; they come back when it goes.
class SavedDeviceMatrices {
public:
    explicit SavedDeviceMatrices(GfxDevice& device);
    ~SavedDeviceMatrices();
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
