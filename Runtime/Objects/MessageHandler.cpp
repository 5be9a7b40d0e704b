/*
 * Numbers the messages, gathers each class's handlers, and folds both into a table answering which
 * class handles which message. Two file-level pointers carry the state: registrations collect in
 * one vector of records, and the build copies them, with inheritance applied, into the table that
 * sends read. The order matters: numbering first, because a handler is stored under its message's
 * index, then registration, then the build. A send tests one bit and then calls through the
 * class's record, while a query about a particular receiver goes to the record itself.
 */
#include "Runtime/Objects/MessageHandler.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include <algorithm>
#include <map>
#include <string>

// std::string orders by unsigned bytes, and a name that is a prefix of another sorts first.
struct MessageHandlerTable::NameMap {
    // The value is also the message's position in m_Messages, since AssignMessageIndices fills
    // both in the same loop.
    std::map<std::string, int> byName;
};

namespace {
// Owned here: made by InitializeMessageHandlers and freed by CleanupMessageHandlerTable, so a
// pointer obtained from GetMessageHandlerTable dangles after either call.
MessageHandlerTable* s_Table = nullptr;
// The registrations of the classes' initialize callbacks, indexed by class ID, until the table is built.
std::vector<MessageHandler>* s_Registrations = nullptr;
// The highest class ID deriving from Component, found once per numbering.
int s_HighestComponentClassID = -1;

bool IsNumbered(const MessageIdentifier& identifier) { return identifier.messageID >= 0; }

// A null equals only another null; strcmp may not be given one, so nulls are settled first.
bool SameString(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return strcmp(a, b) == 0;
}

// The class's registration record, with room for every component class so that the records of the
// classes registered most often are made at once.
MessageHandler* RegistrationRecord(int classID)
{
    if (s_Registrations == nullptr || classID < 0)
        return nullptr;
    // Needs the class registry, so the first registration has to come after it is built. An empty
    // result is stored as 0, not -1, so that the search is not repeated.
    if (s_HighestComponentClassID < 0) {
        std::vector<SInt32> components;
        FindAllDerivedClasses(Vexil::Component::GetClassIDStatic(), components, false);
        // back() is the highest ID because the search yields the IDs in ascending order.
        s_HighestComponentClassID = components.empty() ? 0 : components.back();
    }
    const size_t wanted = size_t(std::max(classID, s_HighestComponentClassID)) + 1;
    if (s_Registrations->size() < wanted)
        s_Registrations->resize(wanted);
    // The pointer goes into the vector, so a later registration that enlarges the vector
    // invalidates it; callers use it at once and don't keep it.
    return &(*s_Registrations)[classID];
}

// Grows both vectors but shrinks neither, so a record that already reaches further keeps its
// entries. New slots mean no handler and no type check.
void GrowTo(MessageHandler& record, size_t count)
{
    if (record.m_Handlers.size() < count)
        record.m_Handlers.resize(count, nullptr);
    if (record.m_ParameterTypes.size() < count)
        record.m_ParameterTypes.resize(count, 0);
}

// The first identifier of each name, selected by option bit 1 equal to the selector.
std::map<std::string, const MessageIdentifier*> BuildMessageMap(int selector)
{
    std::map<std::string, const MessageIdentifier*> map;
    for (const MessageIdentifier* identifier = MessageIdentifier::GetFirst(); identifier != nullptr;
         identifier = identifier->GetNext()) {
        if (identifier->messageName == nullptr)
            continue;
        const int neverNumbered = (identifier->options & kMessageNeverNumbered) != 0 ? 1 : 0;
        if (neverNumbered != selector)
            continue;
        // emplace leaves an existing entry alone, which is what makes the first definition in list
        // order hold. Later ones are only compared with it.
        auto inserted = map.emplace(identifier->messageName, identifier);
        if (inserted.second)
            continue;
        const MessageIdentifier& first = *inserted.first->second;
        const std::string definitions = std::string("There are conflicting definitions of the message: ") +
                                        identifier->messageName +
                                        ". The parameter of one message has to be the same across all "
                                        "definitions of that message.";
        // The two definition checks are independent: a duplicate differing in both parameter type
        // and script class logs the same message twice.
        if (first.parameterType != identifier->parameterType)
            VEXIL_ERROR(definitions.c_str());
        if (!SameString(first.scriptParameterClassName, identifier->scriptParameterClassName))
            VEXIL_ERROR(definitions.c_str());
        if (first.options != identifier->options)
            VEXIL_ERROR(
                (std::string("There are conflicting options of the message: ") + identifier->messageName).c_str());
    }
    return map;
}

// Nearer ancestors are merged first, so only what the class still lacks comes from further up.
void MergeInherited(MessageHandler& record, const MessageHandler& ancestor)
{
    GrowTo(record, ancestor.m_Handlers.size());
    for (size_t m = 0; m < ancestor.m_Handlers.size(); ++m) {
        // Handler and expected type move together. A class with its own handler keeps its own type
        // too, so the later type check judges the function that would really be called.
        if (record.m_Handlers[m] == nullptr) {
            record.m_Handlers[m] = ancestor.m_Handlers[m];
            record.m_ParameterTypes[m] = m < ancestor.m_ParameterTypes.size() ? ancestor.m_ParameterTypes[m] : 0;
        }
    }
    // The default handler and its test are taken as a pair; a class with its own default handler
    // and no test must not pick up an ancestor's test.
    if (record.m_DefaultHandler == nullptr) {
        record.m_DefaultHandler = ancestor.m_DefaultHandler;
        record.m_CanHandle = ancestor.m_CanHandle;
    }
}
}  // namespace

