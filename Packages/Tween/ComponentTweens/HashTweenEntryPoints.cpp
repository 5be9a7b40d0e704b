// The entry points that launch tweens (transform, value, colour and audio families), the paths, and the
// one-shot per-frame updates.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"
#include "Packages/Tween/ComponentTweens/Internal/TweenSupport.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <cmath>

using namespace VexilEngine;
using Transil::String;
using namespace Packages::TweenSupport;

namespace Packages {

namespace {

using Table = Transil::Hashtable*;

Transil::Object* B(float value) { return Boxed(value); }
Transil::Object* B(Vector3 value) { return Boxed(value); }

// Both entries are written over whatever the caller's table holds under these keys. With a null
// method the "method" entry is left alone, which is how Stab launches.
void SetKind(Table args, const char* type, const char* method)
{
    Put(args, TWEEN_KEY("type"), K(type));
    if (method != nullptr)
        Put(args, TWEEN_KEY("method"), K(method));
}

// A Transform goal (exactly of that class) becomes three Vector3 copies of where it is now.
void CopyTransformGoal(Table args, const char* key)
{
    if (!Has(args, key))
        return;
    // The key may be absent, but a key that is present with a null value goes to CheckNull.
    Transil::Object* goal = Get(args, key);
    if (!IsExactly<Transform>(Transil::CheckNull(goal)))
        return;
    // All three entries are written whichever key was asked for. When key is "position", the
    // Transform itself is replaced by a vector in the table, so later movement of that Transform
    // no longer shows through this entry.
    auto* transform = static_cast<Transform*>(goal);
    Put(args, TWEEN_KEY("position"), B(transform->get_position()));
    Put(args, TWEEN_KEY("rotation"), B(transform->get_eulerAngles()));
    Put(args, TWEEN_KEY("scale"), B(transform->get_localScale()));
}

// Fills in a curve only where the caller gave none, so it has to run before the launch. The value,
// colour and audio entry points use it; the transform ones here do not.
void DefaultLinear(Table args)
{
    if (!Has(args, TWEEN_KEY("easetype")))
        Put(args, TWEEN_KEY("easetype"), Boxed(EaseType::linear));
}

// The last step of an entry point: the From variants first move the object and exchange the goal
// in args, and the table is launched as it then stands.
void LaunchKind(GameObject* target, Table args, const char* type, const char* method)
{
    SetKind(args, type, method);
    HashTween::Launch(target, args);
}

// The start for a From step: the goal from key (a Transform through `read`, a Vector3 itself, another value
// the start) or from "x", "y", "z".
template <class ReadTransform>
Vector3 FromGoal(Table args, const char* key, Vector3 start, ReadTransform read)
{
    // Starting from the object's own value means that a component nobody names stays put: with
    // start (1, 2, 3) and only "y" = 5 the goal is (1, 5, 3).
    Vector3 goal = start;
    // Once key is present, "x", "y" and "z" are not looked at, even when its value is neither a
    // Transform nor a Vector3 and the goal remains the start.
    if (Has(args, key)) {
        Transil::Object* value = Transil::CheckNull(Get(args, key));
        if (auto* transform = Transil::As<Transform>(value))
            goal = read(transform);
        else if (IsExactly<Vector3>(value))
            goal = Transil::UnboxValue<Vector3>(value);
        return goal;
    }
    if (Has(args, TWEEN_KEY("x")))
        goal.x = Read<float>(args, TWEEN_KEY("x"));
    if (Has(args, TWEEN_KEY("y")))
        goal.y = Read<float>(args, TWEEN_KEY("y"));
    if (Has(args, TWEEN_KEY("z")))
        goal.z = Read<float>(args, TWEEN_KEY("z"));
    return goal;
}

}  // namespace

// ---- Transform entry points ----

void HashTween::MoveTo(GameObject* target, Vector3 position, float time)
{
    // Packs its arguments into a table and goes through the table form, as the other short forms
    // here do, so a change of behaviour belongs in the table form.
    MoveTo(target, HashOf(TWEEN_KEY("position"), B(position), TWEEN_KEY("time"), B(time)));
}
void HashTween::MoveTo(GameObject* target, Table args)
{
    args = CleanArgs(args);
    // Has to come before the launch, so that the tween finds a vector under "position" and not the
    // Transform.
    CopyTransformGoal(args, "position");
    LaunchKind(target, args, "move", "to");
}

void HashTween::MoveFrom(GameObject* target, Vector3 position, float time)
{
    MoveFrom(target, HashOf(TWEEN_KEY("position"), B(position), TWEEN_KEY("time"), B(time)));
}
// Puts the object on the given goal at once, then launches an ordinary move "to" the place where
// it stood. An object at x = 10 moved from x = 4 jumps to 4 and travels back to 10.
void HashTween::MoveFrom(GameObject* target, Table args)
{
    args = CleanArgs(args);
    bool local = Has(args, TWEEN_KEY("islocal")) ? Read<bool>(args, TWEEN_KEY("islocal")) : Defaults::isLocal;
    Transform* transform = Transil::CheckNull(target)->get_transform();
    if (Has(args, TWEEN_KEY("path"))) {
        Transil::Object* given = Get(args, TWEEN_KEY("path"));
        Vector3s supplied;
        // The points are copied into a new array, so the caller's array is not the one placed in
        // the table.
        if (IsExactly<Transil::Array<Vector3>>(given)) {
            auto* source = static_cast<Transil::Array<Vector3>*>(given);
            supplied = Transil::Array<Vector3>::New(source->Length());
            for (int32_t i = 0; i < source->Length(); ++i)
                supplied->Set(i, source->Get(i));
        } else {
            // Any other value has to be an array of Transforms. Their world positions are read
            // once, now, and the path does not follow them afterwards.
            Transforms transforms = Transil::Cast<Transil::Array<Transform*>>(Transil::CheckNull(given));
            supplied = Transil::Array<Vector3>::New(transforms->Length());
            for (int32_t i = 0; i < transforms->Length(); ++i)
                supplied->Set(i, Transil::CheckNull(transforms->Get(i))->get_position());
        }
        Vector3s result = supplied;
        // The path has to finish where the object stands, so its present place is appended unless
        // the last point already equals it. For an object at (5, 0, 0) and the path (0, 0, 0), (2,
        // 0, 0) the result has three points and ends at (5, 0, 0).
        if (supplied->Length() > 0 && supplied->Get(supplied->Length() - 1) != transform->get_position()) {
            result = Transil::Array<Vector3>::New(supplied->Length() + 1);
            for (int32_t i = 0; i < supplied->Length(); ++i)
                result->Set(i, supplied->Get(i));
            result->Set(supplied->Length(), local ? transform->get_localPosition() : transform->get_position());
        }
        // The object jumps to the first point. An empty path gives no such point and leaves it
        // where it is.
        if (result->Length() > 0) {
            if (local)
                transform->set_localPosition(result->Get(0));
            else
                transform->set_position(result->Get(0));
        }
        // Replaces the caller's path, whether vectors or Transforms, with the extended vector
        // array.
        Put(args, TWEEN_KEY("path"), result);
    } else {
        // Read before the object is moved below; afterwards its position is the goal, and the
        // place to return to would be lost.
        Vector3 start = local ? transform->get_localPosition() : transform->get_position();
        Vector3 goal = FromGoal(args, "position", start, [](Transform* t) { return t->get_position(); });
        if (local)
            transform->set_localPosition(goal);
        else
            transform->set_position(goal);
        // The roles are swapped here: what the caller named as the origin is already applied, and
        // "position" now holds the place to travel to.
        Put(args, TWEEN_KEY("position"), B(start));
    }
    LaunchKind(target, args, "move", "to");
}

void HashTween::MoveAdd(GameObject* target, Vector3 amount, float time)
{
    MoveAdd(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time)));
}
void HashTween::MoveAdd(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), "move", "add"); }
void HashTween::MoveBy(GameObject* target, Vector3 amount, float time)
{
    MoveBy(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time)));
}
void HashTween::MoveBy(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), "move", "by"); }

