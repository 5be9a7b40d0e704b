#pragma once
// Messages from native code to script methods: any thread queues a message naming a game object (by path), a
// method and one argument; the player loop delivers every queued message once per frame on the main thread.
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// A message's one argument: a tagged value that owns its text and elements.
struct ScriptMessageArgument {
    // Any other type carries no value and arrives as null.
    enum Type : SInt32 { kNone = 0, kInteger = 2, kFloat = 3, kString = 4, kArray = 5 };
    // Arrays deeper than this arrive with null at the cut (the top-level argument is level 1).
    static constexpr int kMaxNestingLevel = 10;

    SInt32 m_Type = kNone;
    SInt32 m_IntegerValue = 0;
    float m_FloatValue = 0.0f;
    std::string m_StringBytes;  // UTF-8, NULs kept
    std::vector<ScriptMessageArgument> m_Elements;

    static ScriptMessageArgument Integer(SInt32 value);
    static ScriptMessageArgument Float(float value);
    // `length` bytes; null bytes read as the empty text.
    static ScriptMessageArgument String(const char* bytes, size_t length);
    static ScriptMessageArgument Array(std::vector<ScriptMessageArgument> elements);

    // A new boxed int, boxed float, script string or object array (elements converted the same way), or null.
    // Main thread; the caller keeps the result on its stack.
    ScriptingObjectPtr ToScriptObject() const;
    // Frees the elements, last first.
    void FreeElements();
};

struct QueuedScriptMessage {
    std::string m_ObjectName;  // as FindGameObjectByPath takes it
    std::string m_MethodName;
    ScriptMessageArgument m_Argument;
};

class ScriptMessageQueue {
public:
    // Messages queued by the scripts a drain calls join that drain, for at most this many rounds in all; the
    // rest wait for the next frame, so a script that answers every message with another cannot hang a frame.
    static constexpr int kMaxDrainRounds = 32;

    // The process-wide queue, made on the first call (from any thread) and never destroyed.
    static ScriptMessageQueue& Get();

    // At most this many messages wait: while the main thread stalls, a message beyond it drops the oldest, and
    // the first drop until the next drain logs one warning.
    static constexpr size_t kMaxQueuedMessages = 4096;
    // Copies the names (null reads as "") and the argument and appends the message. Any thread; never waits
    // for a drain's script calls.
    void Add(const char* objectName, const char* methodName, const ScriptMessageArgument& argument);
    // Delivers and removes the queued messages, oldest first, each exactly once. Main thread, once per frame.
    void Drain();
    // Messages waiting for a drain.
    size_t GetCount();

    ScriptMessageQueue(const ScriptMessageQueue&) = delete;
    ScriptMessageQueue& operator=(const ScriptMessageQueue&) = delete;

private:
    ScriptMessageQueue() = default;
    static ScriptMessageQueue* Create();

    // Guards m_Messages only: it is never held while a script runs.
    Mutex m_Lock;
    std::deque<QueuedScriptMessage> m_Messages;
    bool m_Overflowing = false;  // a message was dropped since the last drain
};
