// The kept records of logged scenes, against what their scenes make: a reference re-taken over a fault would
// lock the fault in. HumanoidRetarget (Content/SceneTests/MakeHumanoidScene.py) plays one walk clip, a loop of 1 s,
// on two characters (the second mirrored: it walks towards -x, half a loop on) whose roots start at x -2.5 and 2.5,
// y -1.9. Each character's human scale and the clip time of the first frame are taken from the record itself (the
// root's travel); everything else follows from the clip's curves and the characters' bones as Scene.json holds
// them: the curves are cubic Hermite segments between keys a quarter loop apart, not the sines they were sampled
// from (at a key a swing's slope is two thirds of its sine's), and the record's frames, a sixth of a loop apart,
// fall between the keys.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Point {
    double x = 0, y = 0, z = 0;
};

Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator*(const Point& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point Cross(const Point& a, const Point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Point& a) { return std::sqrt(Dot(a, a)); }
Point Unit(const Point& a) { return a * (1 / Length(a)); }

struct Turn {
    Point v;
    double w = 1;
};

Turn operator*(const Turn& a, const Turn& b)
{
    return {b.v * a.w + a.v * b.w + Cross(a.v, b.v), a.w * b.w - Dot(a.v, b.v)};
}
Turn Inverse(const Turn& q) { return {q.v * -1, q.w}; }
Turn Normalized(const Turn& q)
{
    const double length = std::sqrt(Dot(q.v, q.v) + q.w * q.w);
    return length > 1e-15 ? Turn{q.v * (1 / length), q.w / length} : Turn{};
}
Point Rotated(const Turn& q, const Point& p) { return (q * Turn{p, 0} * Inverse(q)).v; }

// One character's logged root, feet and hands in a frame.
struct Pose {
    Point root, leftFoot, rightFoot, leftHand, rightHand;
};

// frame -> character ('A', 'B') -> pose, from the record's lines.
std::map<int, std::map<char, Pose>> ReadHumanoidRecord(const std::string& path)
{
    std::map<int, std::map<char, Pose>> record;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        int frame = 0;
        char who = 0;
        Pose p;
        const int read = std::sscanf(
            line.c_str(),
            "[humanoid] frame %d: %c root (%lf, %lf, %lf) feet (%lf, %lf, %lf) (%lf, %lf, %lf) hands (%lf, %lf, %lf) "
            "(%lf, %lf, %lf)",
            &frame, &who, &p.root.x, &p.root.y, &p.root.z, &p.leftFoot.x, &p.leftFoot.y, &p.leftFoot.z, &p.rightFoot.x,
            &p.rightFoot.y, &p.rightFoot.z, &p.leftHand.x, &p.leftHand.y, &p.leftHand.z, &p.rightHand.x, &p.rightHand.y,
            &p.rightHand.z);
        if (read == 17)
            record[frame][who] = p;
    }
    return record;
}

struct Key {
    double time, value, inSlope, outSlope;
};

// The scene's walk clip (its curves by attribute, looping over 1 s) and the bones' offsets from their parents and
// first children, by transform name, from Scene.json.
struct HumanoidScene {
    std::map<std::string, std::vector<Key>> curves;
    std::map<std::string, Point> offset;
    std::map<std::string, std::string> firstChild;  // empty for a leaf

    bool Has(const std::string& attribute) const { return curves.count(attribute) != 0; }

    // A looping curve's value: the time wrapped into the loop, the cubic Hermite of the segment around it.
    double Value(const std::string& attribute, double time) const
    {
        const std::vector<Key>& keys = curves.at(attribute);
        time -= std::floor(time);
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            const Key &a = keys[i], &b = keys[i + 1];
            if (time > b.time)
                continue;
            const double d = b.time - a.time, s = (time - a.time) / d, s2 = s * s, s3 = s2 * s;
            return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * d * a.outSlope + (3 * s2 - 2 * s3) * b.value +
                   (s3 - s2) * d * b.inSlope;
        }
        return keys.back().value;
    }
};

