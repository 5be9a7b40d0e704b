#pragma once
// The base of a device's vertex declaration cache: one declaration per 32-byte layout, made on first request
// through the device's create operation and kept until Clear.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <map>

class VertexDeclarationCache {
public:
    VertexDeclarationCache();
    virtual ~VertexDeclarationCache();
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    // Never fails: a miss creates the declaration.
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& channels);
    // Destroys every cached declaration.
    void Clear();
    size_t GetCount() const { return m_Declarations.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& channels) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    struct LayoutLess {
        bool operator()(const ChannelInfoArray& a, const ChannelInfoArray& b) const;
    };
    std::map<ChannelInfoArray, VertexDeclaration*, LayoutLess> m_Declarations;
};

// A declaration that is its layout, and the cache of them: for a device that reads the layout back at each draw.
class LayoutVertexDeclaration final : public VertexDeclaration {
public:
    explicit LayoutVertexDeclaration(const ChannelInfoArray& channels) : channels(channels) {}
    ChannelInfoArray channels;
};

class LayoutVertexDeclarationCache final : public VertexDeclarationCache {
public:
    ~LayoutVertexDeclarationCache() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& channels) override
    {
        return new LayoutVertexDeclaration(channels);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override { delete declaration; }
};
