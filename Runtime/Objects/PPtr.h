#pragma once
// PPtr<T>: a persistent reference to an object of class T (or derived), kept as the target's instance ID
// (0 for none) so it survives the target's destruction and can name objects not loaded yet. Stored as
// "m_FileID" (int) and "m_PathID" (SInt64) through the transfer's reference visit.
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Serialization/SerializationTypes.h"

// The object the ID names, when it is of the class or derives from it; null otherwise (a reference read
// from a file may name an object of another class).
Object* PPtrToObjectOfClass(SInt32 instanceID, int classID);
// "PPtr<" + class name + ">", kept for the whole process.
const char* GetPPtrTypeString(const char* className);

template <class T>
class PPtr {
public:
    PPtr() : m_InstanceID(0) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(SInt32 instanceID)
    {
        PPtr reference;
        reference.m_InstanceID = instanceID;
        return reference;
    }

    SInt32 GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(SInt32 instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }

    // The dereference: the instance-ID map without a lock (main thread), else the persistent manager loads
    // it. Null for 0, for an object gone, or for one of another class.
    operator T*() const { return static_cast<T*>(PPtrToObjectOfClass(m_InstanceID, T::GetClassIDStatic())); }
    T* operator->() const { return *this; }

    static const char* GetTypeString()
    {
        static const char* const typeString = GetPPtrTypeString(T::GetClassStringStatic());
        return typeString;
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(m_InstanceID);
    }

private:
    SInt32 m_InstanceID;
};