void HashTween::ScaleTo(GameObject* target, Vector3 scale, float time)
{
    ScaleTo(target, HashOf(TWEEN_KEY("scale"), B(scale), TWEEN_KEY("time"), B(time)));
}
void HashTween::ScaleTo(GameObject* target, Table args)
{
    args = CleanArgs(args);
    CopyTransformGoal(args, "scale");
    LaunchKind(target, args, "scale", "to");
}
void HashTween::ScaleFrom(GameObject* target, Vector3 scale, float time)
{
    ScaleFrom(target, HashOf(TWEEN_KEY("scale"), B(scale), TWEEN_KEY("time"), B(time)));
}
void HashTween::ScaleFrom(GameObject* target, Table args)
{
    args = CleanArgs(args);
    Transform* transform = Transil::CheckNull(target)->get_transform();
    // Kept before the next statement overwrites the scale, as it becomes the tween's goal.
    Vector3 start = transform->get_localScale();
    transform->set_localScale(FromGoal(args, "scale", start, [](Transform* t) { return t->get_localScale(); }));
    Put(args, TWEEN_KEY("scale"), B(start));
    LaunchKind(target, args, "scale", "to");
}
void HashTween::ScaleAdd(GameObject* target, Vector3 amount, float time)
{
    ScaleAdd(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time)));
}
void HashTween::ScaleAdd(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), "scale", "add"); }
void HashTween::ScaleBy(GameObject* target, Vector3 amount, float time)
{
    ScaleBy(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time)));
}
void HashTween::ScaleBy(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), "scale", "by"); }

void HashTween::RotateTo(GameObject* target, Vector3 rotation, float time)
{
    RotateTo(target, HashOf(TWEEN_KEY("rotation"), B(rotation), TWEEN_KEY("time"), B(time)));
}
void HashTween::RotateTo(GameObject* target, Table args)
{
    args = CleanArgs(args);
    CopyTransformGoal(args, "rotation");
    LaunchKind(target, args, "rotate", "to");
}
void HashTween::RotateFrom(GameObject* target, Vector3 rotation, float time)
{
    RotateFrom(target, HashOf(TWEEN_KEY("rotation"), B(rotation), TWEEN_KEY("time"), B(time)));
}
void HashTween::RotateFrom(GameObject* target, Table args)
{
    args = CleanArgs(args);
    bool local = Has(args, TWEEN_KEY("islocal")) ? Read<bool>(args, TWEEN_KEY("islocal")) : Defaults::isLocal;
    Transform* transform = Transil::CheckNull(target)->get_transform();
    // The start is read in the same space, local or world, that the goal is written in below, so
    // the "rotation" entry agrees with "islocal", which stays in the table.
    Vector3 start = local ? transform->get_localEulerAngles() : transform->get_eulerAngles();
    Vector3 goal = FromGoal(args, "rotation", start, [](Transform* t) { return t->get_eulerAngles(); });
    if (local)
        transform->set_localEulerAngles(goal);
    else
        transform->set_eulerAngles(goal);
    Put(args, TWEEN_KEY("rotation"), B(start));
    LaunchKind(target, args, "rotate", "to");
}
void HashTween::RotateAdd(GameObject* target, Vector3 amount, float time)
{
    RotateAdd(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time)));
}
void HashTween::RotateAdd(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), "rotate", "add"); }
void HashTween::RotateBy(GameObject* target, Vector3 amount, float time)
{
    RotateBy(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time)));
}
void HashTween::RotateBy(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), "rotate", "by"); }

