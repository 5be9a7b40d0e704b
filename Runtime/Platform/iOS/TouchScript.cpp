/*
 * Replays scripted input: touches, key presses and on-screen keyboard actions, each tied to a
 * frame number. LoadTouchScript reads a JSON file, ParseTouchScript checks it and sorts it by
 * frame, and InstallTouchScript makes it the current script. FeedTouchScriptFrame, called once per
 * frame, then hands the events due to the player's touch, key and keyboard entry points.
 * QueueTouchScriptEvents adds events while a script runs, or starts one. All of these share
 * s_TouchScript, which no lock guards, so they must be called from one thread.
 */
#include "Runtime/Platform/iOS/TouchScript.h"

#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/Internal/TouchToMouse.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/PlayerScreenHooks.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Largest distance from 0 in either direction, itself allowed. The error text in
// ReadTouchScriptEvent spells the number out, so the two change together.
constexpr double kMaxTouchScriptCoordinate = 100000.0;
// Counted in UTF-8 bytes, not characters: "ë" takes two. The error text in ReadTouchScriptKeyboard
// repeats the number.
constexpr size_t kMaxTouchScriptTypedBytes = 65536;

// The script's own view: the screen's size in points, so that a point is a screen pixel (origin top left).
class TouchScriptView : public TouchView {
public:
    // Asks the screen each time, so a change of size is picked up by the next frame fed. At least
    // 1 by 1, even when the screen reports 0.
    Vector2f GetBoundsSize() const override
    {
        const PlayerScreenHooks& screen = GetPlayerScreenHooks();
        return Vector2f(float(std::max(screen.screenWidth(), 1)), float(std::max(screen.screenHeight(), 1)));
    }
    bool IsMultipleTouchEnabled() const override { return true; }
};

// One finger's touch. The same object serves from "began" to "ended" or "cancelled" and is changed
// in place by Set, so whoever holds it sees the latest event.
class TouchScriptTouch : public PlatformTouch {
public:
    explicit TouchScriptTouch(TouchView* view) : m_View(view) {}
    TouchView* GetView() const override { return m_View; }
    TouchPhase GetPhase() const override { return m_Phase; }
    double GetTimestamp() const override { return m_Timestamp; }
    SInt32 GetTapCount() const override { return 1; }
    // The view asked for is ignored: scripted touches have only the one coordinate space.
    TouchPoint GetLocationInView(const TouchView&) const override { return m_Location; }
    TouchPoint GetPreviousLocationInView(const TouchView&) const override { return m_Previous; }

    // Script pixels (origin bottom left) to view points (origin top left).
    void Set(TouchPhase phase, double x, double y, double height, double timestamp)
    {
        // With a height of 100, the script's (10, 20) becomes (10, 80).
        const TouchPoint location{x, height - y};
        // The old location must be saved before it is overwritten. A touch that begins has no
        // earlier point, so it reports no movement.
        m_Previous = phase == TouchPhase::Began ? location : m_Location;
        m_Location = location;
        m_Phase = phase;
        m_Timestamp = timestamp;
    }

private:
    // Not owned: the script state's `view` keeps it alive.
    TouchView* m_View;
    TouchPhase m_Phase = TouchPhase::Began;
    double m_Timestamp = 0;
    TouchPoint m_Location{0, 0};
    TouchPoint m_Previous{0, 0};
};

// The running script and its position in time.
struct TouchScriptState {
    // Sorted by frame; the feed relies on it.
    std::vector<TouchScriptEvent> events;
    // Index of the first event not yet fed.
    size_t next = 0;
    // The frame the next feed will play, which is also the number of feeds so far.
    int64_t frame = 0;
    // Null only while a script loaded from an empty list has had nothing queued.
    std::shared_ptr<TouchScriptView> view;
    // Touches by finger number, present from their first event until they end or are cancelled.
    std::map<int, std::shared_ptr<TouchScriptTouch>> down;
};
// Owned here, and null when there is no script. A state without events is still a script:
// HasTouchScript tests only the pointer.
TouchScriptState* s_TouchScript = nullptr;

