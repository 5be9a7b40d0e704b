#pragma once
// Named engine messages ("OnTransformChanged", "OnTriggerEnter" ...) and the argument record a send carries.
// Identifiers are static objects; engine initialisation numbers them by name (MessageHandler.h), and from
// then on a message is known by its index.
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstring>

class Object;

// What the MessageData of a message carries. A class ID (1 GameObject, 2 Component, 43 Mesh, 53 Collider2D,
// 56 Collider ...) means an engine object of that class, passed as the pointer value.
enum : SInt32 {
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterScriptObject = 100003,  // in MessageData::scriptObject
    kMessageParameterCollision = 100004,     // a 3D collision record; scripts get it through the physics module
    kMessageParameterVelocity = 100005,      // a pointer to three floats
    kMessageParameterRootMotion = 100006,    // native handlers only
    kMessageParameterCollision2D = 100007,   // a 2D collision record; scripts get it through the 2D physics module
    kMessageParameterAudioMixerFloat = 100008,
    kMessageParameterAudioMixerToggle = 100009,
};

// Option bits of an identifier.
enum : SInt32 {
    kMessageSendToScripts = 1,          // a class's default handler (script behaviours) receives it too
    kMessageNeverNumbered = 2,          // left out of the numbering: no class can ever handle it
    kMessageNotForDisabledScripts = 4,  // disabled script behaviours do not receive it
};

// The copy of an identifier that the handler table keeps per message index. Names are the identifiers'
// static strings.
struct MessageRecord {
    const char* messageName;
    const char*
        scriptParameterClassName;  // the script-side argument type when the parameter type alone does not say it; or null
    SInt32 messageID;              // the index; -1 until numbered
    SInt32 parameterType;
    SInt32 options;
};

// A message. Constructing one appends it to the process-wide identifier list, in construction order; the
// list links the identifiers themselves, so building it allocates nothing during static initialisation.
class MessageIdentifier : public MessageRecord {
public:
    MessageIdentifier(const char* name, SInt32 options, SInt32 parameterType = kMessageParameterNone,
                      const char* scriptParameterClassName = nullptr);
    // Leaves the list, so an identifier that does not live for the whole process (tests) never dangles in it.
    ~MessageIdentifier();
    MessageIdentifier(const MessageIdentifier&) = delete;
    MessageIdentifier& operator=(const MessageIdentifier&) = delete;

    // The list, oldest first.
    static MessageIdentifier* GetFirst();
    MessageIdentifier* GetNext() const { return m_Next; }

private:
    friend void DestroyMessageIdentifierList();
    MessageIdentifier* m_Previous;
    MessageIdentifier* m_Next;
    bool m_Linked;
};

// Empties the identifier list at engine shutdown (the identifiers themselves are static).
void DestroyMessageIdentifierList();

// The argument of a send: {int32 type; 8-byte value; script object}, 24 bytes.
struct MessageData {
    SInt32 type;
    alignas(8) unsigned char value[8];  // an int32, a bool as int32 0 or 1, a float or a pointer, by type
    ScriptingObjectPtr scriptObject;

    MessageData() : type(kMessageParameterNone), value{}, scriptObject(nullptr) {}

    void SetInt(SInt32 v) { Store(kMessageParameterInt, v); }
    void SetBool(bool v) { Store(kMessageParameterBool, SInt32(v ? 1 : 0)); }
    void SetFloat(float v) { Store(kMessageParameterFloat, v); }
    // An engine object, typed by its class ID, or any other pointer-valued type (velocity, root motion,
    // collision records).
    void SetPointer(SInt32 parameterType, const void* pointer) { Store(parameterType, pointer); }
    void SetScriptObject(ScriptingObjectPtr object)
    {
        Store(kMessageParameterScriptObject, nullptr);
        scriptObject = object;
    }

    SInt32 GetInt() const { return Load<SInt32>(); }
    bool GetBool() const { return Load<SInt32>() != 0; }
    float GetFloat() const { return Load<float>(); }
    void* GetPointer() const { return const_cast<void*>(Load<const void*>()); }
    Object* GetObject() const { return static_cast<Object*>(GetPointer()); }

private:
    template <class T>
    void Store(SInt32 parameterType, T v)
    {
        static_assert(sizeof(T) <= sizeof(value), "the value holds 8 bytes");
        type = parameterType;
        memset(value, 0, sizeof(value));
        memcpy(value, &v, sizeof(T));
    }
    template <class T>
    T Load() const
    {
        T v;
        memcpy(&v, value, sizeof(T));
        return v;
    }
};