HumanoidScene ReadHumanoidScene(const std::string& path)
{
    HumanoidScene scene;
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.c_str());
    if (document.HasParseError() || !document.IsObject())
        return scene;
    const auto point = [](const rapidjson::Value& v) {
        return Point{v["x"].GetDouble(), v["y"].GetDouble(), v["z"].GetDouble()};
    };
    std::map<std::string, std::string> owner;  // a transform's ref -> its own name
    for (const rapidjson::Value& object : document["objects"].GetArray()) {
        if (!object.HasMember("class") || std::string(object["class"].GetString()) != "Transform")
            continue;
        const std::string name = object["name"].GetString();
        const rapidjson::Value& fields = object["fields"];
        scene.offset[name] = point(fields["m_LocalPosition"]);
        const auto& children = fields["m_Children"].GetArray();
        scene.firstChild[name] = children.Empty() ? std::string() : children[0]["ref"].GetString();
    }
    for (const rapidjson::Value& asset : document["assets"].GetArray()) {
        if (!asset.HasMember("class") || std::string(asset["class"].GetString()) != "AnimationClip" ||
            std::string(asset["name"].GetString()) != "Walk")
            continue;
        for (const rapidjson::Value& curve : asset["fields"]["m_FloatCurves"].GetArray()) {
            std::vector<Key>& keys = scene.curves[curve["attribute"].GetString()];
            for (const rapidjson::Value& key : curve["curve"]["m_Curve"].GetArray()) {
                keys.push_back({key["time"].GetDouble(), key["value"].GetDouble(), key["inSlope"].GetDouble(),
                                key["outSlope"].GetDouble()});
            }
        }
    }
    return scene;
}

// The human bones the characters have, parents first: the mass the body's centre weighs each by, and the muscles
// turning it about its axes' y and z (their x, the twists, stay still in this clip).
struct HumanBone {
    const char* name;
    int parent;
    double mass;
    const char* muscleY;
    const char* muscleZ;
};

const HumanBone kHumanBones[] = {
    {"Hips", -1, 12, nullptr, nullptr},
    {"LeftUpperLeg", 0, 10, "Left Upper Leg In-Out", "Left Upper Leg Front-Back"},
    {"LeftLowerLeg", 1, 4, nullptr, "Left Lower Leg Stretch"},
    {"LeftFoot", 2, 0.8, nullptr, nullptr},
    {"RightUpperLeg", 0, 10, "Right Upper Leg In-Out", "Right Upper Leg Front-Back"},
    {"RightLowerLeg", 4, 4, nullptr, "Right Lower Leg Stretch"},
    {"RightFoot", 5, 0.8, nullptr, nullptr},
    {"Spine", 0, 2.5, "Spine Left-Right", "Spine Front-Back"},
    {"Chest", 7, 24, "Chest Left-Right", "Chest Front-Back"},
    {"Neck", 8, 1, "Neck Tilt Left-Right", "Neck Nod Down-Up"},
    {"Head", 9, 4, "Head Tilt Left-Right", "Head Nod Down-Up"},
    {"LeftUpperArm", 8, 2, "Left Arm Front-Back", "Left Arm Down-Up"},
    {"LeftLowerArm", 11, 1.5, nullptr, "Left Forearm Stretch"},
    {"LeftHand", 12, 0.5, nullptr, nullptr},
    {"RightUpperArm", 8, 2, "Right Arm Front-Back", "Right Arm Down-Up"},
    {"RightLowerArm", 14, 1.5, nullptr, "Right Forearm Stretch"},
    {"RightHand", 15, 0.5, nullptr, nullptr},
};
constexpr int kHumanBoneCount = int(std::size(kHumanBones));
enum {
    kLeftUpperLeg = 1,
    kLeftLowerLeg,
    kLeftFoot,
    kRightUpperLeg,
    kRightLowerLeg,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftUpperArm,
    kLeftLowerArm,
    kLeftHand,
    kRightUpperArm,
    kRightLowerArm,
    kRightHand
};

// One character's skeleton at rest, from the scene: each bone's offset from its parent (no bone is turned at rest)
// and the direction of its axes' x, towards its first child or, for a leaf, on from its parent.
struct Skeleton {
    std::array<Point, kHumanBoneCount> offset, axis;
    std::array<double, 2> footLength{};  // the feet's axes' lengths: to the first child, or a quarter of the offset

    Skeleton(const HumanoidScene& scene, const std::string& character)
    {
        for (int b = 0; b < kHumanBoneCount; ++b) {
            const std::string transform = character + " " + kHumanBones[b].name + " Transform";
            offset[size_t(b)] = scene.offset.at(transform);
            const std::string& child = scene.firstChild.at(transform);
            axis[size_t(b)] = child.empty() ? offset[size_t(b)] : scene.offset.at(child);
        }
        for (int side = 0; side < 2; ++side) {
            const int foot = side == 0 ? kLeftFoot : kRightFoot;
            const std::string& child = scene.firstChild.at(character + " " + kHumanBones[foot].name + " Transform");
            footLength[size_t(side)] = child.empty() ? 0.25 * Length(offset[size_t(foot)]) : Length(axis[size_t(foot)]);
        }
    }
};

