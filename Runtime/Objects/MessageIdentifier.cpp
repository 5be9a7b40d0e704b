/*
 * Keeps a process-wide, doubly linked list whose nodes are the identifiers themselves.
 * Construction appends at the tail, destruction unlinks in constant time, and the shutdown
 * function detaches every node. The two end pointers are shared without a lock, so identifiers
 * must not be created or destroyed concurrently.
 */
#include "Runtime/Objects/MessageIdentifier.h"

static_assert(sizeof(MessageData) == 24, "type, 8-byte value, script object");

namespace {
// Constant-initialised, so identifiers of any translation unit can link themselves before this one runs.
MessageIdentifier* s_First = nullptr;
MessageIdentifier* s_Last = nullptr;
}  // namespace

MessageIdentifier::MessageIdentifier(const char* name, SInt32 options, SInt32 parameterType,
                                     const char* scriptParameterClassName)
    : MessageRecord{name, scriptParameterClassName, -1, parameterType, options},
      m_Previous(s_Last),
      m_Next(nullptr),
      m_Linked(true)
{
    if (s_Last != nullptr)
        s_Last->m_Next = this;
    else
        s_First = this;
    s_Last = this;
}

MessageIdentifier::~MessageIdentifier()
{
    // A detached identifier has null links; carrying on would take both else branches and null the
    // list ends, dropping identifiers linked since.
    if (!m_Linked)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        s_First = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    else
        s_Last = m_Previous;
}

MessageIdentifier* MessageIdentifier::GetFirst() { return s_First; }

void DestroyMessageIdentifierList()
{
    MessageIdentifier* identifier = s_First;
    while (identifier != nullptr) {
        // Read before the links are cleared, or the walk would stop here.
        MessageIdentifier* next = identifier->m_Next;
        identifier->m_Previous = nullptr;
        identifier->m_Next = nullptr;
        identifier->m_Linked = false;
        identifier = next;
    }
    s_First = nullptr;
    s_Last = nullptr;
}