// Names match exactly, in lower case. `phase` is left as it was when none does.
bool TouchScriptPhase(std::string_view name, TouchPhase& phase)
{
    static const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                                 {"moved", TouchPhase::Moved},
                                                                 {"stationary", TouchPhase::Stationary},
                                                                 {"ended", TouchPhase::Ended},
                                                                 {"cancelled", TouchPhase::Canceled}};
    for (const auto& [text, value] : kPhases) {
        if (name == text) {
            phase = value;
            return true;
        }
    }
    return false;
}

// Returns false so that a reader can report and give up in one statement. `index` is the entry's
// place in the file, from 0: the third entry is "touch 2".
bool TouchScriptFail(std::string& error, size_t index, const std::string& what)
{
    error = "touch " + std::to_string(index) + ": " + what;
    return false;
}

// The members of one entry, each named in `names` and given once: "frame" (always the first name) is read here for
// every kind of entry, the others by readField(which, name, field), which fails through TouchScriptFail. `seen`
// says which were given; `required` of the first names must be.
template <size_t N, typename ReadField>
bool ReadTouchScriptMembers(const rapidjson::Value& value, size_t index, const char* const (&names)[N], size_t required,
                            const char* kind, TouchScriptEvent& event, bool (&seen)[N], std::string& error,
                            ReadField&& readField)
{
    // Members come in file order, so readField can not count on another member having been read
    // before. Rules that span two members belong after this loop.
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
        const std::string_view name(member->name.GetString(), member->name.GetStringLength());
        const rapidjson::Value& field = member->value;
        // N stands for "no such name".
        size_t which = N;
        for (size_t i = 0; i < N; ++i)
            if (name == names[i])
                which = i;
        if (which == N)
            return TouchScriptFail(error, index, "unknown member \"" + std::string(name) + "\"" + kind);
        // The parsed object keeps repeated members, so without this test the last one would
        // silently win.
        if (seen[which])
            return TouchScriptFail(error, index, "\"" + std::string(name) + "\" given twice");
        seen[which] = true;
        if (which == 0) {
            // A number written as 1.0 is refused too, since it parses as a floating-point value.
            if (!field.IsInt64() || field.GetInt64() < 0)
                return TouchScriptFail(error, index, "\"frame\" must be an integer, 0 or more");
            event.frame = field.GetInt64();
        } else if (!readField(which, name, field)) {
            return false;
        }
    }
    // Only the first `required` names are checked, so optional members must come last in `names`.
    for (size_t i = 0; i < required; ++i)
        if (!seen[i])
            return TouchScriptFail(error, index, "\"" + std::string(names[i]) + "\" is missing");
    return true;
}

// A key entry: exactly "frame", "key" and "phase".
bool ReadTouchScriptKey(const rapidjson::Value& value, size_t index, TouchScriptEvent& event, std::string& error)
{
    static const char* const kNames[] = {"frame", "key", "phase"};
    bool seen[3] = {};
    return ReadTouchScriptMembers(
        value, index, kNames, 3, " of a key", event, seen, error,
        [&](size_t which, std::string_view, const rapidjson::Value& field) {
            if (which == 1) {
                // The names hold no NUL: a string with one inside is no key name. A script is read before the
                // engine starts, so the names are looked up in the tables whether or not the input manager shows
                // them.
                const std::string keyName =
                    field.IsString() ? std::string(field.GetString(), field.GetStringLength()) : "";
                // The tables are left as they were found: built here only if absent, and then
                // destroyed again after the lookup. Tables that are already in use must survive
                // this.
                const bool shown = AreKeyNameTablesBuilt();
                if (!shown)
                    BuildKeyNameTables();
                event.keyCode = keyName.find('\0') == std::string::npos ? KeyCodeForName(keyName) : kNoKeyCode;
                if (!shown)
                    DestroyKeyNameTables();
                // A key code of 0 marks an event that is not a key entry, both in the checks of
                // ParseTouchScript and in the feed, so it can not be accepted as a key.
                if (event.keyCode == 0)
                    return TouchScriptFail(error, index, "\"key\" must name a key");
                return true;
            }
            // A phase that is not a string becomes an empty view, which fails the same test as a
            // wrong word.
            const std::string_view phase =
                field.IsString() ? std::string_view(field.GetString(), field.GetStringLength()) : std::string_view();
            if (phase != "down" && phase != "up")
                return TouchScriptFail(error, index, "the \"phase\" of a key must be \"down\" or \"up\"");
            event.keyDown = phase == "down";
            return true;
        });
}