void HashTween::LookTo(GameObject* target, Vector3 looktarget, float time)
{
    LookTo(target, HashOf(TWEEN_KEY("looktarget"), B(looktarget), TWEEN_KEY("time"), B(time)));
}
void HashTween::LookTo(GameObject* target, Table args)
{
    args = CleanArgs(args);
    if (Has(args, TWEEN_KEY("looktarget"))) {
        Transil::Object* goal = Transil::CheckNull(Get(args, TWEEN_KEY("looktarget")));
        if (IsExactly<Transform>(goal)) {
            auto* transform = static_cast<Transform*>(goal);
            // The Transform stays under "looktarget"; its position and rotation are added beside
            // it as copies. Unlike CopyTransformGoal, this adds no scale.
            Put(args, TWEEN_KEY("position"), B(transform->get_position()));
            Put(args, TWEEN_KEY("rotation"), B(transform->get_eulerAngles()));
        }
    }
    LaunchKind(target, args, "look", "to");
}
void HashTween::LookFrom(GameObject* target, Vector3 looktarget, float time)
{
    LookFrom(target, HashOf(TWEEN_KEY("looktarget"), B(looktarget), TWEEN_KEY("time"), B(time)));
}
// Turns the object to the look target at once and lets it turn back to its old angles. The way
// back has a known rotation as its goal, so it is launched as a "rotate" tween and not as a "look"
// one.
void HashTween::LookFrom(GameObject* target, Table args)
{
    args = CleanArgs(args);
    Transform* transform = Transil::CheckNull(target)->get_transform();
    Vector3 start = transform->get_eulerAngles();
    // An "up" entry that is present but null counts as absent and takes the default.
    Vector3 up = Has(args, TWEEN_KEY("up")) && Get(args, TWEEN_KEY("up")) != nullptr
                     ? Read<Vector3>(args, TWEEN_KEY("up"))
                     : Defaults::up;
    Transil::Object* look = Transil::CheckNull(Get(args, TWEEN_KEY("looktarget")));
    // A value that is neither a Transform nor a Vector3 leaves the rotation as it was, so the
    // tween then runs from the start angles to the same angles.
    if (auto* lookTransform = Transil::As<Transform>(look))
        transform->LookAt(lookTransform, up);
    else if (IsExactly<Vector3>(look))
        transform->LookAt(Transil::UnboxValue<Vector3>(look), up);
    if (Has(args, TWEEN_KEY("axis"))) {
        Vector3 after = transform->get_eulerAngles();
        // Keeps the new angle on the named axis and restores the other two. With start (10, 20,
        // 30) and (40, 50, 60) after LookAt, "y" gives (10, 50, 30). Any other text keeps all
        // three new angles.
        String* axis = Read<String*>(args, TWEEN_KEY("axis"));
        if (TextEquals(axis, TWEEN_KEY("x")))
            after = Vector3{after.x, start.y, start.z};
        else if (TextEquals(axis, TWEEN_KEY("y")))
            after = Vector3{start.x, after.y, start.z};
        else if (TextEquals(axis, TWEEN_KEY("z")))
            after = Vector3{start.x, start.y, after.z};
        transform->set_eulerAngles(after);
    }
    Put(args, TWEEN_KEY("rotation"), B(start));
    LaunchKind(target, args, "rotate", "to");
}

// Each use defines both overloads of one entry point, the short one calling the table one. The
// punch macro further down differs in that it sets "easetype" to punch over any curve the caller
// chose.
#define VEXIL_TWEEN_AMOUNT_ENTRY(Name, type, method)                                      \
    void HashTween::Name(GameObject* target, Vector3 amount, float time)                  \
    {                                                                                     \
        Name(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time))); \
    }                                                                                     \
    void HashTween::Name(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), type, method); }
VEXIL_TWEEN_AMOUNT_ENTRY(ShakePosition, "shake", "position")
VEXIL_TWEEN_AMOUNT_ENTRY(ShakeScale, "shake", "scale")
VEXIL_TWEEN_AMOUNT_ENTRY(ShakeRotation, "shake", "rotation")
#undef VEXIL_TWEEN_AMOUNT_ENTRY

#define VEXIL_TWEEN_PUNCH_ENTRY(Name, method)                                             \
    void HashTween::Name(GameObject* target, Vector3 amount, float time)                  \
    {                                                                                     \
        Name(target, HashOf(TWEEN_KEY("amount"), B(amount), TWEEN_KEY("time"), B(time))); \
    }                                                                                     \
    void HashTween::Name(GameObject* target, Table args)                                  \
    {                                                                                     \
        args = CleanArgs(args);                                                           \
        SetKind(args, "punch", method);                                                   \
        Put(args, TWEEN_KEY("easetype"), Boxed(EaseType::punch));                         \
        Launch(target, args);                                                             \
    }
VEXIL_TWEEN_PUNCH_ENTRY(PunchPosition, "position")
VEXIL_TWEEN_PUNCH_ENTRY(PunchRotation, "rotation")
VEXIL_TWEEN_PUNCH_ENTRY(PunchScale, "scale")
#undef VEXIL_TWEEN_PUNCH_ENTRY

void HashTween::Stab(GameObject* target, AudioClip* audioclip, float delay)
{
    Stab(target, HashOf(TWEEN_KEY("audioclip"), audioclip, TWEEN_KEY("delay"), B(delay)));
}
// No method is passed, so SetKind writes the "type" entry only.
void HashTween::Stab(GameObject* target, Table args) { LaunchKind(target, CleanArgs(args), "stab", nullptr); }

// ---- Value, colour and audio entry points ----

