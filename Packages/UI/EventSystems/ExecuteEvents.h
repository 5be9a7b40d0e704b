#pragma once
// ExecuteEvents: the dispatcher every sender uses. It finds the live handlers of one interface on a game object (or
// on the first game object up a transform chain that has any), calls each through the kind's event function and
// keeps one handler's exception from stopping the others. Handler, component and transform lists are pooled: an
// event allocates nothing once the pools hold their lists.
#include "Packages/UI/Core/ObjectPool.h"
#include "Packages/UI/EventSystems/EventInterfaces.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <string>

namespace VexilEngine::EventSystems {

using HandlerList = Transil::List<IEventSystemHandler*>;
using TransformList = Transil::List<Transform*>;

}  // namespace VexilEngine::EventSystems

VEXIL_UI_DECLARE_POOL_RECORD(VexilEngine::EventSystems::HandlerList);
VEXIL_UI_DECLARE_POOL_RECORD(VexilEngine::EventSystems::TransformList);

namespace VexilEngine::EventSystems {

struct ExecuteEvents : Transil::Object {
    TRANSIL_CLASS(ExecuteEvents);
    // One event on one handler.
    template <class T>
    using EventFunction = void (*)(T* handler, BaseEventData* eventData);

    static UI::ObjectPool<HandlerList>* s_HandlerListPool;
    // Each hierarchy walk borrows its own chain: a handler's own walk never refills the chain of the walk that
    // called it.
    static UI::ObjectPool<TransformList>* s_TransformListPool;
    static void StaticInit();

    static EventFunction<IPointerEnterHandler> get_pointerEnterHandler();
    static EventFunction<IPointerExitHandler> get_pointerExitHandler();
    static EventFunction<IPointerDownHandler> get_pointerDownHandler();
    static EventFunction<IPointerUpHandler> get_pointerUpHandler();
    static EventFunction<IPointerClickHandler> get_pointerClickHandler();
    static EventFunction<IInitializePotentialDragHandler> get_initializePotentialDrag();
    static EventFunction<IBeginDragHandler> get_beginDragHandler();
    static EventFunction<IDragHandler> get_dragHandler();
    static EventFunction<IEndDragHandler> get_endDragHandler();
    static EventFunction<IDropHandler> get_dropHandler();
    static EventFunction<IScrollHandler> get_scrollHandler();
    static EventFunction<IUpdateSelectedHandler> get_updateSelectedHandler();
    static EventFunction<ISelectHandler> get_selectHandler();
    static EventFunction<IDeselectHandler> get_deselectHandler();
    static EventFunction<IMoveHandler> get_moveHandler();
    static EventFunction<ISubmitHandler> get_submitHandler();
    static EventFunction<ICancelHandler> get_cancelHandler();

    // The data as T; ArgumentException "Invalid type: <data's type> passed to event expecting <T>" otherwise.
    template <class T>
    static T* ValidateEventData(BaseEventData* data)
    {
        if (T* typed = Transil::As<T>(data))
            return typed;
        const std::string text = "Invalid type: " + (data != nullptr ? data->m_Class->FullName() : std::string()) +
                                 " passed to event expecting " + Transil::ClassOf<T>()->FullName();
        Transil::ThrowArgument(text.c_str());
    }

    // True when the target had at least one live handler of T; each handler's failure is logged and the rest
    // still receive.
    template <class T>
    static bool Execute(GameObject* target, BaseEventData* eventData, EventFunction<T> functor)
    {
        HandlerList* handlers = HandlerListPool()->Get();
        GetEventList<T>(target, handlers);
        const int32_t count = handlers->Count();
        for (int32_t i = 0; i < count; ++i) {
            IEventSystemHandler* entry = handlers->get_Item(i);
            T* handler = Transil::As<T>(entry);
            if (handler == nullptr) {
                LogTypeMismatch(Transil::ClassOf<T>(), entry);
                continue;
            }
            try {
                functor(handler, eventData);
            } catch (const Transil::ScriptException& e) {
                Debug::LogException(e.Get());
            }
        }
        HandlerListPool()->Release(handlers);
        return count > 0;
    }

    // The game object that handled the event, from root upwards, or null.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData* eventData, EventFunction<T> functor)
    {
        TransformList* chain = TransformListPool()->Get();
        GetEventChain(root, chain);
        GameObject* handled = nullptr;
        const int32_t count = chain->Count();
        for (int32_t i = 0; i < count; ++i) {
            GameObject* candidate = chain->get_Item(i)->get_gameObject();
            if (Execute<T>(candidate, eventData, functor)) {
                handled = candidate;
                break;
            }
        }
        TransformListPool()->Release(chain);
        return handled;
    }

    // The nearest game object from root upwards with a live handler of T, or null.
    template <class T>
    static GameObject* GetEventHandler(GameObject* root)
    {
        if (!IsLive(root))
            return nullptr;
        for (Transform* t = root->get_transform(); IsLive(t); t = t->get_parent()) {
            GameObject* go = t->get_gameObject();
            if (CanHandleEvent<T>(go))
                return go;
        }
        return nullptr;
    }

    template <class T>
    static bool CanHandleEvent(GameObject* go)
    {
        HandlerList* handlers = HandlerListPool()->Get();
        GetEventList<T>(go, handlers);
        const int32_t count = handlers->Count();
        HandlerListPool()->Release(handlers);
        return count != 0;
    }

    // Root's transform, then each parent up to the top; empty for a null root.
    static void GetEventChain(GameObject* root, TransformList* eventChain);

    template <class T>
    static void GetEventList(GameObject* go, HandlerList* results)
    {
        if (results == nullptr)
            Transil::ThrowArgument("Results array is null", "results");
        if (!IsLive(go) || !go->get_activeInHierarchy())
            return;
        UI::ComponentList* components = UI::ComponentListPool::Get();
        go->GetComponents<Component>(components);
        const int32_t count = components->Count();
        for (int32_t i = 0; i < count; ++i) {
            Component* component = components->get_Item(i);
            if (ShouldSendToComponent<T>(component))
                results->Add(reinterpret_cast<IEventSystemHandler*>(component));
        }
        UI::ComponentListPool::Release(components);
    }

    // A component implementing T; a behaviour only while enabled and active and enabled.
    template <class T>
    static bool ShouldSendToComponent(Component* component)
    {
        if (Transil::As<T>(component) == nullptr)
            return false;
        if (Behaviour* behaviour = Transil::As<Behaviour>(component))
            return behaviour->get_enabled() && behaviour->get_isActiveAndEnabled();
        return true;
    }

    static UI::ObjectPool<HandlerList>* HandlerListPool()
    {
        if (s_HandlerListPool == nullptr)
            StaticInit();
        return s_HandlerListPool;
    }
    static UI::ObjectPool<TransformList>* TransformListPool()
    {
        if (s_TransformListPool == nullptr)
            StaticInit();
        return s_TransformListPool;
    }

private:
    static void LogTypeMismatch(Transil::Class* expected, IEventSystemHandler* received);
};

}  // namespace VexilEngine::EventSystems
