#pragma once
// The UI library's small shared services: ObjectPool (a stack of reusable objects), the list pools that lend the
// hierarchy walks their temporary lists (ComponentListPool, CanvasListPool) and SetPropertyUtility, the one rule of
// every property setter (store only a different value, and say whether it changed).
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Events.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine::UI {

// Reusable objects of T (a script class made by its parameterless constructor). Elements come back through
// Release; a release of the element already on top of the stack is refused with a logged error, so that two later
// Gets never hand one element to two users.
template <class T>
struct ObjectPool : Transil::Object {
    using Element = T*;
    using ElementAction = Events::VexilAction<T*>;
    Transil::Stack<T*>* m_Stack;
    ElementAction* m_ActionOnGet;
    ElementAction* m_ActionOnRelease;
    int32_t m_CountAll;

    static Transil::Class* StaticClass() noexcept;
    static void TransilDescribe(Transil::ClassBuilder<ObjectPool>& b);

    static ObjectPool* New(ElementAction* actionOnGet, ElementAction* actionOnRelease)
    {
        auto* pool = static_cast<ObjectPool*>(Transil::NewObject(StaticClass()));
        pool->Ctor(actionOnGet, actionOnRelease);
        return pool;
    }
    void Ctor(ElementAction* actionOnGet, ElementAction* actionOnRelease)
    {
        m_Stack = Transil::Stack<T*>::New();
        m_ActionOnGet = actionOnGet;
        m_ActionOnRelease = actionOnRelease;
    }
    int32_t get_countAll() { return m_CountAll; }
    int32_t get_countInactive() { return m_Stack->get_Count(); }
    int32_t get_countActive() { return m_CountAll - get_countInactive(); }

    T* Get()
    {
        T* element;
        if (m_Stack->get_Count() == 0) {
            element = Transil::New<T>();
            ++m_CountAll;
        } else {
            element = m_Stack->Pop();
        }
        if (m_ActionOnGet != nullptr)
            m_ActionOnGet->Invoke(element);
        return element;
    }
    void Release(T* element)
    {
        if (m_Stack->get_Count() > 0 && m_Stack->Peek() == element) {
            Debug::LogError(
                Transil::String::New("Internal error. Trying to destroy object that is already released to pool."));
            return;
        }
        if (m_ActionOnRelease != nullptr)
            m_ActionOnRelease->Invoke(element);
        m_Stack->Push(element);
    }
};

// A stable sort of a list by compare(a, b) (negative, zero, positive) that allocates nothing while the list is short
// (an insertion sort in place); a longer one takes the list's own sort.
template <class T, class Compare>
void SortSmallList(Transil::List<T>* list, Compare compare)
{
    const int32_t count = list->Count();
    if (count > 32) {
        list->Sort(compare);
        return;
    }
    T* data = list->m_Items->Data();
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t j = i; j > 0 && compare(data[j], data[j - 1]) < 0; --j) {
            T moving = data[j];
            data[j] = data[j - 1];
            data[j - 1] = moving;
        }
    }
    ++list->m_Version;
}

using ComponentList = Transil::List<Component*>;
using CanvasList = Transil::List<Canvas*>;
using ComponentListObjectPool = ObjectPool<ComponentList>;
using CanvasListObjectPool = ObjectPool<CanvasList>;

// Lists of components for the hierarchy walks: Get lends an empty list, Release clears it and takes it back.
struct ComponentListPool : Transil::Object {
    TRANSIL_CLASS(ComponentListPool);
    static ComponentListObjectPool* s_ComponentListPool;
    static void StaticInit();
    static ComponentList* Get();
    static void Release(ComponentList* toRelease);
};

// The same for lists of canvases.
struct CanvasListPool : Transil::Object {
    TRANSIL_CLASS(CanvasListPool);
    static CanvasListObjectPool* s_CanvasListPool;
    static void StaticInit();
    static CanvasList* Get();
    static void Release(CanvasList* toRelease);
};