void HashTween::ValueTo(GameObject* target, Table args)
{
    args = CleanArgs(args);
    // All three keys are required; if one is missing, an error is logged and no tween is launched.
    if (!Has(args, TWEEN_KEY("onupdate")) || !Has(args, TWEEN_KEY("from")) || !Has(args, TWEEN_KEY("to"))) {
        LogError(
            "HashTween Error: ValueTo() requires an 'onupdate' callback function and a 'from' and 'to' "
            "property.  The supplied 'onupdate' callback must accept a single argument that is the same type "
            "as the supplied 'from' and 'to' properties!");
        return;
    }
    Put(args, TWEEN_KEY("type"), TWEEN_KEY("value"));
    Transil::Object* from = Transil::CheckNull(Get(args, TWEEN_KEY("from")));
    // The class of "from" alone decides the method, and the match is exact. "to" is not examined
    // here, so the caller has to give it the same type.
    const char* method = IsExactly<Vector2>(from)   ? "vector2"
                         : IsExactly<Vector3>(from) ? "vector3"
                         : IsExactly<Rect>(from)    ? "rect"
                         : IsExactly<float>(from)   ? "float"
                         : IsExactly<Color>(from)   ? "color"
                                                    : nullptr;
    if (method == nullptr) {
        LogError(
            "HashTween Error: ValueTo() only works with interpolating Vector3s, Vector2s, floats, ints, Rects "
            "and Colors!");
        return;
    }
    Put(args, TWEEN_KEY("method"), K(method));
    DefaultLinear(args);
    Launch(target, args);
}

namespace {

// The colour holder's colour (Internal/TweenComponents.h); (0, 0, 0, 0) without one.
bool HolderColor(GameObject* target, Color& color)
{
    // A missing holder is no error: the colour still gets a value, and the result tells whether
    // there was a holder to read it from.
    ColorHolder holder = FindColorHolder(target);
    color = ReadHolderColor(holder);
    return holder.kind != ColorHolderKind::None;
}
void SetHolderColor(GameObject* target, Color color) { WriteHolderColor(FindColorHolder(target), color); }

template <class Each>
void ForChildren(GameObject* target, Table args, Each each)
{
    // Children are included by default; only an explicit false under "includechildren" stops this.
    if (Has(args, TWEEN_KEY("includechildren")) && !Read<bool>(args, TWEEN_KEY("includechildren")))
        return;
    Transform* transform = target->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i) {
        // Each child gets its own copy of the entries, so that "ischild" marks the child's table
        // and not the target's.
        auto* clone = Transil::Hashtable::New(args->Count());
        for (auto& entry : *args)
            clone->Add(entry.m_Key, entry.m_Value);
        // For a grandchild the copied entries already contain "ischild".
        Put(clone, TWEEN_KEY("ischild"), Boxed(true));
        // The callback is the entry point itself, which calls ForChildren again for the child. The
        // whole subtree is thus handled depth first, and an object's descendants are launched
        // before the object.
        each(transform->GetChild(i)->get_gameObject(), clone);
    }
}

}  // namespace

void HashTween::ColorTo(GameObject* target, Color color, float time)
{
    ColorTo(target, HashOf(TWEEN_KEY("color"), Boxed(color), TWEEN_KEY("time"), B(time)));
}
void HashTween::ColorTo(GameObject* target, Table args)
{
    args = CleanArgs(args);
    // Checked before ForChildren, which uses target directly.
    Transil::CheckNull(target);
    ForChildren(target, args, [](GameObject* child, Table clone) { ColorTo(child, clone); });
    DefaultLinear(args);
    LaunchKind(target, args, "color", "to");
}
void HashTween::ColorFrom(GameObject* target, Color color, float time)
{
    ColorFrom(target, HashOf(TWEEN_KEY("color"), Boxed(color), TWEEN_KEY("time"), B(time)));
}
void HashTween::ColorFrom(GameObject* target, Table args)
{
    args = CleanArgs(args);
    Transil::CheckNull(target);
    // Must run before the rest of this method changes args. Further down "color" becomes this
    // object's own former colour and "amount" or "alpha" is removed; children that copied the
    // table after that would start from their parent's colour.
    ForChildren(target, args, [](GameObject* child, Table clone) { ColorFrom(child, clone); });
    DefaultLinear(args);
    Color prior;
    // The result is ignored: without a holder prior is (0, 0, 0, 0), the write below has no holder
    // to go to, and the tween is launched all the same.
    HolderColor(target, prior);
    Color start = prior;
    // A whole "color" wins over the single channels. Without it, a channel that is not named keeps
    // its present value.
    if (Has(args, TWEEN_KEY("color"))) {
        start = Read<Color>(args, TWEEN_KEY("color"));
    } else {
        if (Has(args, TWEEN_KEY("r")))
            start.r = Read<float>(args, TWEEN_KEY("r"));
        if (Has(args, TWEEN_KEY("g")))
            start.g = Read<float>(args, TWEEN_KEY("g"));
        if (Has(args, TWEEN_KEY("b")))
            start.b = Read<float>(args, TWEEN_KEY("b"));
        if (Has(args, TWEEN_KEY("a")))
            start.a = Read<float>(args, TWEEN_KEY("a"));
    }
    // Applied after the colour, so it overrides the alpha from "color" or "a", and "amount" is
    // tried before "alpha".
    if (Has(args, TWEEN_KEY("amount"))) {
        start.a = Read<float>(args, TWEEN_KEY("amount"));
        args->Remove(TWEEN_KEY("amount"));
    } else if (Has(args, TWEEN_KEY("alpha"))) {
        start.a = Read<float>(args, TWEEN_KEY("alpha"));
        // FadeTo passes its goal under "alpha", so an entry left here would speak for the faded
        // value while the tween has to return to the old one. For a white holder and alpha 0, (1,
        // 1, 1, 0) is written and the goal is (1, 1, 1, 1).
        args->Remove(TWEEN_KEY("alpha"));
    }
    SetHolderColor(target, start);
    Put(args, TWEEN_KEY("color"), Boxed(prior));
    LaunchKind(target, args, "color", "to");
}
void HashTween::FadeTo(GameObject* target, float alpha, float time)
{
    FadeTo(target, HashOf(TWEEN_KEY("alpha"), B(alpha), TWEEN_KEY("time"), B(time)));
}
// A fade is a colour tween whose table names only the alpha, so it shares the treatment of
// children and the linear default.
void HashTween::FadeTo(GameObject* target, Table args) { ColorTo(target, args); }
void HashTween::FadeFrom(GameObject* target, float alpha, float time)
{
    FadeFrom(target, HashOf(TWEEN_KEY("alpha"), B(alpha), TWEEN_KEY("time"), B(time)));
}
void HashTween::FadeFrom(GameObject* target, Table args) { ColorFrom(target, args); }