// A keyboard entry: "frame" and "keyboard", and "text" exactly when the keyboard entry is "type".
bool ReadTouchScriptKeyboard(const rapidjson::Value& value, size_t index, TouchScriptEvent& event, std::string& error)
{
    // Only the first two are required; "text" depends on the kind and is judged once all members
    // are read.
    static const char* const kNames[] = {"frame", "keyboard", "text"};
    bool seen[3] = {};
    const bool read = ReadTouchScriptMembers(
        value, index, kNames, 2, " of a keyboard entry", event, seen, error,
        [&](size_t which, std::string_view, const rapidjson::Value& field) {
            if (which == 1) {
                const std::string_view kind = field.IsString()
                                                  ? std::string_view(field.GetString(), field.GetStringLength())
                                                  : std::string_view();
                if (kind == "type")
                    event.keyboard = TouchScriptEvent::Keyboard::Type;
                else if (kind == "done")
                    event.keyboard = TouchScriptEvent::Keyboard::Done;
                else if (kind == "cancel")
                    event.keyboard = TouchScriptEvent::Keyboard::Cancel;
                else
                    return TouchScriptFail(error, index, "\"keyboard\" must be \"type\", \"done\" or \"cancel\"");
                return true;
            }
            // The keyboard takes a C string: a NUL inside would cut it silently.
            if (!field.IsString() || field.GetStringLength() > kMaxTouchScriptTypedBytes ||
                std::memchr(field.GetString(), 0, field.GetStringLength()) != nullptr)
                return TouchScriptFail(error, index, "\"text\" must be a string of at most 65536 bytes without NUL");
            event.text.assign(field.GetString(), field.GetStringLength());
            return true;
        });
    if (!read)
        return false;
    // This waits for the whole entry because "text" may stand before "keyboard". An entry with
    // "text" and then "keyboard": "done" passes the member loop and is refused here. An empty text
    // counts as given.
    const bool typed = event.keyboard == TouchScriptEvent::Keyboard::Type;
    if (typed && !seen[2])
        return TouchScriptFail(error, index, "\"text\" is missing (\"type\" needs it)");
    if (!typed && seen[2])
        return TouchScriptFail(error, index, "\"text\" belongs only to \"type\"");
    return true;
}