void MessageHandler::HandleMessage(Object* receiver, int messageIndex, MessageData& data) const
{
    if (messageIndex >= 0 && size_t(messageIndex) < m_Handlers.size() && m_Handlers[messageIndex] != nullptr)
        m_Handlers[messageIndex](receiver, messageIndex, data);
    else if (m_DefaultHandler != nullptr)
        m_DefaultHandler(receiver, messageIndex, data);
}

// Answers for the class as a whole, without a receiver, which is what the bit table needs. The
// record's messageID is its index, set by AssignMessageIndices.
bool MessageHandler::ClassHandlesMessage(const MessageRecord& message) const
{
    const int index = message.messageID;
    if (index >= 0 && size_t(index) < m_Handlers.size() && m_Handlers[index] != nullptr)
        return true;
    if (m_DefaultHandler != nullptr)
        return (message.options & kMessageSendToScripts) != 0;
    return false;
}

bool MessageHandler::ClassCanReceiveMessage(Object* receiver, const MessageRecord& message) const
{
    // A handler of its own settles the question before the receiver is asked, so the can-handle
    // callback runs only for messages that would reach the default handler.
    const int index = message.messageID;
    if (index >= 0 && size_t(index) < m_Handlers.size() && m_Handlers[index] != nullptr)
        return true;
    if (m_DefaultHandler == nullptr || (message.options & kMessageSendToScripts) == 0)
        return false;
    if (m_CanHandle == nullptr)
        return true;  // a default handler with no test acts on every receiver
    // No message is being sent yet, so the callback gets data without a value and has to decide
    // from the receiver and the index.
    MessageData empty;
    return m_CanHandle(receiver, index, empty);
}

// With both counts at 0, HasMessageCallback turns down every index until the build sets them, so
// the empty bit array is not read.
MessageHandlerTable::MessageHandlerTable()
    : m_Bits(kMemPermanent),
      m_BitCount(0),
      m_ClassCount(0),
      m_MessageCount(0),
      m_NameMap(VexilNew<NameMap>(kMemNewDelete))
{
}

// Defined here because NameMap is complete only in this file; the header merely declares it.
MessageHandlerTable::~MessageHandlerTable() { VexilDelete(m_NameMap, kMemNewDelete); }

