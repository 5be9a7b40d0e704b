// SceneCheck --program <Vexil> --bundle <folder> --reference <Reference.png> --output <folder> [--name <scene>]
//            [--frames <n>] [--screen <w>x<h>] [--tolerance <0-255>] [--frame1-reference <Reference-Frame1.png>]
//            [--profile <prepared profile>] [--seed <scripts' random seed>] [--unseen-frames <discard|drawn>]
// Runs the program headless on the scene's bundle and compares its last frame (and, with --frame1-reference,
// the frame of a run of one frame) with the references. Exit status 0 when they match, 1 when a run failed or a
// frame differs, 2 for a wrong command line, 77 (a skip) when a reference is missing.
// SceneCheck --program <VexilPlayer> --bundle <folder> --audio <Scene.json> --output <folder> [--frames <n>]
// records the scene's sound twice and looks for the tones its Scene.json expects (AudioSceneCheck.h).
// SceneCheck --program <VexilPlayer> --bundle <folder> --log <Scene.json> --reference <Reference.log>
//            --output <folder> [--frames <n>]
// runs the scene at each of its worker counts and compares the lines its scripts log (LogSceneCheck.h).
// SceneCheck --picture <picture.png> --regions <file.json> [--name <scene>]
// checks the regions of a picture taken already (its test.regions, RegionSceneCheck.h), running nothing.
#include "Tools/SceneCheck/SceneCheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    SceneCheckOptions options;
    std::string why;
    if (!ParseSceneCheckOptions(argc, argv, options, why)) {
        std::fprintf(stderr, "SceneCheck: %s\n", why.c_str());
        return kSceneCheckUsage;
    }
    const int status = RunSceneCheck(options);
    std::fflush(stdout);
    return status;
}
