#pragma once
// The uniform buffers the device keeps for programs with uniform blocks: one per (block name, size), written
// through a byte-compared shadow and uploaded at draw preparation only when changed. Owned by the device.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <vector>

class UniformBuffersGLES {
public:
    UniformBuffersGLES() = default;
    ~UniformBuffersGLES();
    UniformBuffersGLES(const UniformBuffersGLES&) = delete;
    UniformBuffersGLES& operator=(const UniformBuffersGLES&) = delete;

    // Makes the buffer of this name and size unless it exists.
    void Create(SInt32 nameID, SInt32 size);
    // The record of (name, size), -1 when absent; a slot of 0 or more becomes its binding.
    SInt32 SetBindingSlot(SInt32 nameID, SInt32 slot, SInt32 size);
    void ResetBindingSlots();
    // Copies the bytes into the shadow; the record becomes dirty only when they differ. False when the range
    // lies outside the buffer.
    bool Write(SInt32 index, SInt32 offset, const void* data, SInt32 length);
    // Uploads the dirty records and binds every bound one to its slot.
    void Flush();
    // GL's binding points may hold anything now: the next flush binds every slot again.
    void InvalidateBindings();
    // Deletes every buffer.
    void Clear();
    // The context went: its buffers with it. The records are forgotten without deleting names.
    void Forget();

    size_t GetCount() const { return m_Records.size(); }
    UInt32 GetBufferName(SInt32 index) const;

private:
    struct Key {
        SInt32 nameID;
        SInt32 size;
    };
    struct Record {
        std::vector<UInt8> shadow;
        UInt32 buffer = 0;
        SInt16 slot = -1;
        bool dirty = true;
    };
    SInt32 Find(SInt32 nameID, SInt32 size) const;

    std::vector<Key> m_Keys;
    std::vector<Record> m_Records;
    UInt32 m_BindingPoints[16] = {};
};
