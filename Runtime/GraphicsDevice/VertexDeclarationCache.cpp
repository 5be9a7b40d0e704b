/*
 * Looks declarations up by the bytes of their layout and calls the derived cache's create
 * operation on a miss, so equal layouts share one pointer until Clear passes it to the destroy
 * operation.
 */
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <cstring>

bool VertexDeclarationCache::LayoutLess::operator()(const ChannelInfoArray& a, const ChannelInfoArray& b) const
{
    return std::memcmp(&a, &b, sizeof(ChannelInfoArray)) < 0;
}

VertexDeclarationCache::VertexDeclarationCache() = default;

// A derived cache clears itself in its own destructor, while its destroy operation still exists.
VertexDeclarationCache::~VertexDeclarationCache() = default;

VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const ChannelInfoArray& channels)
{
    auto found = m_Declarations.find(channels);
    if (found != m_Declarations.end())
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(channels);
    m_Declarations.emplace(channels, declaration);
    return declaration;
}

void VertexDeclarationCache::Clear()
{
    for (auto& entry : m_Declarations)
        DestroyVertexDeclaration(entry.second);
    // The destroyed pointers must leave the map, or the next lookup would return one.
    m_Declarations.clear();
}
