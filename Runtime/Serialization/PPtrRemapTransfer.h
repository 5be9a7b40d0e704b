#pragma once
// The reference-remap kind: visits only the persistent references of a walk and hands each to a functor
// that may replace it (cloning, dependency collection, the unused-asset sweep).
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferFlags.h"

#include <vector>

// The visitor of every reference: answers the instance ID the reference should hold from now on.
class GenerateIDFunctor {
public:
    virtual ~GenerateIDFunctor();
    virtual SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) = 0;
};

class PPtrRemapTransfer {
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;

    // With writeBack the functor's answer replaces each reference; the creator then sets the functor.
    PPtrRemapTransfer(UInt32 flags, bool writeBack);
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }

    UInt32 GetFlags() const { return m_Flags; }
    bool HasFlag(UInt32 flag) const { return (m_Flags & flag) != 0; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    template <class T>
    void TransferRoot(T& data, const char*)
    {
        data.Transfer(*this);
    }
    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0);
    void AlignTo4() {}
    void DeclareVersion(SInt32) {}
    void VisitPPtr(SInt32& instanceID);
    void TransferBlobSize(SInt32&, const char*, UInt32 = 0) {}
    void TransferBlobBytes(SInt32, const void*) {}

    // The flags handed to the functor are the OR of every enclosing field's meta flags.
    void EnterMetaFlags(UInt32 metaFlags);
    void LeaveMetaFlags();
    UInt32 GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }
    // Whether the functor's answers replace the references.
    bool GetWriteBack() const { return m_WriteBack; }

private:
    UInt32 m_Flags;
    void* m_UserData;
    GenerateIDFunctor* m_Functor;
    std::vector<UInt32> m_MetaFlagStack;
    UInt32 m_CurrentMetaFlags;
    bool m_WriteBack;
};

template <class T>
void PPtrRemapTransfer::Transfer(T& data, const char*, UInt32 metaFlags)
{
    // Scalars, strings and arrays of them hold no reference: nothing to visit.
    if constexpr (SerializeMightContainPPtr<T>()) {
        if (metaFlags != 0)
            EnterMetaFlags(metaFlags);
        if constexpr (kIsSerializeArray<T>) {
            for (auto& element : data)
                Transfer(element, "data");
        } else {
            data.Transfer(*this);
        }
        if (metaFlags != 0)
            LeaveMetaFlags();
    }
}
