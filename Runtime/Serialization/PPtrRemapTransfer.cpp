/*
 * Passes each visited reference, with the flags gathered from its enclosing fields, to the
 * functor, and stores the answer only when write-back is on.
 */
#include "Runtime/Serialization/PPtrRemapTransfer.h"

GenerateIDFunctor::~GenerateIDFunctor() = default;

PPtrRemapTransfer::PPtrRemapTransfer(UInt32 flags, bool writeBack)
    : m_Flags(flags), m_UserData(nullptr), m_Functor(nullptr), m_CurrentMetaFlags(0), m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(4);
    // This root entry is never popped, so back() stays valid even after an unmatched leave.
    m_MetaFlagStack.push_back(0);
}

void PPtrRemapTransfer::VisitPPtr(SInt32& instanceID)
{
    if (m_Functor == nullptr)
        return;
    const SInt32 generated = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = generated;
}

void PPtrRemapTransfer::EnterMetaFlags(UInt32 metaFlags)
{
    m_CurrentMetaFlags |= metaFlags;
    // Entering 1 and then 4 stacks 0, 1, 5; one leave restores 1.
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void PPtrRemapTransfer::LeaveMetaFlags()
{
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}
