/*
 * Reads the hub's boats into plain shapes and tests those, so the rules themselves need no engine
 * objects and can be fed hand-made boats. CheckScene finds the loader and the voyage, RowingOf and
 * ShapeOf read from them what the rules need, and CheckLoader passes one boat after another to
 * Check. Check hands each fault as a line to the caller's callback and counts it, and the counts
 * add up through CheckLoader to CheckScene's answer. A fault does not end the run, so one pass
 * lists the faults of all the boats.
 */
#include "Game/Hub/Boat/BoatCheck.h"

#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Voyage/Progressor.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <sstream>

namespace Game {

// The check refuses the boats the voyage would give up on.
static_assert(BoatCheck::kMaxStrokesOut == Progressor::kMaxStrokesOut);

namespace {

// The tags the stations' dispatch opens a screen for.
constexpr const char* kStationTags[] = {"Helm",     "Smithy",    "Staffmaker", "Shieldmaker", "Arcanery",
                                        "Rarities", "Appraiser", "Beastiary",  "Library",     "Tavern",
                                        "Priory",   "Garden",    "Bank",       "Endless"};
constexpr const char* kStartTag = "Start";

// The match is exact, case included: "bank" is no station though "Bank" is. "Start" is not in the
// list either, so Check tests for it first, or it would be reported as an unknown tag.
bool IsStation(const std::string& tag)
{
    return std::find_if(std::begin(kStationTags), std::end(kStationTags),
                        [&tag](const char* station) { return tag == station; }) != std::end(kStationTags);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Number(float value)
{
    // Three significant digits keep the message readable: 2.2f comes out as 2.2, where
    // std::to_string would give 2.200000.
    std::ostringstream text;
    text.precision(3);
    text << value;
    return text.str();
}

// One stroke's push as the voyage drives it: a step at its start, then one each frame until it has pushed over
// its 1.8 s, the rest of the curve in its last step.
struct StrokePush {
    static constexpr float kTime = 1.8f;
    float elapsed = 0.0f;
    float pushed = 0.0f;
    bool done = false;

    // Lowers the offset by the curve's rise since the last step, so the parts add up to the whole
    // curve: a straight ramp at power 80 gives 80 / 60 = 1.333 in all. rowing.push must hold a
    // function, since calling an empty one throws.
    void Step(const RowingShape& rowing, float power, float& offset)
    {
        if (elapsed < kTime) {
            // pushed is the highest curve value paid out so far; where the curve dips below it the
            // max gives 0, so a stroke does not pull the boat back.
            const float toCorrect = std::max(0.0f, rowing.push(elapsed / kTime) - pushed);
            offset -= toCorrect * BoatCheck::kFrameTime * power;
            pushed += toCorrect;
            elapsed += BoatCheck::kFrameTime;
            return;
        }
        offset -= std::max(0.0f, rowing.push(1.0f) - pushed) * BoatCheck::kFrameTime * power;
        done = true;
    }
};

// Rounds instead of cutting off, since 1/60 has no exact float and a quotient just under 84 would
// lose a frame: 1.4 s is 84 frames, 0.5 s is 30.
int32_t FramesOf(float seconds) { return static_cast<int32_t>(std::lround(seconds / BoatCheck::kFrameTime)); }

}  // namespace

std::optional<int32_t> BoatCheck::StrokesToRowOut(const BoatShape& boat, const RowingShape& rowing)
{
    // The voyage's numbers: a stroke's power 80 plus the boat's bonus, the current 0.45 of the boat's water
    // bonus, the anchor up 0.5 s before the first stroke, a stroke every 1.4 s.
    const float power = 80.0f + boat.arkBoostBonus;
    const float current = boat.waterBoostBonus * 0.45f;
    float offset = rowing.startOffset;
    // The current adds to the offset, the strokes take from it. With a water bonus of 1 these 30
    // frames add 0.225, so a boat starting at -1 with its switch at -1 is at -0.775 and needs a
    // stroke.
    offset += static_cast<float>(FramesOf(0.5f)) * kFrameTime * current;
    std::vector<StrokePush> strokes;
    // The bound is inclusive so that the offset is still judged after the 40th stroke; the break
    // then leaves before a 41st. A boat that crosses the switch in mid-stroke but drifts back
    // before the next one is not out.
    for (int32_t stroke = 0; stroke <= kMaxStrokesOut; ++stroke) {
        if (offset <= rowing.switchOffset)
            return stroke;
        if (stroke == kMaxStrokesOut)
            break;
        strokes.emplace_back();
        strokes.back().Step(rowing, power, offset);
        // These 84 frames are fewer than the 108 a push lasts, so the stroke before still pushes
        // into this one and several are kept at once. At a water bonus of 2.2 the current takes
        // 0.99 x 1.4 = 1.386 a stroke, more than the 1.333 a plain ramp gives, and the boat never
        // gets out.
        for (int32_t frame = 0; frame < FramesOf(1.4f); ++frame) {
            offset += kFrameTime * current;
            for (StrokePush& push : strokes)
                if (!push.done)
                    push.Step(rowing, power, offset);
        }
        std::erase_if(strokes, [](const StrokePush& push) { return push.done; });
    }
    return std::nullopt;
}

int32_t BoatCheck::Check(const BoatShape& boat, const RowingShape* rowing, const Problem& problem)
{
    int32_t problems = 0;
    auto report = [&](const std::string& line) {
        problem("the boat " + boat.name + ": " + line);
        ++problems;
    };
    const int32_t count = static_cast<int32_t>(boat.points.size());
    int32_t start = -1;
    int32_t starts = 0;
    std::map<std::string, int32_t> stations;
    for (int32_t i = 0; i < count; ++i) {
        const BoatPointShape& point = boat.points[i];
        if (point.tag == kStartTag) {
            // The first "Start" in point order is where the search below begins; later ones only
            // raise the count.
            if (start < 0)
                start = i;
            ++starts;
        } else if (IsStation(point.tag)) {
            ++stations[point.tag];
        } else if (!point.tag.empty()) {
            report("the point " + point.name + " has the tag " + Quoted(point.tag) + ", which no station has");
        }
        const int32_t links = static_cast<int32_t>(point.links.size());
        if (point.animations != links)
            report("the point " + point.name + " has " + std::to_string(links) + " connected points but " +
                   std::to_string(point.animations) + " animations");
        // A bad link is reported here and skipped by the search below, which would otherwise index
        // past the points.
        for (int32_t k = 0; k < links; ++k)
            if (point.links[k] < 0 || point.links[k] >= count)
                report("connected point " + std::to_string(k) + " of the point " + point.name +
                       " is no point of the boat");
    }
    if (starts == 0)
        report("no point is tagged " + Quoted(kStartTag));
    else if (starts > 1)
        report(std::to_string(starts) + " points are tagged " + Quoted(kStartTag) + ", not one");
    for (const auto& [tag, points] : stations)
        if (points > 1)
            report("the station " + Quoted(tag) + " is on " + std::to_string(points) + " points, not one");
    if (stations.count("Helm") == 0)
        report("no point is tagged " + Quoted("Helm") + ": the boat cannot leave its dock");
    // Without a start there is nothing to search from, and the missing start is reported once
    // instead of once more for each station.
    if (start >= 0) {
        std::vector<bool> reached(boat.points.size(), false);
        std::deque<int32_t> open{start};
        reached[start] = true;
        while (!open.empty()) {
            const int32_t at = open.front();
            open.pop_front();
            // Points are marked when queued, so each enters once and a circle such as Start to
            // Helm and back ends.
            for (int32_t next : boat.points[at].links)
                if (next >= 0 && next < count && !reached[next]) {
                    reached[next] = true;
                    open.push_back(next);
                }
        }
        for (int32_t i = 0; i < count; ++i)
            if (!reached[i] && IsStation(boat.points[i].tag))
                report("the station " + Quoted(boat.points[i].tag) + " (the point " + boat.points[i].name +
                       ") cannot be reached from " + Quoted(kStartTag));
    }
    if (rowing != nullptr && !StrokesToRowOut(boat, *rowing))
        report("rowing out against the current takes more than " + std::to_string(kMaxStrokesOut) +
               " strokes (stroke bonus " + Number(boat.arkBoostBonus) + ", water bonus " +
               Number(boat.waterBoostBonus) + ", from " + Number(rowing->startOffset) + " to " +
               Number(rowing->switchOffset) + ")");
    return problems;
}

BoatShape BoatCheck::ShapeOf(Ark* ark)
{
    BoatShape boat;
    boat.name = ark->get_gameObject()->get_name()->ToUtf8();
    boat.arkBoostBonus = ark->ArkBoostBonus;
    boat.waterBoostBonus = ark->WaterBoostBonus;
    Transil::Array<NavPoint*>* points = ark->GetComponentsInChildren<NavPoint>(true);
    // The index is filled in a pass of its own because a point may link to one that comes later in
    // the array.
    std::map<NavPoint*, int32_t> index;
    for (int32_t i = 0; i < points->Length(); ++i)
        index.emplace((*points)[i], i);
    for (int32_t i = 0; i < points->Length(); ++i) {
        NavPoint* point = (*points)[i];
        BoatPointShape shape;
        shape.name = point->get_gameObject()->get_name()->ToUtf8();
        shape.tag = Transil::String::IsNullOrEmpty(point->Tag) ? std::string() : point->Tag->ToUtf8();
        shape.animations = Transil::ArrayBase::LengthOf(point->animations);
        for (int32_t k = 0; k < point->LinkCount(); ++k) {
            NavPoint* target = (*point->connectedPoints)[k];
            // A dead target and a living point of another boat both become -1, which Check reports
            // as one fault.
            const auto found = Alive(target) ? index.find(target) : index.end();
            shape.links.push_back(found == index.end() ? -1 : found->second);
        }
        boat.points.push_back(std::move(shape));
    }
    return boat;
}

RowingShape BoatCheck::RowingOf(Progressor* progressor)
{
    RowingShape rowing;
    rowing.startOffset = progressor->CurrentArkXMod;
    rowing.switchOffset = progressor->ArkXModToSwitch;
    VexilEngine::AnimationCurve* curve = progressor->JumpBoostCurve;
    // The function keeps the pointer, not a copy of the curve, so the curve must live as long as
    // the shape is used.
    if (curve != nullptr)
        rowing.push = [curve](float t) { return curve->Evaluate(t); };
    else
        rowing.push = [](float t) { return t; };
    return rowing;
}

int32_t BoatCheck::CheckLoader(ArkLoader* loader, const RowingShape* rowing, const Problem& problem)
{
    const std::string name = loader->get_gameObject()->get_name()->ToUtf8();
    const int32_t boats = Transil::ArrayBase::LengthOf(loader->ArkPrefabs);
    int32_t problems = 0;
    if (boats != kArkLevels) {
        problem("the boat loader " + name + " holds " + std::to_string(boats) + " boats, not one for each of the " +
                std::to_string(kArkLevels) + " ark levels");
        ++problems;
    }
    // A wrong count does not end the check: with 6 boats levels 1 to 6 are still checked, while an
    // eighth boat shows only in the count's line.
    for (int32_t level = 1; level <= std::min(boats, kArkLevels); ++level) {
        Ark* ark = (*loader->ArkPrefabs)[level - 1];
        if (!Alive(ark)) {
            problem("the boat loader " + name + " has no boat for ark level " + std::to_string(level));
            ++problems;
            continue;
        }
        problems += Check(ShapeOf(ark), rowing, problem);
    }
    return problems;
}

int32_t BoatCheck::CheckScene(const Problem& problem)
{
    ArkLoader* loader = VexilEngine::Object::FindObjectOfType<ArkLoader>();
    if (!Alive(loader))
        return 0;
    auto* progressor = VexilEngine::Object::FindObjectOfType<Progressor>();
    // Without a voyage the boats still go through the other rules; only the rowing is left out.
    if (!Alive(progressor))
        return CheckLoader(loader, nullptr, problem);
    const RowingShape rowing = RowingOf(progressor);
    return CheckLoader(loader, &rowing, problem);
}

}  // namespace Game
