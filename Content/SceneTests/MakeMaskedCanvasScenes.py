#!/usr/bin/env python3
# Writes the Scene.json of the masked canvas scenes (MaskedCanvasForward, MaskedCanvasDeferred,
# MaskedCanvasPrePass): the lit scene of LitForward with the controls of UIControls built on a camera-space canvas
# of its camera instead of an overlay, through each rendering path. The controls' scroll view masks its rows with
# the stencil, drawn over whatever stencil the path left behind. Run it after changing LitForward or UIControls.
import copy
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PATHS = {"Forward": 1, "Deferred": 3, "PrePass": 2}
PATH_WORDS = {"Forward": "the forward path", "Deferred": "the deferred shading path",
              "PrePass": "the light pre-pass path"}


def load(name):
    with open(os.path.join(HERE, name, "Scene.json")) as f:
        return json.load(f)


def camera_of(tree):
    for child in tree["children"]:
        if child["gameObject"] == "Camera":
            return child["components"][0]
    raise SystemExit("LitForward has no camera")


def main():
    lit = load("LitForward")
    controls = load("UIControls")
    ui = []
    for o in controls["objects"]:
        name = o.get("name", "")
        if name in ("Scene", "Scene Transform", "Main", "Main Transform", "Main Camera", "Builder Log"):
            continue
        o = copy.deepcopy(o)
        fields = o["fields"]
        if name == "Builder":
            fields["m_Component"] = [c for c in fields["m_Component"] if c["second"]["ref"] != "Builder Log"]
        fields.pop("m_Father", None)  # the builder and the event system stand at the top of the scene
        if name == "Canvas Canvas":
            fields.update({"m_RenderMode": 1, "m_Camera": {"ref": "Scene/Camera#Camera"}, "m_PlaneDistance": 1})
        ui.append(o)
    for path, number in PATHS.items():
        objects = copy.deepcopy(lit["objects"])
        tree = next(o for o in objects if o.get("gameObject") == "Scene")
        camera_of(tree)["fields"]["m_RenderingPath"] = number
        scene = {
            "description": (
                "The controls of UIControls (its atlas, canvas scaler and layout, no touches or keys) on a camera-space "
                "canvas 1 unit in front of the camera of LitForward's lit scene, through " + PATH_WORDS[path] + ", "
                "at the program's 1136 x 640: the floor, the three cubes and the two local lights' glow behind the "
                "controls; the white scroll view at the lower left shows its first rows whole (red, green, blue, "
                "yellow and grey, 40 units each with 5 between, the sixth cut by the view's bottom edge), clipped "
                "by the view's rectangle and nothing else, the lit scene beyond its edges. A view masked by a "
                "stencil the path left set (its geometry's bits) or over one triangle of its quad would show the "
                "lit scene through the rows."),
            "test": {"frames": 3, "screen": "", "tolerance": 2},
            "shaders": lit["shaders"],
            "managers": {**lit["managers"], **controls["managers"]},
            "objects": objects + ui,
            "assets": lit["assets"] + controls["assets"],
        }
        folder = os.path.join(HERE, "MaskedCanvas" + path)
        os.makedirs(os.path.join(folder, "Atlases"), exist_ok=True)
        with open(os.path.join(folder, "Scene.json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        with open(os.path.join(HERE, "UIControls", "Atlases", "Atlas.txt")) as src, \
                open(os.path.join(folder, "Atlases", "Atlas.txt"), "w") as dst:
            dst.write(src.read())


if __name__ == "__main__":
    main()
