#pragma once
// Linking a procedural material's graph into runnable form: PackTextureKits links a batch of materials through
// the texture kit's linker with exactly the outputs each material uses, in the pixel layout each output needs,
// and shares the linked result among the materials that succeeded. Failures mark materials Broken. Main thread;
// one batch at a time (the UID callback reads the material being packed).
#include "Runtime/Objects/NamedObject.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct TextureKitInput;
struct TextureKitHandle;
struct TextureKitLinkerHandle;

// The package holding a material's graphs: its assembly bytes and the linked bytes it stores per graph.
class TextureKitArchive : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(TextureKitArchive, NamedObject)
public:
    static constexpr int kClassID = 187;

    TextureKitArchive(MemoryLabel label, ObjectCreationMode mode);
    ~TextureKitArchive() override;

    std::vector<uint8_t>& GetAssembly() { return m_Assembly; }
    bool HasLinkedData(const std::string& name) const { return m_LinkedData.count(name) != 0; }
    const void* GetLinkedData(const std::string& name) const;
    uint32_t GetLinkedDataSize(const std::string& name) const;
    // Stores a copy; false (with a warning) when the name has bytes already or the copy cannot be made.
    bool SaveLinkedData(const std::string& name, const void* bytes, uint32_t size);

    // The batch being linked: whether the assembly was pushed and the graphs pushed from it.
    bool m_Pushed = false;
    std::set<std::string> m_PushedNames;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    std::vector<uint8_t> m_Assembly;
    struct Stored {
        void* bytes = nullptr;  // owned
        uint32_t size = 0;
    };
    std::map<std::string, Stored> m_LinkedData;
};

// A linked result shared by the materials that generate from it; one reference each.
struct ProceduralLinkedData {
    void* bytes = nullptr;  // owned unless it is a package's stored copy
    TextureKitHandle* handle = nullptr;
    int32_t references = 0;
};

// The generator context handed to the kit with a linked result (the queue's, none without a queue).
void* GetTextureKitEngineContext();

void PackTextureKits(const std::vector<ProceduralMaterial*>& materials);
int32_t ShuffleOutputs(TextureKitLinkerHandle* linker, const std::vector<ProceduralTexture*>& outputs,
                       std::vector<TextureKitInput>& inputs);
void OnLinkerUIDChanged(TextureKitLinkerHandle* handle, int32_t kind, uint32_t oldUID, uint32_t newUID);
// Frees a private copy of linked bytes.
void FreeLinkedBytes(void* bytes);
