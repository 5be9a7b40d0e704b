#pragma once
// Every record of a file after ReadAll, handed out by tag in the shape the caller asks for without touching
// storage again. Values are kept as an untyped read made them: a single value as its handler's object, an
// array as object[], a dictionary of objects, and collections of objects.
#include "Packages/SaveFiles/CofferTypes.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

#include <string>
#include <vector>

namespace Packages {

struct CofferData : Transil::Object {
    TRANSIL_CLASS(CofferData);
    using Values = Transil::Dictionary<Transil::String*, Transil::Object*>*;
    TRANSIL_DECLARE_FIELD(Values, loadedData);

    void Ctor();
    static CofferData* New() { return Transil::New<CofferData>(); }

    void Add(const std::string& tag, Transil::Object* value);
    bool TagExists(const std::string& tag);
    std::vector<std::string> GetTags();

    template <class T>
    T Load(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return T{};
        return CofferUnbox<T>(stored);
    }
    template <class T>
    Transil::Array<T>* LoadArray(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return nullptr;
        auto* items = Transil::Cast<Transil::Array<Transil::Object*>>(stored);
        auto* result = Transil::Array<T>::New(items->Length());
        for (int32_t i = 0; i < items->Length(); ++i)
            (*result)[i] = CofferUnbox<T>((*items)[i]);
        return result;
    }
    template <class T>
    Transil::Array2D<T>* Load2DArray(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return nullptr;
        auto* items = Transil::Cast<Transil::Array2D<Transil::Object*>>(stored);
        int32_t rows = items->GetLength(0);
        int32_t columns = items->GetLength(1);
        auto* result = Transil::Array2D<T>::New(rows, columns);
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < columns; ++j)
                (*result)(i, j) = CofferUnbox<T>((*items)(i, j));
        return result;
    }
    template <class K, class V>
    Transil::Dictionary<K, V>* LoadDictionary(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return nullptr;
        auto* items = Transil::Cast<Transil::Dictionary<Transil::Object*, Transil::Object*>>(stored);
        auto* result = Transil::Dictionary<K, V>::New();
        for (auto& entry : *items)
            result->Add(CofferUnbox<K>(entry.m_Key), CofferUnbox<V>(entry.m_Value));
        return result;
    }
    template <class T>
    Transil::List<T>* LoadList(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return nullptr;
        auto* items = Transil::Cast<Transil::List<Transil::Object*>>(stored);
        auto* result = Transil::List<T>::New();
        for (int32_t i = 0; i < items->Count(); ++i)
            result->Add(CofferUnbox<T>(items->get_Item(i)));
        return result;
    }
    template <class T>
    Transil::HashSet<T>* LoadHashSet(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return nullptr;
        auto* items = Transil::Cast<Transil::HashSet<Transil::Object*>>(stored);
        auto* result = Transil::HashSet<T>::New();
        for (auto& entry : *items)
            result->Add(CofferUnbox<T>(entry.m_Key));
        return result;
    }
    template <class T>
    Transil::Queue<T>* LoadQueue(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return nullptr;
        auto* items = Transil::Cast<Transil::Queue<Transil::Object*>>(stored)->ToArray();
        auto* result = Transil::Queue<T>::New();
        for (int32_t i = 0; i < items->Length(); ++i)
            result->Enqueue(CofferUnbox<T>((*items)[i]));
        return result;
    }
    template <class T>
    Transil::Stack<T>* LoadStack(const std::string& tag)
    {
        Transil::Object* stored = nullptr;
        if (!Find(tag, stored))
            return nullptr;
        auto* topFirst = Transil::Cast<Transil::Stack<Transil::Object*>>(stored)->ToArray();
        auto* result = Transil::Stack<T>::New();
        for (int32_t i = topFirst->Length() - 1; i >= 0; --i)
            result->Push(CofferUnbox<T>((*topFirst)[i]));
        return result;
    }

private:
    // False (and the missing-tag message logged) when nothing is stored under the tag.
    bool Find(const std::string& tag, Transil::Object*& value);
};

}  // namespace Packages
