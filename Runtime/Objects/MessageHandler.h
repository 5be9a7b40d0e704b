#pragma once
// Message handler tables: which engine class handles which message, and with which native function.
//
// Start-up, main thread: InitializeMessageHandlers numbers the messages by name; the classes' initialize
// callbacks register their handlers; BuildMessageHandlerTable folds inherited handlers into every class and
// builds one bit per (class, message), so that a send to a component costs one bit test. From then on the
// table is read-only; later registrations change nothing.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/MessageIdentifier.h"

#include <vector>

typedef void (*MessageHandlerFunction)(Object* receiver, int messageIndex, MessageData& data);
// Asked whether a class's default handler would act on this receiver.
typedef bool (*CanHandleMessageFunction)(Object* receiver, int messageIndex, MessageData& data);

// The handlers of one class, indexed by message index.
struct MessageHandler {
    std::vector<MessageHandlerFunction> m_Handlers;     // null: no handler of the class's own
    std::vector<SInt32> m_ParameterTypes;               // what the handler expects; 0 = not checked
    MessageHandlerFunction m_DefaultHandler = nullptr;  // every script message the class has no handler for
    CanHandleMessageFunction m_CanHandle = nullptr;

    // Its own handler for the index, else the default handler. Callers test the bit first.
    void HandleMessage(Object* receiver, int messageIndex, MessageData& data) const;
    // Own handler: true; else, with a default handler, whether the message is meant for scripts.
    bool ClassHandlesMessage(const MessageRecord& message) const;
    // Like ClassHandlesMessage, but for a script message the can-handle callback decides for this receiver.
    bool ClassCanReceiveMessage(Object* receiver, const MessageRecord& message) const;
};

class MessageHandlerTable {
public:
    MessageHandlerTable();
    ~MessageHandlerTable();
    MessageHandlerTable(const MessageHandlerTable&) = delete;
    MessageHandlerTable& operator=(const MessageHandlerTable&) = delete;

    // Bit (class ID + message index x class count): whether the class handles the message.
    bool HasMessageCallback(int classID, int messageIndex) const;
    // The send to one receiver of that class: the bit test, then its handler. True when a handler ran.
    bool HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const;
    // ClassCanReceiveMessage of the class's record for the message at that index.
    bool WillHandleMessage(Object* receiver, int classID, int messageIndex) const;

    // The numbered messages, known from the numbering on (null, 0 and null past the end).
    const char* GetMessageName(int messageIndex) const;
    SInt32 GetMessageParameterType(int messageIndex) const;
    const MessageRecord* GetMessageRecord(int messageIndex) const;
    int GetMessageCount() const { return int(m_Messages.size()); }
    int GetClassCount() const { return m_ClassCount; }

    struct NameMap;

private:
    friend void AssignMessageIndices();
    friend void BuildMessageHandlerTable();

    dynamic_array<UInt32> m_Bits;
    UInt32 m_BitCount;
    std::vector<MessageHandler> m_Classes;
    SInt32 m_ClassCount;
    SInt32 m_MessageCount;
    std::vector<MessageRecord> m_Messages;
    NameMap* m_NameMap;  // message name (byte-wise order) -> index
};

// Creates the table and an empty set of registrations, then numbers the messages: every identifier not
// marked kMessageNeverNumbered, sorted by name, gets its index from 0. Run right after the class registry
// is built. Conflicting definitions of one name are logged; the first definition holds.
void InitializeMessageHandlers();
void AssignMessageIndices();
// A class's native handler for one message and the parameter type it expects (0: any). An identifier not
// numbered registers nothing.
void RegisterMessageHandler(int classID, const MessageIdentifier& identifier, MessageHandlerFunction handler,
                            SInt32 parameterType);
// A class's handler of every message meant for scripts, and the per-receiver test behind it.
void RegisterAllMessagesHandler(int classID, MessageHandlerFunction defaultHandler, CanHandleMessageFunction canHandle);
// Once, after the classes' post-initialize callbacks: inheritance, then the bit table. A handler whose
// parameter type differs from its message's is logged and never called.
void BuildMessageHandlerTable();
// Null before InitializeMessageHandlers and after CleanupMessageHandlerTable.
MessageHandlerTable* GetMessageHandlerTable();
// Frees the table and the registrations (the GameObject class's clean-up).
void CleanupMessageHandlerTable();