// The clip's muscle for a character: a mirrored one takes the other side's limb muscles and the body's sideways
// bends and tilts turned the other way.
double Muscle(const HumanoidScene& scene, const char* name, double time, bool mirrored)
{
    if (name == nullptr)
        return 0;
    std::string attribute = name;
    double sign = 1;
    if (mirrored) {
        if (attribute.rfind("Left ", 0) == 0)
            attribute = "Right " + attribute.substr(5);
        else if (attribute.rfind("Right ", 0) == 0)
            attribute = "Left " + attribute.substr(6);
        else if (attribute.find("Left-Right") != std::string::npos)
            sign = -1;
    }
    return scene.Has(attribute) ? sign * scene.Value(attribute, time) : 0;
}

// tan(angle / 2) as the runtime turns muscles: its polynomial sine and cosine, within 4e-4 of the exact ones (a
// hand's reach turned by an exact tangent would be up to 2e-4 off).
double RuntimeHalfTangent(double angle)
{
    const auto turnSine = [](double turns) {  // sin(2 pi turns), folded into a quarter turn
        const double u = 0.25 - std::fabs(turns - std::round(turns)), u2 = u * u;
        return u * (6.2831855 + u2 * -41.283184 + u2 * u2 * 76.03546);
    };
    const double turns = angle / 2 / (2 * std::numbers::pi);
    return turnSine(turns - 0.25) / turnSine(turns);
}

// The hands from the body's centre, in the body's frame, at a clip time: each bone turned by its muscles (an
// angle of one radian a unit, about its axes' y and z: the axes' x turned onto the bone's axis by the shortest arc,
// which is no turn for an axis opposite to x), the body's centre the bones' mass-weighted centres, its up from the
// legs' to the arms' middle and its side from left to right.
std::array<Point, 2> HandsFromBody(const Skeleton& skeleton, const HumanoidScene& scene, double time, bool mirrored)
{
    std::array<Point, kHumanBoneCount> position;
    std::array<Turn, kHumanBoneCount> turn;
    for (int b = 0; b < kHumanBoneCount; ++b) {
        const HumanBone& bone = kHumanBones[b];
        const Point x{1, 0, 0}, axis = skeleton.axis[size_t(b)];
        const Turn arc = Normalized({Cross(x, axis), Dot(x, axis) + Length(axis)});
        const double y = RuntimeHalfTangent(Muscle(scene, bone.muscleY, time, mirrored));
        const double z = RuntimeHalfTangent(Muscle(scene, bone.muscleZ, time, mirrored));
        const Turn local = arc * Normalized({{0, y, z}, 1}) * Inverse(arc);
        if (bone.parent < 0) {
            position[size_t(b)] = skeleton.offset[size_t(b)];
            turn[size_t(b)] = local;
        } else {
            const size_t p = size_t(bone.parent);
            position[size_t(b)] = position[p] + Rotated(turn[p], skeleton.offset[size_t(b)]);
            turn[size_t(b)] = Normalized(turn[p] * local);
        }
    }
    const auto at = [&](int b) { return position[size_t(b)]; };
    const auto middle = [&](int a, int b) { return (at(a) + at(b)) * 0.5; };
    Point centre;
    double mass = 0;
    for (int b = 0; b < kHumanBoneCount; ++b) {
        Point point = at(b);
        if (b == 0)
            point = (at(kLeftUpperLeg) + at(kRightUpperLeg) + at(kSpine)) * (1.0 / 3);
        else if (b == kChest)
            point = (at(kChest) + at(kLeftUpperArm) + at(kRightUpperArm)) * (1.0 / 3);
        else if (b != kLeftFoot && b != kRightFoot && b != kHead && b != kLeftHand && b != kRightHand)
            point = middle(b, b + 1);  // towards the next bone down the limb (the spine's to the chest)
        centre = centre + point * kHumanBones[b].mass;
        mass += kHumanBones[b].mass;
    }
    centre = centre * (1 / mass);
    const Point up = Unit(middle(kLeftUpperArm, kRightUpperArm) - middle(kLeftUpperLeg, kRightUpperLeg));
    const Point side = Unit(at(kRightUpperLeg) - at(kLeftUpperLeg) + at(kRightUpperArm) - at(kLeftUpperArm));
    const Point forward = Cross(side, up), across = Cross(up, forward);
    std::array<Point, 2> hands;
    for (int h = 0; h < 2; ++h) {
        const Point p = at(h == 0 ? kLeftHand : kRightHand) - centre;
        hands[size_t(h)] = {Dot(across, p), Dot(up, p), Dot(forward, p)};
    }
    return hands;
}