bool MessageHandlerTable::HasMessageCallback(int classID, int messageIndex) const
{
    // The class bound also keeps bits apart: an ID past the class count would land on a bit of the
    // next message.
    if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
        return false;
    // Example with 284 classes: class 280 and message 2 give bit 280 + 2 * 284 = 848, which is
    // word 26, bit 16.
    const UInt32 bit = UInt32(classID) + UInt32(messageIndex) * UInt32(m_ClassCount);
    return (m_Bits[bit >> 5] >> (bit & 31)) & 1u;
}

bool MessageHandlerTable::HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const
{
    if (!HasMessageCallback(classID, messageIndex))
        return false;
    m_Classes[classID].HandleMessage(receiver, messageIndex, data);
    return true;
}

// Reads the class's record instead of its bit, because one bit per class cannot hold an answer
// that differs between receivers.
bool MessageHandlerTable::WillHandleMessage(Object* receiver, int classID, int messageIndex) const
{
    if (classID < 0 || size_t(classID) >= m_Classes.size() || messageIndex < 0 ||
        size_t(messageIndex) >= m_Messages.size())
        return false;
    return m_Classes[classID].ClassCanReceiveMessage(receiver, m_Messages[messageIndex]);
}

const char* MessageHandlerTable::GetMessageName(int messageIndex) const
{
    const MessageRecord* record = GetMessageRecord(messageIndex);
    return record != nullptr ? record->messageName : nullptr;
}

SInt32 MessageHandlerTable::GetMessageParameterType(int messageIndex) const
{
    const MessageRecord* record = GetMessageRecord(messageIndex);
    return record != nullptr ? record->parameterType : 0;
}

const MessageRecord* MessageHandlerTable::GetMessageRecord(int messageIndex) const
{
    if (messageIndex < 0 || size_t(messageIndex) >= m_Messages.size())
        return nullptr;
    // Points into m_Messages, so it holds until the messages are numbered again or the table is
    // freed.
    return &m_Messages[messageIndex];
}

void InitializeMessageHandlers()
{
    // Naming one built-in identifier keeps their object file, and so every one of them, in the link.
    (void)&kOnTransformChanged;
    // Lets the function be called again: the earlier table and registrations go first, and
    // handlers then have to be registered anew.
    CleanupMessageHandlerTable();
    s_Table = VexilNew<MessageHandlerTable>(kMemNewDelete);
    s_Registrations = VexilNew<std::vector<MessageHandler>>(kMemNewDelete);
    s_HighestComponentClassID = -1;
    AssignMessageIndices();
}

void AssignMessageIndices()
{
    if (s_Table == nullptr)
        return;
    const std::map<std::string, const MessageIdentifier*> map = BuildMessageMap(0);
    MessageHandlerTable& table = *s_Table;
    table.m_Messages.clear();
    table.m_NameMap->byName.clear();
    table.m_Messages.reserve(map.size());
    int index = 0;
    // The map iterates in name order, so counting the entries gives the sorted index.
    for (const auto& entry : map) {
        table.m_NameMap->byName.emplace(entry.first, index);
        // A copy, so the table's record stays as it is when the identifier is later destroyed or
        // renumbered.
        MessageRecord record = *entry.second;
        record.messageID = index;
        table.m_Messages.push_back(record);
        ++index;
    }
    // A second walk, because the map holds one identifier per name: duplicates must get the shared
    // index too. An identifier whose name is not found keeps the messageID it had.
    for (MessageIdentifier* identifier = MessageIdentifier::GetFirst(); identifier != nullptr;
         identifier = identifier->GetNext()) {
        if (identifier->messageName == nullptr)
            continue;
        auto found = table.m_NameMap->byName.find(identifier->messageName);
        if (found != table.m_NameMap->byName.end())
            identifier->messageID = found->second;
    }
}

void RegisterMessageHandler(int classID, const MessageIdentifier& identifier, MessageHandlerFunction handler,
                            SInt32 parameterType)
{
    MessageHandler* record = RegistrationRecord(classID);
    if (record == nullptr || !IsNumbered(identifier))
        return;
    const size_t index = size_t(identifier.messageID);
    // An index of 17 needs 18 slots. Registering the same class and message again replaces the
    // handler and its type.
    GrowTo(*record, index + 1);
    record->m_Handlers[index] = handler;
    record->m_ParameterTypes[index] = parameterType;
}