void HashTween::AudioTo(GameObject* target, float volume, float pitch, float time)
{
    AudioTo(target, HashOf(TWEEN_KEY("volume"), B(volume), TWEEN_KEY("pitch"), B(pitch), TWEEN_KEY("time"), B(time)));
}
void HashTween::AudioTo(GameObject* target, Table args)
{
    args = CleanArgs(args);
    DefaultLinear(args);
    LaunchKind(target, args, "audio", "to");
}
void HashTween::AudioFrom(GameObject* target, float volume, float pitch, float time)
{
    AudioFrom(target, HashOf(TWEEN_KEY("volume"), B(volume), TWEEN_KEY("pitch"), B(pitch), TWEEN_KEY("time"), B(time)));
}
void HashTween::AudioFrom(GameObject* target, Table args)
{
    args = CleanArgs(args);
    const TweenComponentCalls& calls = GetTweenComponentCalls();
    // A source named in the table wins, and target is then not needed to find one. Otherwise the
    // target is checked and asked for its own source.
    AudioSource* source = Has(args, TWEEN_KEY("audiosource"))
                              ? Transil::CheckNull(Read<AudioSource*>(args, TWEEN_KEY("audiosource")))
                              : calls.findAudioSource(Transil::CheckNull(target));
    if (source == nullptr) {
        LogError("HashTween Error: AudioFrom requires an AudioSource.");
        return;
    }
    // Both values are read before either is changed, because they become the goals. With a volume
    // of 0.8 and "volume" = 0 the source drops to 0 at once and rises back to 0.8.
    float priorVolume = calls.volume(source);
    float priorPitch = calls.pitch(source);
    calls.setVolume(source, Has(args, TWEEN_KEY("volume")) ? Read<float>(args, TWEEN_KEY("volume")) : priorVolume);
    calls.setPitch(source, Has(args, TWEEN_KEY("pitch")) ? Read<float>(args, TWEEN_KEY("pitch")) : priorPitch);
    // Both goals are written even if the caller named just one; the other then runs from its
    // present value to the same value.
    Put(args, TWEEN_KEY("volume"), B(priorVolume));
    Put(args, TWEEN_KEY("pitch"), B(priorPitch));
    DefaultLinear(args);
    LaunchKind(target, args, "audio", "to");
}

// ---- Paths ----

void CRSpline::Ctor(Transil::Array<Vector3>* points)
{
    // Takes a copy of the points, so later changes to the caller's array do not bend the spline.
    pts = Transil::Array<Vector3>::New(Transil::CheckNull(points)->Length());
    for (int32_t i = 0; i < points->Length(); ++i)
        pts->Set(i, points->Get(i));
}

Vector3 CRSpline::Interp(float t) { return HashTween::Interp(pts, t); }

Vector3 HashTween::Interp(Vector3s pts, float t)
{
    // Each section needs four neighbouring points, so the count is three less than the points. A
    // path of 4 points has 6 control points and 3 sections; t = 0.5 gives m = 1.5, which is
    // section 1 at u = 0.5, using points 1 to 4.
    int32_t sections = Transil::CheckNull(pts)->Length() - 3;
    float m = float(sections) * t;
    int32_t section = int32_t(std::floor(m));
    // At t = 1 the floor would name a section past the last one. The clamp keeps the last section
    // and makes u exactly 1, its end. For t above 1, u grows beyond 1 and the last cubic is simply
    // carried on.
    if (section > sections - 1)
        section = sections - 1;
    float u = m - float(section);
    // Get raises IndexOutOfRangeException for a section outside the points (t below 0, too few points).
    Vector3 a = pts->Get(section), b = pts->Get(section + 1), c = pts->Get(section + 2), d = pts->Get(section + 3);
    // At u = 0 this reduces to b and at u = 1 to c, so the curve passes through the two inner
    // points, while a and d only shape its direction there.
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * (u * u)) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                   (-a + c) * u + 2.0f * b);
}

Vector3s HashTween::PathControlPointGenerator(Vector3s path)
{
    int32_t n = Transil::CheckNull(path)->Length();
    Vector3s v = Transil::Array<Vector3>::New(n + 2);
    for (int32_t i = 0; i < n; ++i)
        v->Set(i + 1, path->Get(i));
    // Adds one point beyond each end by mirroring the neighbour, since Interp only draws between
    // inner points. For x values 1 and 3 the added ones are -1 and 5. With two points or more, the
    // neighbours read here are points of the path.
    v->Set(0, v->Get(1) + (v->Get(1) - v->Get(2)));
    v->Set(n + 1, v->Get(n) + (v->Get(n) - v->Get(n - 1)));
    // Equal first and last points mark a closed path. The added points then become the real
    // neighbours across the join, so the curve runs through it without a kink: for A, B, C, A the
    // point before is C and the point after is B.
    if (v->Get(1) == v->Get(n)) {
        Vector3s w = Transil::Array<Vector3>::New(n + 2);
        for (int32_t i = 0; i < n + 2; ++i)
            w->Set(i, v->Get(i));
        w->Set(0, w->Get(n - 1));
        w->Set(n + 1, w->Get(2));
        return w;
    }
    return v;
}

