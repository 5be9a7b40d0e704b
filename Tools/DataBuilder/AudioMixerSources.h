#pragma once
// The mixer form of a source's "objects" array: {"audioMixer": "<name>", "master": {<group>}, "snapshots": [...],
// "startSnapshot": "<name>", "exposed": {...}, "fields": {...}}, expanded into the plain objects the builder makes:
// an AudioMixer holding the mixer constant the form describes, an AudioMixerGroup per group ("<mixer>/<group>")
// and an AudioMixerSnapshot per snapshot ("<mixer>/<snapshot>"). The builder composes what the runtime reads by
// index (value indices, effect chains, send targets, side-chain buffer count, name buffers and hashes, GUIDs) and
// checks the result as the runtime will; Tools/DataBuilder/README.md gives the form. Plain entries pass through.
#include "Tools/DataBuilder/JsonDocument.h"

#include <string>
#include <vector>

// Expands the document's mixer entries in place. sourcePath names the source in the errors. False with each
// problem in errors ("<source>: objects[i] (audio mixer '<name>'): <what>"); the document is then not to be built.
bool ExpandAudioMixerSources(rapidjson::Document& document, const std::string& sourcePath,
                             std::vector<std::string>& errors);
