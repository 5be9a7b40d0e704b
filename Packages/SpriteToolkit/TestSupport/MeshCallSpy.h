/*
 * Each setter has its own forwarder type, which keeps the original function pointer and a name in
 * statics. Creating a spy resolves the originals and swaps the forwarders into the call-site
 * slots; a call then raises its count and passes on unchanged, and destroying the spy restores the
 * slots. All counts share one map, so spies must not overlap: an inner one would clear the counts
 * and unhook the outer.
 */
#pragma once
// Counts the mesh internal calls the sprites make: while a MeshCallSpy lives, the call sites of the mesh
// setters go through a counting forwarder to the engine's own function. Counts are by the setter's name.
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/InternalCall.h"

#include <map>
#include <string>

namespace SpriteTest {

inline std::map<std::string, int>& MeshCallCounts()
{
    static std::map<std::string, int> counts;
    return counts;
}

template <class Id, class Signature = typename Id::SignatureType>
struct MeshCallForwarder;

// Splits the signature into result and arguments so that Call matches the engine function exactly.
template <class Id, class R, class... A>
struct MeshCallForwarder<Id, R(A...)> {
    static inline void* s_Original = nullptr;
    static inline const char* s_Name = nullptr;
    static R Call(A... arguments)
    {
        ++MeshCallCounts()[s_Name];
        return reinterpret_cast<R (*)(A...)>(s_Original)(arguments...);
    }
    static void Install(const char* name)
    {
        // Name and original are stored before the slot changes, because Call reads both.
        s_Name = name;
        s_Original = const_cast<void*>(Transil::ResolveInternalCall(Id::kKey));
        Transil::InternalCallSiteOf<Id::kKey>::s_Site.m_Slot.store(reinterpret_cast<void*>(&Call));
    }
    static void Remove() { Transil::InternalCallSiteOf<Id::kKey>::s_Site.m_Slot.store(s_Original); }
};

class MeshCallSpy {
public:
    MeshCallSpy() { Each(true); }
    ~MeshCallSpy() { Each(false); }
    // A copy's destructor would unhook the setters while the first spy still lives.
    MeshCallSpy(const MeshCallSpy&) = delete;
    MeshCallSpy& operator=(const MeshCallSpy&) = delete;

    // A setter that was not called reads as 0, since the lookup inserts a zero entry.
    static int Count(const std::string& name) { return MeshCallCounts()[name]; }
    static int Total()
    {
        int total = 0;
        for (const auto& [name, count] : MeshCallCounts())
            total += count;
        return total;
    }

private:
    template <class Id>
    static void One(bool install, const char* name)
    {
        if (install)
            MeshCallForwarder<Id>::Install(name);
        else
            MeshCallForwarder<Id>::Remove();
    }
    static void Each(bool install)
    {
        namespace C = VexilEngine::InternalCalls;
        // Runs on removal too, so counts must be read before the spy is destroyed.
        MeshCallCounts().clear();
        One<C::Mesh_Clear>(install, "Clear");
        One<C::Mesh_set_vertices>(install, "vertices");
        One<C::Mesh_set_normals>(install, "normals");
        One<C::Mesh_set_tangents>(install, "tangents");
        One<C::Mesh_set_uv>(install, "uv");
        One<C::Mesh_set_colors32>(install, "colors32");
        One<C::Mesh_INTERNAL_set_bounds>(install, "bounds");
        One<C::Mesh_set_triangles>(install, "triangles");
    }
};

}  // namespace SpriteTest
