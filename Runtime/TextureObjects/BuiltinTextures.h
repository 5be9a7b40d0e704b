#pragma once
// The built-in textures: small textures that exist without any asset (plain colours, a flat normal map, ramps,
// a halo, the light attenuation and specular lookup tables, the cross-fade dither masks, a random rotation
// pattern and the neutral default of each texture dimension). They are made once at graphics start-up, filled
// by formula, bound to the device's built-in texture environments and live until the process ends. Main thread.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

class Cubemap;
class Texture2D;
class Texture3D;

// Engine objects made by code: allocated with the label, constructed, registered, reset and woken with the mode.
Texture2D* CreateTexture2DFromCode(int awakeMode, MemoryLabel label);
Cubemap* CreateCubemapFromCode(int awakeMode, MemoryLabel label);
Texture3D* CreateTexture3DFromCode(int awakeMode, MemoryLabel label);

// Makes every built-in texture (later calls return at once) and binds them.
void InitializeBuiltinTextures();
// Binds the twenty built-in texture environments and their texel-size and decode vectors.
void BindBuiltinTextures();

// A light's attenuation at d = squared distance / range^2: 1 / (1 + 25 d), faded linearly to 0 between d = 0.64
// and 1, 0 from 1 on. The attenuation texture holds it; the lights' falloffs use it.
float LightAttenuationNormalized(float d);

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
TextureID GetBlackTextureID();
TextureID GetBlackCubeTextureID();
// The neutral texture of a dimension (2 and 5: 2D, 3: 3D, 4: cube); 0 for the others and for 3D without support.
TextureID GetDefaultTextureID(int32_t dimension);

// The textures went with the object system (engine clean-up, tests): the next InitializeBuiltinTextures starts
// afresh, with the random generator back at its seed.
void ForgetBuiltinTextures();