// Property setters: true when the stored value changed.
struct SetPropertyUtility : Transil::Object {
    TRANSIL_CLASS(SetPropertyUtility);
    static bool SetColor(Color& currentValue, Color newValue);
    // Value types by their own equality (== of the C++ type, field by field for records).
    template <class T>
    static bool SetStruct(T& currentValue, T newValue)
    {
        if (currentValue == newValue)
            return false;
        currentValue = newValue;
        return true;
    }
    // References: both null, or a stored reference that reports itself equal to the new one (Equals), change
    // nothing; anything else is stored, null included.
    template <class T>
    static bool SetClass(T*& currentValue, T* newValue)
    {
        if ((currentValue == nullptr && newValue == nullptr) ||
            (currentValue != nullptr && Transil::ObjectEquals(reinterpret_cast<Transil::Object*>(currentValue),
                                                              reinterpret_cast<Transil::Object*>(newValue))))
            return false;
        currentValue = newValue;
        return true;
    }
};

}  // namespace VexilEngine::UI

// The records of the pool instances the library uses (Core/ObjectPool.cpp); each instance is a class of its own.
#define VEXIL_UI_DECLARE_POOL_RECORD(T)                                       \
    template <>                                                               \
    ::Transil::Class* VexilEngine::UI::ObjectPool<T>::StaticClass() noexcept; \
    template <>                                                               \
    void VexilEngine::UI::ObjectPool<T>::TransilDescribe(::Transil::ClassBuilder<ObjectPool<T>>& b)

#define VEXIL_UI_DEFINE_POOL_RECORD(T, NAME)                                                                       \
    template <>                                                                                                    \
    ::Transil::Class* VexilEngine::UI::ObjectPool<T>::StaticClass() noexcept                                       \
    {                                                                                                              \
        static ::Transil::Class* s_Class = ::Transil::Class::Register(                                             \
            ::Transil::ClassDesc{"VexilEngine.UI", NAME, "Packages", &::Transil::ParentClassOf<::Transil::Object>, \
                                 static_cast<int32_t>(sizeof(ObjectPool<T>)), ::Transil::kClassPublic,             \
                                 ::Transil::ClassDesc::Kind::Reference, &::Transil::DescribeThunk<ObjectPool<T>>,  \
                                 nullptr, static_cast<int32_t>(alignof(ObjectPool<T>))});                          \
        return s_Class;                                                                                            \
    }                                                                                                              \
    static const ::Transil::ClassRegistrar TRANSIL_CONCAT(                                                         \
        s_UIPoolRecord, __COUNTER__){&::VexilEngine::UI::ObjectPool<T>::StaticClass};                              \
    template <>                                                                                                    \
    void VexilEngine::UI::ObjectPool<T>::TransilDescribe(::Transil::ClassBuilder<ObjectPool<T>>& b)                \
    {                                                                                                              \
        b.template Field<&ObjectPool<T>::m_Stack>("m_Stack", ::Transil::kFieldPrivate);                            \
        b.template Field<&ObjectPool<T>::m_ActionOnGet>("m_ActionOnGet", ::Transil::kFieldPrivate);                \
        b.template Field<&ObjectPool<T>::m_ActionOnRelease>("m_ActionOnRelease", ::Transil::kFieldPrivate);        \
        b.template Field<&ObjectPool<T>::m_CountAll>("<countAll>k__BackingField", ::Transil::kFieldPrivate);       \
        b.template Method<&ObjectPool<T>::get_countAll>("get_countAll");                                           \
        b.template Method<&ObjectPool<T>::get_countActive>("get_countActive");                                     \
        b.template Method<&ObjectPool<T>::get_countInactive>("get_countInactive");                                 \
        b.template Method<&ObjectPool<T>::Get>("Get");                                                             \
        b.template Method<&ObjectPool<T>::Release>("Release");                                                     \
    }

VEXIL_UI_DECLARE_POOL_RECORD(VexilEngine::UI::ComponentList);
VEXIL_UI_DECLARE_POOL_RECORD(VexilEngine::UI::CanvasList);
