#pragma once
// ProceduralMaterial: a material whose textures come from a graph in a texture-kit package. It holds the
// graph's inputs, its output textures, the generation settings and status flags; setting an input changes the
// description, generation is the queue's, turning the graph into runnable form is PackTextureKits'. The class
// is not registered, so files cannot make one. Main thread, except that the generator reads the inputs under
// gProceduralInputMutex.
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/SerializedHash128.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Procedural/ProceduralTypes.h"

#include <string>
#include <vector>

class ProceduralTexture;
class PixelImage;
class Texture2D;
class TextureKitArchive;
struct ProceduralLinkedData;
struct TextureKitHandle;

extern Mutex gProceduralInputMutex;

enum ProceduralMaterialFlags : UInt32 {
    kProceduralLegacyLoadAtStart = 0x1,
    kProceduralAnimated = 0x4,
    kProceduralRecreateOutputs = 0x8,
    kProceduralRelinkOnSizeOrSeed = 0x20,
    kProceduralDeferred = 0x40,
    kProceduralClone = 0x80,
    kProceduralBroken = 0x800,
    kProceduralReadable = 0x1000,
    kProceduralRemoved = 0x4000,
    kProceduralInputsChanged = 0x10000,
};

// One image input's working record: the source texture and what the generator converts it into.
struct ProceduralImageInput {
    Texture2D* source = nullptr;
    PixelImage* converted = nullptr;  // owned
    void* workBlock = nullptr;        // 32 zeroed bytes, owned
    void* pixels = nullptr;           // owned
};

class ProceduralMaterial : public Vexil::Material {
    VEXIL_DECLARE_OBJECT_CLASS(ProceduralMaterial, Material)
public:
    static constexpr int kClassID = 185;

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    static ProceduralMaterial* CreateFromCode(int awakeMode, MemoryLabel label);

    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;

    // ---- Inputs ----
    void SetInputValue(const std::string& name, const TextureKitValue& value);
    // Hands the change to the queue; an unknown name does nothing.
    void PostInputValue(const std::string& name, float x, float y, float z, float w);
    void UpdateAnimation(float time);

    // ---- Outputs ----
    void RebuildTextures();
    void RecreateOutputTextures();
    void ResolveReferences();
    void UpgradeAlphaSourceUIDs();
    void ReleaseLinkedData();
    // The instance copy renderers get of a shared procedural material.
    ProceduralMaterial* Clone();
    // The texture unload and reload passes reach procedural outputs through here.
    static void ReloadAll(bool unload, bool reload);

    // ---- State ----
    UInt32 GetFlags() const { return m_Flags; }
    void SetFlags(UInt32 flags) { m_Flags = flags; }
    bool IsFlagSet(UInt32 flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(UInt32 flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    SInt32 GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(SInt32 behavior) { m_LoadingBehavior = behavior; }
    SInt32 GetGeneration() const { return m_Generation; }
    SInt32 GetWidth() const { return m_Width; }
    SInt32 GetHeight() const { return m_Height; }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    SInt32 GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(SInt32 rate) { m_AnimationUpdateRate = rate; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    const Hash128& GetHash() const { return m_Hash.value; }

    std::vector<TextureKitInput>& GetInputs() { return m_Inputs; }
    const std::vector<TextureKitInput>& GetInputs() const { return m_Inputs; }
    TextureKitInput* FindInput(const std::string& name);
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetOutputs() const { return m_Outputs; }
    const std::vector<ProceduralImageInput>& GetImageInputs() const { return m_ImageInputs; }

    SInt32 GetPackageInstanceID() const { return m_TextureKitPackage.GetInstanceID(); }
    void SetPackage(TextureKitArchive* package);
    TextureKitArchive* GetPackage() const { return m_Package; }
    ProceduralLinkedData* GetLinkedData() const { return m_LinkedData; }
    void SetLinkedData(ProceduralLinkedData* data) { m_LinkedData = data; }
    TextureKitHandle* GetKitHandle() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void FreeImageInputs();
    void NameDefaultPrototype();

    PPtr<TextureKitArchive> m_TextureKitPackage;
    TextureKitArchive* m_Package = nullptr;
    ProceduralLinkedData* m_LinkedData = nullptr;
    std::string m_PrototypeName;
    SInt32 m_Width = 9;
    SInt32 m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_Outputs;
    std::vector<TextureKitInput> m_Inputs;
    SerializedHash128 m_Hash;  // stored and read only
    std::vector<ProceduralImageInput> m_ImageInputs;
    SInt32 m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    UInt32 m_Flags = 0;
    SInt32 m_LoadingBehavior = 1;
    SInt32 m_Generation = 0;
};
