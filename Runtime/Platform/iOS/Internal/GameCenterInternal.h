#pragma once
// What the two halves of the Game Center support share: the kit's class table, the state, the images and
// the conversions of script values.
#include "Runtime/Objects/ScriptingTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace iOS {
struct GKImage;
}

namespace GameCenter {

// Loads the kit by path and looks its eight classes up; tried once per process (again after ResetForTests).
void LoadGameKit();
// Null while the kit is missing: the operation that needs the class then answers its failure.
const void* LeaderboardViewControllerClass();
const void* ScoreClass();
const void* AchievementClass();
const void* AchievementDescriptionClass();
const void* LeaderboardClass();
const void* PlayerClass();
const void* AchievementViewControllerClass();
const void* LocalPlayerClass();

struct State {
    // The kit's local player class was found and the system version is at least "4.1"; fixed at creation.
    bool supported = false;
    // The local player's photo (or the placeholder) as a texture's script object; 0 for none.
    ScriptingGCHandle userImage = 0;
    // The one placeholder texture every request without a photo gets; 0 until made.
    ScriptingGCHandle placeholder = 0;
};
// Main thread.
State& GetState();

// The system version compared numerically, component by component ("4.10" is above "4.9").
bool SystemVersionAtLeast(const char* version);

// Main thread. Null without a texture module.
ScriptingObjectPtr CreatePlaceholderImage();
ScriptingObjectPtr TextureFromUIImage(const iOS::GKImage& image);
// With an error: the photo's texture when a photo came, else the placeholder; without one, the photo's.
ScriptingObjectPtr ImageFromPhoto(const std::shared_ptr<const iOS::GKImage>& photo, bool failed);

// The UTF-8 texts of a script string array (null: none).
std::vector<std::string> NSArrayFromScriptStrings(ScriptingArrayPtr strings);
// A script string, or null for an empty text: the kit gave none.
ScriptingStringPtr ScriptStringOrNull(const std::string& text);

// The achievements half's share of that.
void ResetAchievementsForTests();

}  // namespace GameCenter
