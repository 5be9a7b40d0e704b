#include "Runtime/Player/UserList.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"

#include <algorithm>

void UserListNode::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveEntry(size_t(m_Index));
    m_List = nullptr;
    m_Index = -1;
}

void UserList::RemoveEntry(size_t index)
{
    VEXIL_ASSERT(index < m_Entries.size());
    const size_t last = m_Entries.size() - 1;
    if (index != last) {
        const Entry moved = m_Entries[last];
        m_Entries[index] = moved;
        if (moved.backIndex == -1)
            static_cast<UserListNode*>(moved.peer)->m_Index = int32_t(index);
        else
            static_cast<UserList*>(moved.peer)->m_Entries[size_t(moved.backIndex)].backIndex = int32_t(index);
    }
    m_Entries.pop_back();
}

void UserList::AddUser(UserListNode& node)
{
    node.Clear();
    node.m_List = this;
    node.m_Index = int32_t(m_Entries.size());
    m_Entries.push_back(Entry{&node, -1});
}

void AddMutualLink(UserList& listA, UserList& listB)
{
    // A list linked with itself would remove its own entries while clearing them.
    VEXIL_ASSERT(&listA != &listB);
    if (&listA == &listB)
        return;
    const int32_t positionInA = int32_t(listA.m_Entries.size());
    listA.m_Entries.push_back(UserList::Entry{&listB, int32_t(listB.m_Entries.size())});
    listB.m_Entries.push_back(UserList::Entry{&listA, positionInA});
}

void UserList::Clear()
{
    // Our own entries stay in place until the end: a peer's removal may move a second link of that peer
    // back to this list, and then fixes that entry's back reference here, which a later step reads.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry entry = m_Entries[i];
        if (entry.backIndex == -1) {
            UserListNode& node = *static_cast<UserListNode*>(entry.peer);
            node.m_List = nullptr;
            node.m_Index = -1;
        } else {
            static_cast<UserList*>(entry.peer)->RemoveEntry(size_t(entry.backIndex));
        }
    }
    m_Entries.release();
}

void UserList::Reserve(size_t count) { m_Entries.reserve(count); }

Object* UserList::GetPeerOwner(size_t index) const
{
    const Entry& entry = m_Entries[index];
    if (entry.backIndex == -1)
        return static_cast<const UserListNode*>(entry.peer)->GetOwner();
    return static_cast<const UserList*>(entry.peer)->GetOwner();
}

void UserList::SendMessage(const MessageIdentifier& message, MessageData& argument)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr || message.messageID < 0)
        return;
    // Receivers may unlink entries, and a removal moves the last entry into the hole: walking the live array
    // would send twice to an entry moved from the visited end. The peers are taken first; each gets the
    // message only while it is still linked here (pointers are compared, never followed, until then).
    dynamic_array<void*> peers(kMemTempAlloc);
    peers.reserve(m_Entries.size());
    for (size_t i = m_Entries.size(); i > 0; --i)
        peers.push_back(m_Entries[i - 1].peer);
    for (void* peer : peers) {
        size_t index = 0;
        while (index < m_Entries.size() && m_Entries[index].peer != peer)
            ++index;
        if (index == m_Entries.size())
            continue;
        Object* receiver = GetPeerOwner(index);
        if (receiver != nullptr)
            table->HandleMessage(receiver, receiver->GetClassID(), message.messageID, argument);
    }
}
