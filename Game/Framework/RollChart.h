#pragma once
// Weighted choices. A roll chart is a dictionary from cumulative threshold to outcome, built in increasing order
// from outcome -> weight (GenerateRollChart: a zero weight takes no share); Roll draws d = Random.Range(1, top),
// top the largest threshold, and answers the outcome of the first threshold above d. So the first outcome wins
// one chance less than its weight: {None 986, Double 12, Triple 2} gives None for 1-985, Double for 986-997,
// Triple for 998-999. A chart of templates that finds nothing raises NotFiniteNumberException "Could not
// generate a roll"; one of enumerations or ints answers 0. Shuffle is a lazy Fisher-Yates permutation drawing
// from the same generator; Tuple and Triple are small generic records.
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Exception.h"

namespace Game {

// System.NotFiniteNumberException.
struct NotFiniteNumberException : Transil::ArithmeticException {
    TRANSIL_CLASS(NotFiniteNumberException);
};

// Integer equality and the integer's own hash: the key comparer of every roll chart.
struct WrappedIntComparer : Transil::Object {
    TRANSIL_CLASS(WrappedIntComparer);
    bool Equals(int32_t a, int32_t b) { return a == b; }
    int32_t GetHashCode(int32_t a) { return a; }
};

Transil::Class* RollChartDefinition() noexcept;
Transil::Class* TupleDefinition() noexcept;
Transil::Class* TripleDefinition() noexcept;
[[noreturn]] void RaiseNoRoll();

template <class T>
struct RollChart : Transil::Dictionary<int32_t, T> {
    using Base = Transil::Dictionary<int32_t, T>;
    // The largest threshold, cached for the dictionary version it was read at.
    int32_t m_Top;
    int32_t m_TopVersion;

    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class =
            Transil::RegisterGenericClass(RollChartDefinition(), {Transil::ClassOf<T>()}, &Transil::ParentClassOf<Base>,
                                          static_cast<int32_t>(sizeof(RollChart)), Transil::ClassDesc::Kind::Reference,
                                          Transil::kClassPublic, &Transil::DescribeThunk<RollChart>);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<RollChart>& b)
    {
        b.template Field<&RollChart::m_Top>("m_Top", Transil::kFieldPrivate | Transil::kFieldNotSerialized);
        b.template Field<&RollChart::m_TopVersion>("m_TopVersion",
                                                   Transil::kFieldPrivate | Transil::kFieldNotSerialized);
        b.template Constructor<&RollChart::Ctor>();
        b.template Method<&RollChart::Roll>("Roll");
    }
    static RollChart* New()
    {
        auto* chart = static_cast<RollChart*>(Transil::NewObject(StaticClass()));
        chart->Ctor();
        return chart;
    }
    void Ctor()
    {
        this->UseComparer(Transil::New<WrappedIntComparer>());
        m_TopVersion = -1;
    }

    int32_t Top()
    {
        if (m_TopVersion != this->m_Version || this->Count() == 0) {
            if (this->Count() == 0)
                Transil::ThrowInvalidOperation("Sequence contains no elements");
            bool any = false;
            for (int32_t i = 0; i < this->m_Count; ++i) {
                const auto& entry = this->m_Entries[i];
                if (entry.m_Hash < 0)
                    continue;
                if (!any || entry.m_Key > m_Top)
                    m_Top = entry.m_Key;
                any = true;
            }
            m_TopVersion = this->m_Version;
        }
        return m_Top;
    }

    // The outcome for one draw d (1 <= d < top).
    bool Lookup(int32_t d, T& result)
    {
        int32_t previous = 1;
        for (int32_t i = 0; i < this->m_Count; ++i) {
            const auto& entry = this->m_Entries[i];
            if (entry.m_Hash < 0)
                continue;
            if (previous <= d && d < entry.m_Key) {
                result = entry.m_Value;
                return true;
            }
            previous = entry.m_Key;
        }
        return false;
    }

    T Roll()
    {
        const int32_t d = VexilEngine::Random::Range(1, Top());
        T result{};
        if (Lookup(d, result))
            return result;
        if constexpr (Transil::kIsObjectPointer<T>)
            RaiseNoRoll();
        return T{};
    }
};

// The chart of the weights in their enumeration (insertion) order, each non-zero weight under the running sum.
template <class T>
RollChart<T>* GenerateRollChart(Transil::Dictionary<T, int32_t>* weights)
{
    auto* chart = RollChart<T>::New();
    chart->Reserve(Transil::CheckNull(weights)->Count());  // one entry block, not one per growth step
    int32_t sum = 0;
    for (auto& entry : *weights) {
        if (entry.m_Value == 0)
            continue;
        sum += entry.m_Value;
        chart->Add(sum, entry.m_Key);
    }
    return chart;
}

// Outcomes and weights alternating; an odd count raises, otherwise the default value without a draw.
template <class T>
T RollerRoll(Transil::Array<Transil::Object*>* pairs)
{
    if (Transil::CheckNull(pairs)->Length() % 2 != 0)
        Transil::Raise<Transil::Exception>("Roller given an odd number of arguements. bad juju");
    return T{};
}

// The lazy permutation: the source is copied on the first step, each step draws j from [i, count). One body for
// every element type: the items are kept as the source gives them (values boxed), so no coroutine is made per
// element type.
Transil::Enumerator ShuffleIterator(Transil::Object* source);

// The source is any IEnumerable of T; a missing one raises ArgumentNullException "source" here, before any
// enumeration.
template <class T>
Transil::IEnumerator* Shuffle(Transil::Object* source)
{
    if (source == nullptr)
        Transil::ThrowArgumentNull("source");
    return ShuffleIterator(source);
}

template <class T1, class T2>
struct Tuple {
    T1 First;
    T2 Second;
    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class = Transil::RegisterGenericClass(
            TupleDefinition(), {Transil::ClassOf<T1>(), Transil::ClassOf<T2>()}, nullptr,
            static_cast<int32_t>(sizeof(Tuple)), Transil::ClassDesc::Kind::Value,
            Transil::kClassPublic | Transil::kClassSealed, &Transil::DescribeThunk<Tuple>);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<Tuple>& b)
    {
        b.template Field<&Tuple::First>("First", Transil::kFieldPublic);
        b.template Field<&Tuple::Second>("Second", Transil::kFieldPublic);
    }
};

template <class T1, class T2, class T3>
struct Triple : Transil::Object {
    T1 First;
    T2 Second;
    T3 Third;
    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class = Transil::RegisterGenericClass(
            TripleDefinition(), {Transil::ClassOf<T1>(), Transil::ClassOf<T2>(), Transil::ClassOf<T3>()},
            &Transil::ParentClassOf<Transil::Object>, static_cast<int32_t>(sizeof(Triple)),
            Transil::ClassDesc::Kind::Reference, Transil::kClassPublic, &Transil::DescribeThunk<Triple>);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<Triple>& b)
    {
        b.template Field<&Triple::First>("First", Transil::kFieldPublic);
        b.template Field<&Triple::Second>("Second", Transil::kFieldPublic);
        b.template Field<&Triple::Third>("Third", Transil::kFieldPublic);
        b.template Constructor<&Triple::Ctor>();
    }
    void Ctor() {}
    static Triple* New(T1 first, T2 second, T3 third)
    {
        auto* triple = static_cast<Triple*>(Transil::NewObject(StaticClass()));
        triple->First = first;
        triple->Second = second;
        triple->Third = third;
        return triple;
    }
};

}  // namespace Game