void RegisterAllMessagesHandler(int classID, MessageHandlerFunction defaultHandler, CanHandleMessageFunction canHandle)
{
    MessageHandler* record = RegistrationRecord(classID);
    if (record == nullptr)
        return;
    record->m_DefaultHandler = defaultHandler;
    record->m_CanHandle = canHandle;
}

void BuildMessageHandlerTable()
{
    if (s_Table == nullptr || s_Registrations == nullptr)
        return;
    std::vector<SInt32> classes;
    FindAllDerivedClasses(0, classes, false);  // every registered class, ascending
    // One past the highest ID, so IDs can index directly; unused IDs in between get empty records.
    const int classCount = classes.empty() ? 1 : classes.back() + 1;
    std::vector<MessageHandler>& records = *s_Registrations;
    records.resize(size_t(classCount));

    for (SInt32 c : classes) {
        const ClassRecord* classRecord = GetClassRecord(c);
        // Walks from the direct base upwards and stops before class ID 0, whose handlers are
        // therefore not inherited. Whether an ancestor has already been merged makes no
        // difference: its own entries win over those from further up either way.
        for (const ClassRecord* ancestor = classRecord != nullptr ? classRecord->base : nullptr;
             ancestor != nullptr && ancestor->classID != 0; ancestor = ancestor->base) {
            if (ancestor->classID < classCount)
                MergeInherited(records[c], records[ancestor->classID]);
        }
    }

    MessageHandlerTable& table = *s_Table;
    table.m_Classes = records;
    table.m_ClassCount = SInt32(table.m_Classes.size());
    table.m_MessageCount = SInt32(table.m_NameMap->byName.size());
    const UInt32 bitCount = UInt32(table.m_ClassCount) * UInt32(table.m_MessageCount);
    table.m_BitCount = bitCount;
    table.m_Bits.clear();
    // Rounds up to whole words: 284 classes and 66 messages make 18744 bits, hence 586 words. All
    // start at 0, as the loop below only sets bits.
    table.m_Bits.resize_initialized((bitCount + 31) / 32, 0u);
    for (int c = 0; c < table.m_ClassCount; ++c) {
        const MessageHandler& record = table.m_Classes[c];
        for (int m = 0; m < table.m_MessageCount; ++m) {
            const MessageRecord& message = table.m_Messages[m];
            bool supported = record.ClassHandlesMessage(message);
            // The types may end before the last message; a missing entry counts as 0, not checked.
            if (supported && size_t(m) < record.m_ParameterTypes.size()) {
                const SInt32 expected = record.m_ParameterTypes[m];
                if (expected != 0 && expected != message.parameterType) {
                    const std::string error = FormatString(
                        "The message: %s in the class with classID: %d uses a parameter type that is different "
                        "from the message's parameter type: %d != %d.",
                        message.messageName, c, expected, message.parameterType);
                    VEXIL_ERROR(error.c_str());
                    // The handler stays in the record, but without the bit HandleMessage does not
                    // reach it.
                    supported = false;
                }
            }
            if (supported) {
                // Must match the formula in HasMessageCallback.
                const UInt32 bit = UInt32(c) + UInt32(m) * UInt32(table.m_ClassCount);
                table.m_Bits[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }
    // The vector itself stays allocated, so a late registration still finds a place to write, but
    // the table holds its own copy and doesn't see it.
    records.clear();
}

MessageHandlerTable* GetMessageHandlerTable() { return s_Table; }

void CleanupMessageHandlerTable()
{
    VexilDelete(s_Table, kMemNewDelete);
    s_Table = nullptr;
    typedef std::vector<MessageHandler> Registrations;
    VexilDelete<Registrations>(s_Registrations, kMemNewDelete);
    s_Registrations = nullptr;
    // Forces a new search at the next registration, when the class registry may hold other
    // classes.
    s_HighestComponentClassID = -1;
}
