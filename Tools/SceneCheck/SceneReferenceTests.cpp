// The kept records of logged scenes, against what their scenes make: a reference re-taken over a fault would
// lock the fault in. HumanoidRetarget (Content/SceneTests/MakeHumanoidScene.py): its walk clip moves 0.8 along x
// a loop of 1 s at one speed, its root height is 1 + 0.02 cos(2 pi t), its foot goals are 0.92 below the root and
// 0.12 to either side, all in units of each character's human scale; its arms keep their pose but for the swing
// front and back. The characters start at x -2.5 and 2.5 (the second mirrored: it walks towards -x, half a loop
// on) with their roots at y -1.9. Each character's human scale and the clip time of the first frame are taken from
// the record itself; everything else must follow from the clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <string>

namespace {

struct Point {
    double x = 0, y = 0, z = 0;
};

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

double RootHeight(double clipTime) { return 1.0 + 0.02 * std::cos(2 * std::numbers::pi * clipTime); }

TEST(SceneReference, HumanoidRetargetFollowsItsClip)
{
    const std::string here = __FILE__;
    const std::string path =
        here.substr(0, here.rfind("/Tools/")) + "/Content/SceneTests/HumanoidRetarget/Reference.log";
    auto record = ReadHumanoidRecord(path);
    ASSERT_EQ(record.size(), 3u) << path;
    struct Character {
        char name;
        double startX, direction, phase;  // the clip time of the mirrored one runs half a loop on
    };
    // Within 1e-4 of the clip, beyond the record's rounding to four decimals (half of 1e-4 a value).
    const double loop = 0.8, one = 1e-4 + 0.5e-4, two = 1e-4 + 1e-4;
    double firstFrameTime[2] = {};
    int c = 0;
    for (const Character& who : {Character{'A', -2.5, 1, 0}, Character{'B', 2.5, -1, 0.5}}) {
        SCOPED_TRACE(std::string("character ") + who.name);
        const Pose& p30 = record[30][who.name];
        const Pose& p60 = record[60][who.name];
        const Pose& p90 = record[90][who.name];
        // One speed, across the end of the loop at frame 60 too.
        const double before = who.direction * (p60.root.x - p30.root.x);
        const double after = who.direction * (p90.root.x - p60.root.x);
        EXPECT_NEAR(after, before, 2 * two) << "the half loops before and after the loop's end";
        const double scale = who.direction * (p90.root.x - p30.root.x) / loop;
        // The clip time of frame n is n / 60 plus what the first frame takes more.
        const double t30 = who.direction * (p30.root.x - who.startX) / (scale * loop);
        firstFrameTime[c++] = t30 - 0.5;
        for (const auto& [frame, pose] : {std::pair{30, p30}, std::pair{60, p60}, std::pair{90, p90}}) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const double t = t30 + (frame - 30) / 60.0 + who.phase;
            EXPECT_NEAR(pose.root.y, -1.9, one);
            // The feet on their goals: below the root's height, to either side of it.
            const double footY = -1.9 + scale * (RootHeight(t) - 0.92);
            EXPECT_NEAR(pose.leftFoot.y, footY, one);
            EXPECT_NEAR(pose.rightFoot.y, footY, one);
            EXPECT_NEAR(std::fabs(pose.rightFoot.x - pose.leftFoot.x) / 2, 0.12 * scale, two);
            // The feet and hands go with the root along x, and the hands bob with the root's height.
            const Pose& first = p30;
            for (const auto& [at, from] :
                 {std::pair{pose.leftFoot, first.leftFoot}, std::pair{pose.rightFoot, first.rightFoot},
                  std::pair{pose.leftHand, first.leftHand}, std::pair{pose.rightHand, first.rightHand}}) {
                EXPECT_NEAR(at.x - pose.root.x, from.x - first.root.x, 2 * two);
            }
            const double bob = scale * (RootHeight(t) - RootHeight(t30 + who.phase));
            EXPECT_NEAR(pose.leftHand.y - first.leftHand.y, bob, two);
            EXPECT_NEAR(pose.rightHand.y - first.rightHand.y, bob, two);
        }
    }
    EXPECT_NEAR(firstFrameTime[0], firstFrameTime[1], 2e-4) << "both characters on one clock";
}

}  // namespace