TEST(SceneReference, HumanoidRetargetFollowsItsClip)
{
    const std::string here = __FILE__;
    const std::string folder = here.substr(0, here.rfind("/Tools/")) + "/Content/SceneTests/HumanoidRetarget/";
    auto record = ReadHumanoidRecord(folder + "Reference.log");
    const HumanoidScene scene = ReadHumanoidScene(folder + "Scene.json");
    ASSERT_EQ(record.size(), 9u) << folder;
    ASSERT_TRUE(scene.Has("RootT.y") && scene.Has("LeftFootT.z") && scene.Has("Right Arm Front-Back")) << folder;
    struct Character {
        char name;
        const char* object;
        double startX, direction, phase;  // the clip time of the mirrored one runs half a loop on
        bool mirrored;
    };
    // Within 1e-4 of the clip, beyond the record's rounding to four decimals (half of 1e-4 a value).
    const double loop = 0.8, one = 1e-4 + 0.5e-4, two = 1e-4 + 1e-4;
    double firstFrameTime[2] = {};
    int c = 0;
    for (const Character& who :
         {Character{'A', "Short", -2.5, 1, 0, false}, Character{'B', "Tall", 2.5, -1, 0.5, true}}) {
        SCOPED_TRACE(std::string("character ") + who.name);
        const Skeleton skeleton(scene, who.object);
        const double reflect = who.mirrored ? -1 : 1;
        // One speed, across the end of the loop at frame 60 too.
        const auto along = [&](int frame) { return who.direction * (record[frame][who.name].root.x - who.startX); };
        EXPECT_NEAR(along(90) - along(60), along(60) - along(30), 2 * two) << "the half loops either side of its end";
        // The human scale and the clip time of frame 0 from the root's travel, fitted over every frame.
        double meanFrame = 0, meanAlong = 0, spread = 0, product = 0;
        for (const auto& entry : record)
            meanFrame += entry.first / 9.0, meanAlong += along(entry.first) / 9.0;
        for (const auto& entry : record) {
            spread += (entry.first - meanFrame) * (entry.first - meanFrame);
            product += (entry.first - meanFrame) * (along(entry.first) - meanAlong);
        }
        const double perFrame = product / spread, scale = perFrame * 60 / loop;
        const double frame0 = (meanAlong - perFrame * meanFrame) / (scale * loop);
        firstFrameTime[c++] = frame0;
        for (const auto& [frame, poses] : record) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const Pose& pose = poses.at(who.name);
            const double t = frame0 + frame / 60.0 + who.phase;
            EXPECT_NEAR(pose.root.y, -1.9, one);
            // The feet on their goals: below the body, beside it and stepping forward and back by the goal curves,
            // each moved back its foot's length along the goal's x (a mirrored goal is turned half about y: +x).
            // A mirrored character's left foot takes the right goal, reflected across x.
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE(side == 0 ? "left foot" : "right foot");
                const Point& foot = side == 0 ? pose.leftFoot : pose.rightFoot;
                const std::string goal = std::string((side == 0) != who.mirrored ? "Left" : "Right") + "FootT.";
                EXPECT_NEAR(foot.x - pose.root.x,
                            reflect * (scale * scene.Value(goal + "x", t) - skeleton.footLength[size_t(side)]), two);
                EXPECT_NEAR(foot.y, -1.9 + scale * (scene.Value("RootT.y", t) + scene.Value(goal + "y", t)), one);
                EXPECT_NEAR(foot.z, scale * scene.Value(goal + "z", t), one);
            }
            // The hands where the muscles put them from the body, whose centre the clip's root curves hold (by
            // the human scale, from the character's root: the root and motion curves go along x together).
            const std::array<Point, 2> hands = HandsFromBody(skeleton, scene, t, who.mirrored);
            const Point body{pose.root.x + reflect * scale * (scene.Value("RootT.x", t) - scene.Value("MotionT.x", t)),
                             -1.9 + scale * scene.Value("RootT.y", t), scale * scene.Value("RootT.z", t)};
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE(side == 0 ? "left hand" : "right hand");
                const Point& hand = side == 0 ? pose.leftHand : pose.rightHand;
                const Point expected = body + hands[size_t(side)];
                EXPECT_NEAR(hand.x, expected.x, two);  // from the root's logged x
                EXPECT_NEAR(hand.y, expected.y, one);
                EXPECT_NEAR(hand.z, expected.z, one);
            }
        }
    }
    EXPECT_NEAR(firstFrameTime[0], firstFrameTime[1], 2e-4) << "both characters on one clock";
}

}  // namespace