// A touch: exactly "frame", "finger", "phase", "x" and "y".
bool ReadTouchScriptEvent(const rapidjson::Value& value, size_t index, TouchScriptEvent& event, std::string& error)
{
    // Must come first: the member lookups below need an object.
    if (!value.IsObject())
        return TouchScriptFail(error, index, "not an object");
    // One member decides the kind, and "key" is tried before "keyboard". An entry with both is
    // read as a key and fails on the unknown member "keyboard".
    if (value.HasMember("key"))
        return ReadTouchScriptKey(value, index, event, error);
    if (value.HasMember("keyboard"))
        return ReadTouchScriptKeyboard(value, index, event, error);
    static const char* const kNames[] = {"frame", "finger", "phase", "x", "y"};
    bool seen[5] = {};
    return ReadTouchScriptMembers(
        value, index, kNames, 5, "", event, seen, error,
        [&](size_t which, std::string_view name, const rapidjson::Value& field) {
            if (which == 1) {
                // The range is also what keeps the finger a valid index into the `down` array of
                // ParseTouchScript.
                if (!field.IsInt() || field.GetInt() < 0 || field.GetInt() >= kMaxTouchCount)
                    return TouchScriptFail(error, index, "\"finger\" must be an integer from 0 to 127");
                event.finger = field.GetInt();
                return true;
            }
            if (which == 2) {
                if (!field.IsString() ||
                    !TouchScriptPhase(std::string_view(field.GetString(), field.GetStringLength()), event.phase))
                    return TouchScriptFail(error, index,
                                           "\"phase\" must be \"began\", \"moved\", \"stationary\", \"ended\" or "
                                           "\"cancelled\"");
                return true;
            }
            // Only "x" and "y" are left here. Whole numbers are accepted as well and converted.
            if (!field.IsNumber() || !std::isfinite(field.GetDouble()) ||
                std::fabs(field.GetDouble()) > kMaxTouchScriptCoordinate)
                return TouchScriptFail(error, index,
                                       "\"" + std::string(name) + "\" must be a number from -100000 to 100000");
            (which == 3 ? event.x : event.y) = field.GetDouble();
            return true;
        });
}

// Through the shell's keyboard; where none is shown (always on a player without one) the entry is ignored.
void PlayTouchScriptKeyboard(const TouchScriptEvent& event, int64_t frame)
{
    const PlatformKeyboardHooks& keyboard = GetPlatformKeyboardHooks();
    const char* kind = "type";
    bool played = false;
    switch (event.keyboard) {
    case TouchScriptEvent::Keyboard::Type:
        played = keyboard.keyboardScriptType(event.text.c_str());
        break;
    case TouchScriptEvent::Keyboard::Done:
        kind = "done";
        played = keyboard.keyboardScriptDone();
        break;
    case TouchScriptEvent::Keyboard::Cancel:
        kind = "cancel";
        played = keyboard.keyboardScriptCancel();
        break;
    // Returns before the warning: there was nothing to play.
    case TouchScriptEvent::Keyboard::None:
        return;
    }
    // A warning rather than a failure: the rest of the script goes on.
    if (!played) {
        const std::string message = "Touch script: keyboard \"" + std::string(kind) + "\" at frame " +
                                    std::to_string(frame) + " ignored: no on-screen keyboard is shown";
        VEXIL_WARNING(message.c_str());
    }
}

}  // namespace

