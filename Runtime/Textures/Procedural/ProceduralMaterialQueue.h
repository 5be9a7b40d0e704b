#pragma once
// The one queue that schedules generation of procedural outputs. Nothing here creates it:
// GetProceduralMaterialQueue answers null and every caller skips its step.
#include <string>

class ProceduralMaterial;
class ProceduralTexture;
struct TextureKitValue;

class ProceduralMaterialQueue {
public:
    int GetGeneration() const { return m_Generation; }
    void Submit(ProceduralMaterial& material);
    void RegisterAnimated(ProceduralMaterial& material);
    void RemoveMaterial(ProceduralMaterial& material);
    void RemoveTexture(ProceduralTexture& texture);
    void PostInputValue(ProceduralMaterial& material, const std::string& name, const TextureKitValue& value);
    void WaitUntilIdle();

private:
    int m_Generation = 0;
};

ProceduralMaterialQueue* GetProceduralMaterialQueue();
