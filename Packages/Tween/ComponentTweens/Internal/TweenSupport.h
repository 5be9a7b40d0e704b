#pragma once
// What the tween sources share: the table's keys (interned once for the process), typed reads of boxed values
// and the log lines.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace Packages::TweenSupport {

// An interned key, looked up once per use site: `TWEEN_KEY("time")` is the same string object for the life of
// the process, and the frame's steps pay no look-up for it.
#define TWEEN_KEY(text)                                                      \
    ([]() -> Transil::String* {                                              \
        static Transil::String* const s_Key = Transil::String::Intern(text); \
        return s_Key;                                                        \
    }())
// A key made at run time (interned on every call).
inline Transil::String* K(const char* text) { return Transil::String::Intern(text); }

inline bool Has(Transil::Hashtable* table, Transil::String* key) { return table->ContainsKey(key); }
inline Transil::Object* Get(Transil::Hashtable* table, Transil::String* key) { return table->get_Item(key); }
inline void Put(Transil::Hashtable* table, Transil::String* key, Transil::Object* value)
{
    table->set_Item(key, value);
}
inline bool Has(Transil::Hashtable* table, const char* key) { return table->ContainsKey(K(key)); }
inline Transil::Object* Get(Transil::Hashtable* table, const char* key) { return table->get_Item(K(key)); }
inline void Put(Transil::Hashtable* table, const char* key, Transil::Object* value) { table->set_Item(K(key), value); }

// The exact run-time class test (a derived class does not count).
template <class T>
bool IsExactly(Transil::Object* value)
{
    return value != nullptr && value->m_Class == Transil::ClassOf<T>();
}

// The value unboxed as T: null raises NullReferenceException, another class InvalidCastException.
template <class T>
T Read(Transil::Hashtable* table, Transil::String* key)
{
    if constexpr (std::is_pointer_v<T>)
        return Transil::Cast<std::remove_pointer_t<T>>(Get(table, key));
    else
        return Transil::UnboxValue<T>(Get(table, key));
}
template <class T>
T Read(Transil::Hashtable* table, const char* key)
{
    return Read<T>(table, K(key));
}
template <class T>
Transil::Object* Boxed(const T& value)
{
    return Transil::BoxValue(value);
}

inline void LogError(const char* text) { VexilEngine::Debug::LogError(Transil::String::New(text)); }
inline void LogWarning(const char* text) { VexilEngine::Debug::LogWarning(Transil::String::New(text)); }

inline bool TextEquals(const Transil::String* a, const Transil::String* b)
{
    return a != nullptr && Transil::String::Equals(a, b);
}
inline bool TextEquals(const Transil::String* a, const char* b) { return TextEquals(a, K(b)); }

// The smoothing time of the one-shot updates: a share of "time" when given, else the default.
inline float SmoothingTime(Transil::Hashtable* args)
{
    return Has(args, TWEEN_KEY("time")) ? Read<float>(args, TWEEN_KEY("time")) * Defaults::updateTimePercentage
                                        : Defaults::updateTime;
}

// The world positions of a path of transforms.
inline Vector3s Positions(Transforms path)
{
    Vector3s points = Transil::Array<VexilEngine::Vector3>::New(Transil::CheckNull(path)->Length());
    for (int32_t i = 0; i < path->Length(); ++i)
        points->Set(i, Transil::CheckNull(path->Get(i))->get_position());
    return points;
}

}  // namespace Packages::TweenSupport
