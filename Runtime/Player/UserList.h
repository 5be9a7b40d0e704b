#pragma once
// Two-way links between an object that others use (a motion, a controller, an avatar: it embeds a
// UserList) and its users (an animator embeds a UserListNode, or another asset's UserList links both
// ways). Every link is recorded on both sides, with each side's position in the other's entries, so
// unlinking is constant time and either side can reach the other's owner. Main thread.
#include "Runtime/Foundation/DynamicArray.h"

#include <cstdint>

class Object;
class UserList;
struct MessageData;
class MessageIdentifier;

// A user of one list: not copyable (the list points at it); leaves its list when destroyed.
class UserListNode {
public:
    explicit UserListNode(Object* owner) : m_Owner(owner) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Leaves its list, when entered in one.
    void Clear();

    Object* GetOwner() const { return m_Owner; }
    UserList* GetList() const { return m_List; }
    int32_t GetIndex() const { return m_Index; }
    bool IsConnected() const { return m_List != nullptr; }

private:
    friend class UserList;
    friend void AddMutualLink(UserList& listA, UserList& listB);
    Object* m_Owner;
    UserList* m_List = nullptr;
    int32_t m_Index = -1;  // its entry position in m_List
};

class UserList {
public:
    // A peer is another UserList (backIndex: this list's entry position in the peer's entries) or a
    // UserListNode (backIndex -1).
    struct Entry {
        void* peer;
        int32_t backIndex;
    };

    explicit UserList(Object* owner) : m_Owner(owner) {}
    // Unlinks everything, so no peer keeps pointing at a list that is gone.
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Enters the node, taking it out of the list it was entered in before.
    void AddUser(UserListNode& node);
    // Removes every link from both sides and frees the entries.
    void Clear();
    void Reserve(size_t count);
    // Sends the message to every peer's owner, last entry first, once each. A receiver may unlink entries
    // (this one or others): an unlinked peer gets nothing more, and no peer gets the message twice.
    void SendMessage(const MessageIdentifier& message, MessageData& argument);

    Object* GetOwner() const { return m_Owner; }
    size_t GetSize() const { return m_Entries.size(); }
    const Entry& GetEntry(size_t index) const { return m_Entries[index]; }
    // The owner of entry `index`'s peer.
    Object* GetPeerOwner(size_t index) const;

private:
    friend class UserListNode;
    friend void AddMutualLink(UserList& listA, UserList& listB);
    // Moves the last entry into `index` (fixing the moved peer's back reference), then drops the last.
    void RemoveEntry(size_t index);

    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
};

// Links two user lists both ways.
void AddMutualLink(UserList& listA, UserList& listB);
