#pragma once
// ListNode<T>: the intrusive node of the engine's circular doubly linked lists (the behaviour update lists,
// the active game-object lists). A list is a sentinel head of the same type whose owner is null; an empty
// head points to itself both ways. An unlinked node has both links null, and unlinking it again does nothing.
//
// The node unlinks itself when it is destroyed: an object deleted while still in a list leaves no neighbour
// pointing at freed memory.
template <class T>
class ListNode {
public:
    ListNode* prev = nullptr;
    ListNode* next = nullptr;
    T* owner = nullptr;

    explicit ListNode(T* nodeOwner = nullptr) : owner(nodeOwner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return next != nullptr; }

    // Turns the node into an empty list's head.
    void InitAsListHead()
    {
        prev = this;
        next = this;
        owner = nullptr;
    }
    bool IsListEmpty() const { return next == this; }

    void RemoveFromList()
    {
        if (next == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = nullptr;
        next = nullptr;
    }
    // Links the node just before `where` (before a head: at the end of that list); a linked node moves.
    void InsertBefore(ListNode& where)
    {
        RemoveFromList();
        prev = where.prev;
        next = &where;
        where.prev->next = this;
        where.prev = this;
    }
    // Links the node just after `where` (after a head: at the front of that list); a linked node moves.
    void InsertAfter(ListNode& where)
    {
        RemoveFromList();
        prev = &where;
        next = where.next;
        where.next->prev = this;
        where.next = this;
    }
};
