/*
 * Fills the device's built-in shader vectors with values derived from time, frame delta and the
 * active color space. A negative time asks for the time since level load, and a missing time
 * manager counts as zero. Without a graphics device nothing is written.
 */
#include "Runtime/ShaderAssets/BuiltinTimeParams.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

void SetVector(BuiltinShaderParamValues& values, BuiltinShaderVector index, float x, float y, float z, float w)
{
    values.SetVectorParam(index, Vector4f(x, y, z, w));
}

bool IsLinear() { return GetActiveColorSpace() == 1; }

}  // namespace

void SetBuiltinTimeAndColorSpaceParams(float time)
{
    if (!IsGfxDevice())
        return;
    TimeManager* timeManager = GetTimeManagerPtr();
    float t = time;
    if (t < 0.0f)
        t = timeManager != nullptr ? float(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    // The lower bound keeps the reciprocal written below finite. With no manager, 0 becomes 0.005
    // and its reciprocal 200; the upper bound 0.2 gives 5.
    const float delta = std::clamp(timeManager != nullptr ? timeManager->GetDeltaTime() : 0.0f, 0.005f, 0.2f);
    const float smooth = std::clamp(timeManager != nullptr ? timeManager->GetSmoothDeltaTime() : 0.0f, 0.005f, 0.2f);

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    SetVector(values, kShaderVecTime, t / 20.0f, t, t * 2.0f, t * 3.0f);
    SetVector(values, kShaderVecSinTime, std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetVector(values, kShaderVecCosTime, std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    // Each multiple is wrapped separately: at t = 4 the first component is 4 - 3.1415927, about
    // 0.858.
    SetVector(values, kShaderVecPiTime, std::fmod(t, kPi), std::fmod(t * 2.0f, kPi), std::fmod(t * 3.0f, kPi),
              std::fmod(t * 4.0f, kPi));
    SetVector(values, kShaderVecDeltaTime, delta, 1.0f / delta, smooth, 1.0f / smooth);

    // 0.21404114 is 0.5 taken through the sRGB curve to linear. The fourth component stays 0.5 in
    // both spaces.
    const float grey = IsLinear() ? 0.21404114f : 0.5f;
    SetVector(values, kShaderVecColorSpaceGrey, grey, grey, grey, 0.5f);
    const float twice = IsLinear() ? 4.5947938f : 2.0f;
    SetVector(values, kShaderVecColorSpaceDouble, twice, twice, twice, 2.0f);
    // The fourth component is the remainder to one, about 0.96 in linear and 0.78 otherwise.
    const float specular = IsLinear() ? 0.040002052f : 0.22092226f;
    SetVector(values, kShaderVecColorSpaceDielectricSpec, specular, specular, specular, 1.0f - specular);
    if (IsLinear())
        SetVector(values, kShaderVecColorSpaceLuminance, 0.039681915f, 0.45802179f, 0.0060965396f, 1.0f);
    else
        SetVector(values, kShaderVecColorSpaceLuminance, 0.22f, 0.707f, 0.071f, 0.0f);
    // Chosen by testing for value 0, while the constants above test for value 1.
    if (GetActiveColorSpace() == 0)
        SetVector(values, kShaderVecLightGammaCorrectionConsts, 0.57937318f, 0.021774162f, 97.005867f, 0.60024792f);
    else
        SetVector(values, kShaderVecLightGammaCorrectionConsts, 0.78539819f, 0.15915494f, 8.0f, 0.79788452f);
}
