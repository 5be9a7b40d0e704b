/*
 * Registers the exception and comparer classes, supplies the shared generic definitions under
 * which each chart, pair and triple instantiation registers, and holds the one shuffle body used
 * for every element type. A definition is looked up by name first and registered only if absent,
 * and function-local statics keep the result, so later calls skip the lookup. The templates in the
 * header reach this code through the three definition getters, RaiseNoRoll and ShuffleIterator.
 */
#include "Game/Framework/RollChart.h"

#include <mutex>

namespace Game {

TRANSIL_DEFINE_CLASS(NotFiniteNumberException, "System", "NotFiniteNumberException", "Game",
                     Transil::ArithmeticException)
{
}

TRANSIL_DEFINE_CLASS(WrappedIntComparer, "", "WrappedIntComparer", "Game", Transil::Object)
{
    b.Interface<Transil::IEqualityComparerOf<int32_t>>();
    TRANSIL_METHOD(Equals);
    TRANSIL_METHOD(GetHashCode);
}

namespace {

Transil::Class* RollChartGenericDefinition(const char* name, Transil::ClassDesc::Kind kind)
{
    Transil::Image* image = Transil::Image::Get("Game");
    if (Transil::Class* existing = image->FindClass("", name))
        return existing;
    static std::mutex s_Mutex;
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Looked up again under the lock: another thread may have registered the name between the
    // first lookup and here, and it must not be registered twice.
    if (Transil::Class* existing = image->FindClass("", name))
        return existing;
    const bool value = kind == Transil::ClassDesc::Kind::Value;
    return Transil::Class::Register(
        Transil::ClassDesc{"", name, "Game", value ? nullptr : &Transil::ParentClassOf<Transil::Object>,
                           static_cast<int32_t>(sizeof(Transil::Object)),
                           Transil::kClassPublic | Transil::kClassGenericDefinition, kind, nullptr});
}

}  // namespace

Transil::Class* RollChartDefinition() noexcept
{
    static Transil::Class* s_Class = RollChartGenericDefinition("RollChart`1", Transil::ClassDesc::Kind::Reference);
    return s_Class;
}

Transil::Class* TupleDefinition() noexcept
{
    static Transil::Class* s_Class = RollChartGenericDefinition("Tuple`2", Transil::ClassDesc::Kind::Value);
    return s_Class;
}

Transil::Class* TripleDefinition() noexcept
{
    static Transil::Class* s_Class = RollChartGenericDefinition("Triple`3", Transil::ClassDesc::Kind::Reference);
    return s_Class;
}

void RaiseNoRoll() { Transil::Raise<NotFiniteNumberException>("Could not generate a roll"); }

Transil::Enumerator ShuffleIterator(Transil::Object* source)
{
    auto* buffer = Transil::List<Transil::Object*>::New();
    Transil::IEnumerator* items = Transil::Cast<Transil::IEnumerable>(source)->GetEnumerator();
    while (items->MoveNext())
        buffer->Add(items->get_Current());
    for (int32_t i = 0; i < buffer->Count(); ++i) {
        const int32_t j = VexilEngine::Random::Range(i, buffer->Count());
        co_yield buffer->get_Item(j);
        // Half a swap is enough, as slot i is not read again. With {a, b, c} and j = 2 at i = 0, c
        // goes out and a takes slot 2, leaving b and a to draw from. The write happens on the step
        // after the yield.
        buffer->set_Item(j, buffer->get_Item(i));
    }
}

}  // namespace Game
