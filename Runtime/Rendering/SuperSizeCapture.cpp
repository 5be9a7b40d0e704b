/*
 * Prepares the screen cameras and textures for rendering one frame as a grid of slightly shifted
 * images, and puts everything back afterwards. Begin records the state and sharpens texture
 * sampling, Prepare shifts each recorded camera for one column and row, and End restores. All
 * three share one saved state, which holds instance IDs, so each object is looked up again and
 * skipped if it is gone.
 */
#include "Runtime/Rendering/SuperSizeCapture.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cmath>
#include <vector>

namespace {

struct SavedCamera {
    SInt32 id = 0;
    Rectf viewport;
    bool implicitProjection = true;
    Matrix4x4f projection;  // a script's own projection, put back at the end
};

struct SavedTexture {
    SInt32 id = 0;
    float mipBias = 0.0f;
};

struct SavedCapture {
    std::vector<SavedCamera> cameras;
    std::vector<SavedTexture> textures;
    int32_t minAniso = 1;
    int32_t maxAniso = 1;
    bool active = false;
};

SavedCapture s_Saved;

constexpr int32_t kCaptureAniso = 16;

}  // namespace

void BeginSuperSizeCapture(int superSize)
{
    // Without this, the shifted projections and lowered biases of a running capture would be
    // recorded as the originals.
    if (s_Saved.active)
        EndSuperSizeCapture();
    s_Saved = SavedCapture();
    s_Saved.active = true;
    if (CameraManager* manager = GetCameraManagerPtr()) {
        for (SInt32 id : manager->GetScreenCameraIDs()) {
            Camera* camera = PPtr<Camera>::FromInstanceID(id);
            if (camera == nullptr)
                continue;
            SavedCamera saved;
            saved.id = id;
            saved.viewport = camera->GetNormalizedViewportRect();
            saved.implicitProjection = camera->IsProjectionImplicit();
            saved.projection = camera->GetProjectionMatrix();
            s_Saved.cameras.push_back(saved);
        }
    }

    // Size 1 gives 1, 2 gives 2 and 4 gives 3; sizes below 1 count as 1, which keeps the logarithm
    // defined.
    const float lowerBias = 1.0f + std::log2(float(superSize > 0 ? superSize : 1));
    std::vector<Object*> textures;
    FindObjectsOfType(Texture::GetClassIDStatic(), &textures, false);
    for (Object* object : textures) {
        Texture& texture = *static_cast<Texture*>(object);
        s_Saved.textures.push_back({texture.GetInstanceID(), texture.GetMipBias()});
        if (texture.HasMipMap() && texture.GetSettings().m_FilterMode == kTexFilterTrilinear)
            texture.SetMipMapBias(texture.GetMipBias() - lowerBias);
    }

    Texture::GetAnisoLimits(s_Saved.minAniso, s_Saved.maxAniso);
    Texture::SetAnisoLimits(kCaptureAniso, kCaptureAniso);
}

void PrepareSuperSizeTile(int superSize, int column, int row)
{
    // Also keeps the divisions by superSize below away from zero.
    if (!s_Saved.active || superSize < 1)
        return;
    for (const SavedCamera& saved : s_Saved.cameras) {
        Camera* camera = PPtr<Camera>::FromInstanceID(saved.id);
        if (camera == nullptr)
            continue;
        camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
        // Each tile starts from the unshifted matrix, so shifts don't add up from tile to tile.
        Matrix4x4f projection = saved.projection;
        if (saved.implicitProjection) {
            camera->ResetProjectionMatrix();
            projection = camera->GetProjectionMatrix();
        }
        const Rectf pixels = camera->GetPixelRect();
        if (pixels.width <= 0.0f || pixels.height <= 0.0f)
            continue;
        // The shift runs from -0.5 up to just under 0.5 pixel, and one pixel is 2 / width in clip
        // space. With superSize 4 and width 100, columns 0 to 3 give -0.01, -0.005, 0 and 0.005.
        const float dx = (float(column) / float(superSize) - 0.5f) / (pixels.width * 0.5f);
        const float dy = (float(row) / float(superSize) - 0.5f) / (pixels.height * 0.5f);
        // Both branches move the image by -dx, -dy. An orthographic w is 1, so the translation
        // column does it directly; in perspective the third column is multiplied by z and then
        // divided by w = -z, which flips the sign.
        if (camera->GetOrthographic()) {
            projection.Get(0, 3) -= dx;
            projection.Get(1, 3) -= dy;
        } else {
            projection.Get(0, 2) += dx;
            projection.Get(1, 2) += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
}

void EndSuperSizeCapture()
{
    if (!s_Saved.active)
        return;
    Texture::SetAnisoLimits(s_Saved.minAniso, s_Saved.maxAniso);
    for (const SavedTexture& saved : s_Saved.textures) {
        if (Texture* texture = PPtr<Texture>::FromInstanceID(saved.id))
            texture->SetMipMapBias(saved.mipBias);
    }
    for (const SavedCamera& saved : s_Saved.cameras) {
        Camera* camera = PPtr<Camera>::FromInstanceID(saved.id);
        if (camera == nullptr)
            continue;
        camera->SetNormalizedViewportRect(saved.viewport);
        if (saved.implicitProjection)
            camera->ResetProjectionMatrix();
        else
            camera->SetProjectionMatrix(saved.projection);
    }
    // Clears the active flag too, so a second End or a late Prepare does nothing.
    s_Saved = SavedCapture();
}