float HashTween::PathLength(Vector3s path)
{
    Vector3s v = PathControlPointGenerator(path);
    Vector3 previous = Interp(v, 0.0f);
    // Twenty straight pieces for each path point, so 3 points give 60 pieces. The sum of these
    // chords is slightly shorter than a curved path. The last step divides steps by steps, so it
    // reaches exactly 1.
    int32_t steps = path->Length() * 20;
    float length = 0.0f;
    for (int32_t i = 1; i <= steps; ++i) {
        Vector3 current = Interp(v, float(i) / float(steps));
        length += Vector3::Distance(previous, current);
        previous = current;
    }
    return length;
}

float HashTween::PathLength(Transforms path) { return PathLength(Positions(path)); }
Vector3 HashTween::PointOnPath(Vector3s path, float percent)
{
    // percent is a fraction from 0 to 1. It counts sections, not distance: with 3 points, 0.5 is
    // the middle point, however unequal the two sections are. The control points are built again
    // on each call.
    return Interp(PathControlPointGenerator(path), percent);
}
Vector3 HashTween::PointOnPath(Transforms path, float percent) { return PointOnPath(Positions(path), percent); }
void HashTween::PutOnPath(GameObject* target, Vector3s path, float percent)
{
    // The point is written as a world position, whatever parent the object has.
    Transil::CheckNull(target)->get_transform()->set_position(PointOnPath(path, percent));
}
void HashTween::PutOnPath(Transform* target, Vector3s path, float percent)
{
    Transil::CheckNull(target)->set_position(PointOnPath(path, percent));
}
void HashTween::PutOnPath(GameObject* target, Transforms path, float percent)
{
    PutOnPath(target, Positions(path), percent);
}
void HashTween::PutOnPath(Transform* target, Transforms path, float percent)
{
    PutOnPath(target, Positions(path), percent);
}

// ---- One-shot updates ----

float HashTween::FloatUpdate(float currentValue, float targetValue, float speed)
{
    // Covers the share speed * deltaTime of the remaining distance: from 0 to 10 with speed 2 and
    // a 0.05 s frame the result is 1. A share above 1 lands beyond the target.
    float difference = targetValue - currentValue;
    return currentValue + difference * speed * Time::get_deltaTime();
}
Vector2 HashTween::Vector2Update(Vector2 currentValue, Vector2 targetValue, float speed)
{
    return Vector2{FloatUpdate(currentValue.x, targetValue.x, speed),
                   FloatUpdate(currentValue.y, targetValue.y, speed)};
}
Vector3 HashTween::Vector3Update(Vector3 currentValue, Vector3 targetValue, float speed)
{
    return Vector3{FloatUpdate(currentValue.x, targetValue.x, speed), FloatUpdate(currentValue.y, targetValue.y, speed),
                   FloatUpdate(currentValue.z, targetValue.z, speed)};
}
Rect HashTween::RectUpdate(Rect currentValue, Rect targetValue, float speed)
{
    return Rect{FloatUpdate(currentValue.get_x(), targetValue.get_x(), speed),
                FloatUpdate(currentValue.get_y(), targetValue.get_y(), speed),
                FloatUpdate(currentValue.get_width(), targetValue.get_width(), speed),
                FloatUpdate(currentValue.get_height(), targetValue.get_height(), speed)};
}

namespace {
// SmoothDamp needs a velocity to read and write. It starts at zero in each call and is dropped
// afterwards, so every update damps as if from rest and no state is kept between frames.
Vector3 Damp(Vector3 current, Vector3 goal, float smoothing, bool angles)
{
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    // The angle version goes the short way round: from 350 to 10 it moves through 20 degrees,
    // where the plain one would go back through 340.
    if (angles)
        return Vector3{Mathf::SmoothDampAngle(current.x, goal.x, vx, smoothing),
                       Mathf::SmoothDampAngle(current.y, goal.y, vy, smoothing),
                       Mathf::SmoothDampAngle(current.z, goal.z, vz, smoothing)};
    return Vector3{Mathf::SmoothDamp(current.x, goal.x, vx, smoothing),
                   Mathf::SmoothDamp(current.y, goal.y, vy, smoothing),
                   Mathf::SmoothDamp(current.z, goal.z, vz, smoothing)};
}
// Finds the value an update heads for. A Transform is read through `read`, a Vector3 is taken as
// it is, and another value leaves `current`. "x", "y" and "z" are considered only when key is
// absent and `components` is true.
Vector3 GoalOf(Table args, const char* key, Vector3 current, Vector3 (*read)(Transform*), bool components)
{
    Vector3 goal = current;
    if (Has(args, key)) {
        Transil::Object* value = Get(args, key);
        if (auto* transform = Transil::As<Transform>(value))
            goal = read(transform);
        else if (IsExactly<Vector3>(value))
            goal = Transil::UnboxValue<Vector3>(value);
    } else if (components) {
        if (Has(args, TWEEN_KEY("x")))
            goal.x = Read<float>(args, TWEEN_KEY("x"));
        if (Has(args, TWEEN_KEY("y")))
            goal.y = Read<float>(args, TWEEN_KEY("y"));
        if (Has(args, TWEEN_KEY("z")))
            goal.z = Read<float>(args, TWEEN_KEY("z"));
    }
    return goal;
}
}  // namespace

