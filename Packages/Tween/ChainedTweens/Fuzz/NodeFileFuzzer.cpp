// libFuzzer target of node files (Tools/RunFuzzer.sh NodeFileFuzzer builds and runs it). The input is a node
// file: read as the loader reads it (a node per whole record, every node's bits as stored), then made into a
// spline of each kind its count gives, with and without straight lines, which is measured, looked up along its
// length and at raw parameters (inside, at and past its ends, and not a number), closed, reversed and measured
// again. Whatever the nodes (not numbers, infinite, repeated), nothing may fault or hang.
#include "Packages/Tween/ChainedTweens/GlideSpline.h"
#include "Packages/Tween/ChainedTweens/Internal/GlideNodeRecords.h"

#include "Platform/Transil/RuntimeApi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace Packages;

namespace {

const float kParameters[] = {0.0f,
                             0.25f,
                             0.5f,
                             0.999f,
                             1.0f,
                             -0.5f,
                             1.5f,
                             -3.0f,
                             7.0f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};

void Walk(GlideSpline* spline)
{
    spline->buildPath();
    (void)spline->pathLength();
    for (float t : kParameters) {
        (void)spline->getPointOnPath(t);
        (void)spline->getPoint(t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        RuntimeApi::Initialize("Fuzz Root Domain");
        return true;
    }();
    (void)started;
    // A node file of at most 64 records: the lookups walk their tables linearly, and larger files add no new
    // shapes of input.
    if (size > 64 * 12)
        return 0;
    auto* bytes = Transil::Array<uint8_t>::New(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(bytes->Data(), data, size);
    GlideNodes nodes = GlideSpline::bytesToVector3List(bytes);
    // One node per whole record, each as stored (a little-endian host).
    if (size_t(nodes->get_Count()) != size / 12)
        std::abort();
    for (int32_t i = 0; i < nodes->get_Count(); ++i) {
        VexilEngine::Vector3 node = nodes->get_Item(i);
        const float stored[3] = {node.x, node.y, node.z};
        if (std::memcmp(stored, data + size_t(i) * 12, 12) != 0)
            std::abort();
    }
    for (bool straight : {false, true}) {
        GlideNodes copy = Transil::New<Transil::List<VexilEngine::Vector3>>();
        for (int32_t i = 0; i < nodes->get_Count(); ++i)
            copy->Add(nodes->get_Item(i));
        GlideSpline* spline = Transil::New<GlideSpline>(copy, straight);
        // Lookups before the first measure, then after it.
        (void)spline->getPointOnPath(0.5f);
        Walk(spline);
        spline->reverseNodes();
        Walk(spline);
        spline->unreverseNodes();
        spline->closePath();
        Walk(spline);
        if (spline->get_nodes()->get_Count() > 0)
            (void)spline->getLastNode();
    }
    return 0;
}
