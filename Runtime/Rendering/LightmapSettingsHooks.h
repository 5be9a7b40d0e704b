#pragma once
// Installed by the lighting library at start-up (its lightmap settings); until it is built there are no lightmaps.
// What the render loops ask of the scene's lightmap settings when they bind a renderer's lightmaps.
class Texture;

struct LightmapSettingsHooks {
    // The settings' m_LightmapsMode (0 non-directional, 1 combined directional, 2 separate directional).
    int (*lightmapsMode)() = [] { return 0; };
    // The run-time lightmaps mode (2: the directional keyword follows the mode for rendering, which is 0 here).
    int (*runtimeLightmapsMode)() = [] { return 0; };
    // The static pair at the index (the settings' default pair past the end): lightmap and indirect lightmap,
    // null for none.
    void (*staticLightmaps)(int index, Texture*& lightmap, Texture*& indirect) = [](int, Texture*& lightmap,
                                                                                    Texture*& indirect) {
        lightmap = nullptr;
        indirect = nullptr;
    };
    // The dynamic triple at the index (the default triple past the end).
    void (*dynamicLightmaps)(int index, Texture*& lightmap, Texture*& directionality, Texture*& normal) =
        [](int, Texture*& lightmap, Texture*& directionality, Texture*& normal) {
            lightmap = nullptr;
            directionality = nullptr;
            normal = nullptr;
        };
    // The settings' first lightmap texture; null when they have none or it does not resolve.
    Texture* (*firstLightmap)() = []() -> Texture* { return nullptr; };
};

const LightmapSettingsHooks& GetLightmapSettingsHooks();
void SetLightmapSettingsHooks(const LightmapSettingsHooks& hooks, const char* owner = __builtin_FILE());