// `events` is filled only on success; after a failure it is empty and `error` says why. The text
// need not end in a NUL, since its size is passed along.
bool ParseTouchScript(std::string_view text, std::vector<TouchScriptEvent>& events, std::string& error)
{
    events.clear();
    error.clear();
    if (text.size() > kMaxTouchScriptBytes) {
        error = "larger than " + std::to_string(kMaxTouchScriptBytes) + " bytes";
        return false;
    }
    rapidjson::Document document;
    // Iterative: nesting cannot exhaust the stack. Validated UTF-8 only.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        error = "not JSON at byte " + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    if (!document.IsArray()) {
        error = "not an array of touches";
        return false;
    }
    // Entries are collected aside, so that a bad one late in the file leaves no partial result in
    // `events`.
    std::vector<TouchScriptEvent> read;
    read.reserve(document.Size());
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        TouchScriptEvent event;
        if (!ReadTouchScriptEvent(document[i], i, event, error))
            return false;
        read.push_back(std::move(event));
    }
    // Frame order, file order within a frame; then each finger's story must hold together.
    std::vector<size_t> order(read.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted instead of the events, so an error can still name the entry's place in
    // the file. Frames 5, 0, 5 give the order 1, 0, 2: the stable sort keeps the two entries of
    // frame 5 as written.
    std::stable_sort(order.begin(), order.end(), [&read](size_t a, size_t b) { return read[a].frame < read[b].frame; });
    bool down[kMaxTouchCount] = {};
    std::map<int, bool> keysDown;
    for (size_t i : order) {
        const TouchScriptEvent& event = read[i];
        // Keyboard entries have no state to follow; whether a keyboard is shown is known only
        // during play.
        if (event.keyboard != TouchScriptEvent::Keyboard::None)
            continue;
        if (event.keyCode != 0) {
            // A key seen for the first time is entered as up, so its first event must be "down".
            bool& held = keysDown[event.keyCode];
            if (event.keyDown && held)
                return TouchScriptFail(error, i,
                                       "key " + std::to_string(event.keyCode) + " goes down while it is down");
            if (!event.keyDown && !held)
                return TouchScriptFail(error, i, "key " + std::to_string(event.keyCode) + " goes up while it is up");
            held = event.keyDown;
            continue;
        }
        // Since entries of one frame keep their file order, a finger may begin and end in the same
        // frame, and even begin again after that.
        const bool began = event.phase == TouchPhase::Began;
        if (began && down[event.finger])
            return TouchScriptFail(error, i, "finger " + std::to_string(event.finger) + " begins while it is down");
        if (!began && !down[event.finger])
            return TouchScriptFail(error, i,
                                   "finger " + std::to_string(event.finger) + " is not down (it has not begun)");
        // Only "ended" and "cancelled" lift the finger. One still down when the script runs out is
        // accepted.
        down[event.finger] = began || event.phase == TouchPhase::Moved || event.phase == TouchPhase::Stationary;
    }
    // Reached only when every check has passed. Each index occurs once, so moving the entries out
    // is sound.
    events.reserve(read.size());
    for (size_t i : order)
        events.push_back(std::move(read[i]));
    return true;
}

// A script already installed stays in place on failure, because InstallTouchScript is called only
// after reading and parsing have succeeded.
bool LoadTouchScript(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "can not open \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    // The last, short block makes the read fail but still leaves bytes in the buffer, hence the
    // test of gcount. Of 70000 bytes, the first pass takes 65536 and the second 4464, and a third
    // finds none and ends the loop.
    while (file.read(buffer, sizeof(buffer)) || file.gcount() > 0) {
        text.append(buffer, size_t(file.gcount()));
        // Tested after each block, so an oversized file is given up early instead of being read
        // into memory whole.
        if (text.size() > kMaxTouchScriptBytes) {
            error = "\"" + path + "\" is larger than " + std::to_string(kMaxTouchScriptBytes) + " bytes";
            return false;
        }
    }
    // Reaching the end also stops the loop, but only a real read error sets the bad state.
    if (file.bad()) {
        error = "can not read \"" + path + "\"";
        return false;
    }
    std::vector<TouchScriptEvent> events;
    std::string why;
    if (!ParseTouchScript(text, events, why)) {
        error = "\"" + path + "\" is no touch script: " + why;
        return false;
    }
    InstallTouchScript(std::move(events));
    // InstallTouchScript leaves no state behind for an empty list, so one is made here, with no
    // view and no events.
    if (s_TouchScript == nullptr)  // an empty script still counts its frames
        s_TouchScript = new TouchScriptState();
    return true;
}

// Replaces the current script, and the frame count starts again at 0. An empty list just removes
// it, so HasTouchScript then answers false.
void InstallTouchScript(std::vector<TouchScriptEvent> events)
{
    ClearTouchScript();
    if (events.empty())
        return;
    s_TouchScript = new TouchScriptState();
    s_TouchScript->events = std::move(events);
    s_TouchScript->view = std::make_shared<TouchScriptView>();
}

bool HasTouchScript() { return s_TouchScript != nullptr; }