void HashTween::RotateUpdate(GameObject* target, Table args)
{
    CleanArgs(args);
    Transform* transform = Transil::CheckNull(target)->get_transform();
    Vector3 pre = transform->get_eulerAngles();
    bool local = Has(args, TWEEN_KEY("islocal")) ? Read<bool>(args, TWEEN_KEY("islocal")) : Defaults::isLocal;
    Vector3 current = local ? transform->get_localEulerAngles() : pre;
    // Without a "rotation" entry the goal is zero angles and not the present ones, unlike the
    // scale and move updates. Single components are switched off here.
    Vector3 goal = GoalOf(
        args, "rotation", Vector3{}, [](Transform* t) { return t->get_eulerAngles(); }, false);
    Vector3 result = Damp(current, goal, SmoothingTime(args), true);
    if (local)
        transform->set_localEulerAngles(result);
    else
        transform->set_eulerAngles(result);
    if (Rigidbody* body = GetTweenComponentCalls().findRigidbody(target)) {
        // The result is read back as world angles, so a local rotation is already converted. The
        // transform then returns to its old angles, and the body is asked to make the turn itself.
        Vector3 after = transform->get_eulerAngles();
        transform->set_eulerAngles(pre);
        GetTweenComponentCalls().moveRotation(body, Quaternion::EulerVector(after));
    }
}
void HashTween::RotateUpdate(GameObject* target, Vector3 rotation, float time)
{
    RotateUpdate(target, HashOf(TWEEN_KEY("rotation"), B(rotation), TWEEN_KEY("time"), B(time)));
}

void HashTween::ScaleUpdate(GameObject* target, Table args)
{
    CleanArgs(args);
    Transform* transform = Transil::CheckNull(target)->get_transform();
    Vector3 current = transform->get_localScale();
    // The present scale is the fallback, so without any goal the object keeps its size.
    Vector3 goal = GoalOf(
        args, "scale", current, [](Transform* t) { return t->get_localScale(); }, true);
    transform->set_localScale(Damp(current, goal, SmoothingTime(args), false));
}
void HashTween::ScaleUpdate(GameObject* target, Vector3 scale, float time)
{
    ScaleUpdate(target, HashOf(TWEEN_KEY("scale"), B(scale), TWEEN_KEY("time"), B(time)));
}

void HashTween::MoveUpdate(GameObject* target, Table args)
{
    CleanArgs(args);
    Transform* transform = Transil::CheckNull(target)->get_transform();
    Vector3 pre = transform->get_position();
    bool local = Has(args, TWEEN_KEY("islocal")) ? Read<bool>(args, TWEEN_KEY("islocal")) : Defaults::isLocal;
    Vector3 current = local ? transform->get_localPosition() : pre;
    Vector3 goal = GoalOf(
        args, "position", current, [](Transform* t) { return t->get_position(); }, true);
    Vector3 result = Damp(current, goal, SmoothingTime(args), false);
    // Facing along the path means looking at the point about to be reached. It is handed over in
    // the table because LookUpdate takes its target from there, and it replaces any target given
    // by the caller.
    if (Has(args, TWEEN_KEY("orienttopath")) && Read<bool>(args, TWEEN_KEY("orienttopath")))
        Put(args, TWEEN_KEY("looktarget"), B(result));
    // Has to happen before the position is written: once the object stands on the result, a look
    // target equal to that result would give no direction to turn to.
    if (Has(args, TWEEN_KEY("looktarget")))
        LookUpdate(target, args);
    if (local)
        transform->set_localPosition(result);
    else
        transform->set_position(result);
    if (Rigidbody* body = GetTweenComponentCalls().findRigidbody(target)) {
        // As in RotateUpdate: the new world position is noted, the transform goes back to the old
        // one, and the body does the moving.
        Vector3 after = transform->get_position();
        transform->set_position(pre);
        GetTweenComponentCalls().movePosition(body, after);
    }
}
void HashTween::MoveUpdate(GameObject* target, Vector3 position, float time)
{
    MoveUpdate(target, HashOf(TWEEN_KEY("position"), B(position), TWEEN_KEY("time"), B(time)));
}

namespace {

// The look step's turn once its values are read: toward the look target (none: the damped turn back to where
// it stands), damped by `smoothing`, then kept to one axis when "axis" names one.
void TurnToward(Transform* transform, LookKind kind, Transform* lookTransform, Vector3 lookPoint, Vector3 up,
                float smoothing, bool hasAxis, String* axis)
{
    Vector3 start = transform->get_eulerAngles();
    // LookAt is used to find the angles of a full turn; they are read into end and taken back
    // before the damped step is applied. For LookKind::Nothing no turn is made and end equals
    // start.
    if (kind == LookKind::Transform)
        transform->LookAt(lookTransform, up);
    else if (kind == LookKind::Point)
        transform->LookAt(lookPoint, up);
    Vector3 end = transform->get_eulerAngles();
    transform->set_eulerAngles(start);
    transform->set_eulerAngles(Damp(start, end, smoothing, true));
    // The damped turn is made on all three axes, then the two that are not named get their start
    // angles back. An axis text other than "x", "y" or "z" restricts nothing.
    if (hasAxis) {
        Vector3 now = transform->get_eulerAngles();
        if (TextEquals(axis, TWEEN_KEY("x")))
            now = Vector3{now.x, start.y, start.z};
        else if (TextEquals(axis, TWEEN_KEY("y")))
            now = Vector3{start.x, now.y, start.z};
        else if (TextEquals(axis, TWEEN_KEY("z")))
            now = Vector3{start.x, start.y, now.z};
        transform->set_eulerAngles(now);
    }
}

// "looktime" wins, then 0.15 of "time", then the default. With "time" = 2 the result is 0.3 times
// updateTimePercentage.
float LookSmoothing(Table args)
{
    return Has(args, TWEEN_KEY("looktime")) ? Read<float>(args, TWEEN_KEY("looktime")) * Defaults::updateTimePercentage
           : Has(args, TWEEN_KEY("time"))
               ? Read<float>(args, TWEEN_KEY("time")) * 0.15f * Defaults::updateTimePercentage
               : Defaults::updateTime;
}

// A Transform is tested first, then exactly a boxed Vector3. Anything else is Nothing, which
// TurnToward treats as no target.
LookKind LookKindOf(Transil::Object* look)
{
    if (Transil::As<Transform>(look) != nullptr)
        return LookKind::Transform;
    return IsExactly<Vector3>(look) ? LookKind::Point : LookKind::Nothing;
}

}  // namespace

void HashTween::LookUpdate(GameObject* target, Table args)
{
    CleanArgs(args);
    float smoothing = LookSmoothing(args);
    Transform* transform = Transil::CheckNull(target)->get_transform();
    // Only a missing key is reported. A key with an unusable value passes as LookKind::Nothing and
    // goes on to TurnToward.
    if (!Has(args, TWEEN_KEY("looktarget"))) {
        LogError("HashTween Error: LookUpdate needs a 'looktarget' property!");
        return;
    }
    Vector3 up = Has(args, TWEEN_KEY("up")) ? Read<Vector3>(args, TWEEN_KEY("up")) : Defaults::up;
    Transil::Object* look = Get(args, TWEEN_KEY("looktarget"));
    LookKind kind = LookKindOf(look);
    bool hasAxis = Has(args, TWEEN_KEY("axis"));
    String* axis = hasAxis ? Read<String*>(args, TWEEN_KEY("axis")) : nullptr;
    // The point is unboxed only for LookKind::Point; for the other kinds TurnToward does not read
    // it.
    TurnToward(transform, kind, Transil::As<Transform>(look),
               kind == LookKind::Point ? Transil::UnboxValue<Vector3>(look) : Vector3{}, up, smoothing, hasAxis, axis);
}
void HashTween::LookUpdate(GameObject* target, Vector3 looktarget, float time)
{
    LookUpdate(target, HashOf(TWEEN_KEY("looktarget"), B(looktarget), TWEEN_KEY("time"), B(time)));
}

// ---- The running tween's look step ----

void HashTween::ResolveLook()
{
    // Reads the look values from the table once and keeps them in fields, so that LookStep needs
    // no lookups. Later changes to those table entries are therefore not seen, except when
    // lookByTable is set.
    Table args = tweenArguments;
    hasLookTarget = Has(args, TWEEN_KEY("looktarget"));
    // Only these three kinds resolve a look here; for the others the method returns with the
    // remaining look fields untouched.
    bool turns = tweenType == TweenType::Move || tweenType == TweenType::Shake || tweenType == TweenType::Punch;
    // A path move that faces along its path names its look target at every step (ApplyMoveToPathTargets).
    if (!turns || !(hasLookTarget || orientToPath))
        return;
    if (hasLookTarget)
        StartLooking();
    else
        looking = false;
    // The values as LookUpdate reads them; a value of another kind than the step reads leaves the step to read
    // the table as LookUpdate does (and fail there, as it would).
    auto given = [&](String* key, Transil::Class* kind) {
        // An absent key is fine, since a default or another key stands in for it. A present one
        // must hold exactly the class that is read later, and null does not qualify.
        return !Has(args, key) || (Get(args, key) != nullptr && Get(args, key)->m_Class == kind);
    };
    Transil::Class* floatClass = Transil::ClassOf<float>();
    bool axisReadable = !Has(args, TWEEN_KEY("axis")) || Transil::As<String>(Get(args, TWEEN_KEY("axis"))) != nullptr;
    if (!given(TWEEN_KEY("looktime"), floatClass) || !given(TWEEN_KEY("time"), floatClass) ||
        !given(TWEEN_KEY("up"), Transil::ClassOf<Vector3>()) || !axisReadable) {
        // One unsuitable value is enough to hand the whole look over to the table route; the
        // fields below are then left unset and LookStep does not use them.
        lookByTable = true;
        return;
    }
    // From here on the types have been checked, so these reads find either the expected class or
    // an absent key.
    lookSmoothing = LookSmoothing(args);
    lookUp = Has(args, TWEEN_KEY("up")) ? Read<Vector3>(args, TWEEN_KEY("up")) : Defaults::up;
    lookAxis = Has(args, TWEEN_KEY("axis")) ? Read<String*>(args, TWEEN_KEY("axis")) : nullptr;
    if (hasLookTarget) {
        Transil::Object* look = Get(args, TWEEN_KEY("looktarget"));
        lookKind = LookKindOf(look);
        // The Transform is kept by pointer and so followed as it moves, whereas a point is copied
        // once. For a target of another kind this is null and lookKind is Nothing.
        lookTransform = Transil::As<Transform>(look);
        if (lookKind == LookKind::Point)
            lookPoint = Transil::UnboxValue<Vector3>(look);
    }
}

void HashTween::LookStep()
{
    // ResolveLook met a value it would not keep, so this step reads the table anew through
    // LookUpdate.
    if (lookByTable) {
        LookUpdate(get_gameObject(), tweenArguments);
        return;
    }
    // A null lookAxis stands for no "axis" entry. That is unambiguous, because ResolveLook sends
    // an entry without a string to the table route.
    TurnToward(thisTransform, lookKind, lookTransform, lookPoint, lookUp, lookSmoothing, lookAxis != nullptr, lookAxis);
}

}  // namespace Packages