// Frames count from the next feed: after 10 feeds, an event for frame 2 is stored as frame 12, and
// one for frame 0 plays on the next call. The checks of ParseTouchScript are not repeated here, so
// callers must pass frames of 0 or more and fingers in a sensible order.
void QueueTouchScriptEvents(const std::vector<TouchScriptEvent>& events)
{
    if (s_TouchScript == nullptr)
        s_TouchScript = new TouchScriptState();
    TouchScriptState& script = *s_TouchScript;
    if (script.view == nullptr)
        script.view = std::make_shared<TouchScriptView>();
    // The events already fed are dropped; those to come keep their order, the new ones join them by frame.
    std::vector<TouchScriptEvent> pending(script.events.begin() + ptrdiff_t(script.next), script.events.end());
    // A copy, since the frame is shifted and the caller's list is const.
    for (TouchScriptEvent event : events) {
        event.frame += script.frame;
        pending.push_back(event);
    }
    // Stable, so within one frame the events already waiting play before the new ones.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const TouchScriptEvent& a, const TouchScriptEvent& b) { return a.frame < b.frame; });
    script.events = std::move(pending);
    // The fed events are gone from the list, so the position starts over; the frame count does
    // not.
    script.next = 0;
}

// Looks at events only: a finger still down after the last one does not count as pending.
bool TouchScriptHasPendingEvents()
{
    return s_TouchScript != nullptr && s_TouchScript->next < s_TouchScript->events.size();
}

// Plays everything due on the current frame, then advances the count. It must run once per frame,
// including frames without events, or the script's timing drifts from the player's.
void FeedTouchScriptFrame()
{
    TouchScriptState* script = s_TouchScript;
    if (script == nullptr)
        return;
    // Read once per call, so all touches of a frame are flipped with the same height. The fallback
    // of 1.0 goes with a state that has no view, and such a state has no events either.
    const double height = script->view != nullptr ? double(script->view->GetBoundsSize().y) : 1.0;
    // The equality works because the list is sorted and no frame is skipped: the loop stops at the
    // first event of a later frame.
    while (script->next < script->events.size() && script->events[script->next].frame == script->frame) {
        const TouchScriptEvent& event = script->events[script->next++];
        if (event.keyboard != TouchScriptEvent::Keyboard::None) {
            PlayTouchScriptKeyboard(event, script->frame);
            continue;
        }
        if (event.keyCode != 0) {
            VexilSetKeyState(event.keyCode, event.keyDown);
            continue;
        }
        // A finger not yet down gets an empty slot here, filled just below; later events find the
        // same touch object again.
        std::shared_ptr<TouchScriptTouch>& touch = script->down[event.finger];
        if (touch == nullptr)
            touch = std::make_shared<TouchScriptTouch>(script->view.get());
        // The frame as the event clock: one second per frame keeps the stamps increasing.
        touch->Set(event.phase, event.x, event.y, height, double(script->frame));
        // All fingers now down, including the changed one, even when it is just ending.
        std::vector<PlatformTouchRef> all;
        for (const auto& [finger, held] : script->down)
            all.push_back(held);
        const std::vector<PlatformTouchRef> changed{touch};
        switch (event.phase) {
        case TouchPhase::Began:
            VexilTouchesBegan(changed, all);
            break;
        // A stationary touch goes the same way as a moved one; the touch's own phase still tells
        // them apart.
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            VexilTouchesMoved(changed, all);
            break;
        case TouchPhase::Ended:
            VexilTouchesEnded(changed, all);
            break;
        case TouchPhase::Canceled:
            VexilTouchesCancelled(changed, all);
            break;
        }
        // Comes after the call, so that a lifted finger is still listed in `all`. It also ends the
        // life of the slot `touch` refers to, so nothing may use that reference afterwards.
        if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled)
            script->down.erase(event.finger);
    }
    // Counts on after the last event, so that events queued later are placed relative to the
    // present.
    ++script->frame;
}

// Works without a script too. The pointer must be reset, since the other functions take a non-null
// one for a live script.
void ClearTouchScript()
{
    delete s_TouchScript;
    s_TouchScript = nullptr;
}

void EmulateMouseWithScriptedTouches() { InstallTouchToMouseEmulation(); }
