/*
 * Turns a plain controller description into the linked constant structures, with names replaced by
 * CRC-32 ids and references to states, nodes and leaves replaced by indices. Parameters come
 * first, then for each layer its states with their blend trees and transitions, and last the
 * any-state transitions. Two lists in the result grow along the way: the texts behind the ids and
 * the clip of each leaf, whose order the states' leaf offsets depend on. The first failure stops
 * the build through a chain of false returns, and the constant is handed over after it passes
 * validation.
 */
#include "Runtime/Kinetra/ControllerBuilder.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/HumanPoseOps.h"

#include <cmath>
#include <cstring>

namespace kinetra {

namespace {

// The state of one build. The helpers append to the same result, so states must be built in order
// and an instance serves a single Build call.
class ControllerBuild {
public:
    ControllerBuild(memory::Allocator& allocator, BuiltController& out, std::string* error)
        : m_Allocator(allocator), m_Out(out), m_Error(error)
    {
    }

    // The id depends on the text alone, so a state, tag or parameter spelled alike gets the same
    // number. That is how a condition's id matches the parameter table's without a lookup table
    // between them.
    UInt32 Name(const std::string& text)
    {
        const UInt32 id = Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size()));
        m_Out.names.emplace(id, text);
        return id;
    }

    // Keeps the first message, which is the most specific one, and returns false so that callers
    // can write "return Fail(...)".
    bool Fail(const std::string& message)
    {
        if (m_Error->empty())
            *m_Error = message;
        return false;
    }

    // Gives every pointer of the array its own default-constructed element, so callers can write
    // through links[i] at once. A count of 0 leaves an empty array.
    template <class T>
    void Links(BlobArray<OffsetPtr<T>>& links, size_t count)
    {
        links.Resize(count, m_Allocator);
        for (size_t i = 0; i < count; ++i)
            links[i] = m_Allocator.Construct<T>();
    }

    // Searches the declared parameters before hashing, so a misspelt name fails here instead of
    // becoming an id that matches nothing. The id is written on success only.
    bool Parameter(const std::string& name, const ControllerDescription& description, UInt32* id)
    {
        for (const ParameterDescription& parameter : description.parameters) {
            if (parameter.name == name) {
                *id = Name(name);
                return true;
            }
        }
        return Fail("unknown parameter '" + name + "'");
    }

    // Keeps the order of the description. On an unknown parameter the array stays partly filled,
    // which is harmless because the whole build is then given up.
    bool Conditions(BlobArray<OffsetPtr<ConditionConstant>>& out, const std::vector<ConditionDescription>& in,
                    const ControllerDescription& description)
    {
        Links(out, in.size());
        for (size_t c = 0; c < in.size(); ++c) {
            out[c]->m_ConditionMode = in[c].mode;
            out[c]->m_EventThreshold = in[c].threshold;
            if (!Parameter(in[c].parameter, description, &out[c]->m_EventID))
                return false;
        }
        return true;
    }

    // Serves both a state's own transitions and a layer's any-state ones; path names the source
    // side. Destinations are looked up in the description, not in built states, so a state may
    // point to one that is built later.
    bool Transitions(BlobArray<OffsetPtr<TransitionConstant>>& out, const std::vector<TransitionDescription>& in,
                     const LayerDescription& layer, const std::string& path, const ControllerDescription& description)
    {
        Links(out, in.size());
        for (size_t t = 0; t < in.size(); ++t) {
            TransitionConstant& transition = *out[t];
            const TransitionDescription& source = in[t];
            UInt32 destination = kNoIndex;
            // The position in layer.states is also the position in the machine's state array,
            // which is filled in the same order. There is no early exit: of two states with the
            // same name, the last is taken.
            for (size_t s = 0; s < layer.states.size(); ++s) {
                if (layer.states[s].name == source.destination)
                    destination = UInt32(s);
            }
            if (destination == kNoIndex)
                return Fail("unknown destination state '" + source.destination + "'");
            transition.m_DestinationState = destination;
            // In layer "Base", from "Idle" to "Run" this hashes "Base.Idle -> Base.Run". Two
            // transitions between the same states share that id; m_ID, the position in this list,
            // tells them apart.
            transition.m_FullPathID = Name(path + " -> " + layer.name + "." + source.destination);
            transition.m_ID = UInt32(t);
            transition.m_TransitionDuration = source.duration;
            transition.m_TransitionOffset = source.offset;
            transition.m_ExitTime = source.exitTime;
            transition.m_HasExitTime = source.hasExitTime;
            if (!Conditions(transition.m_ConditionConstantArray, source.conditions, description))
                return false;
        }
        return true;
    }

    // The freeform trees' pair tables (entry n x j + i for the pair of children i and j) and neighbour lists.
    // Cartesian: the vector from child i to child j and the inverse of its squared length, so that a point's
    // weight band for the pair falls from 1 at child i to 0 at child j. Directional: the same in polar terms, the
    // signed angle from child i to child j and their magnitude difference over their average magnitude, with that
    // inverse average. Every other child bounds a child: its weight is the smallest of all its pair bands.
    bool FreeformPairs(Blend2dDataConstant& data, UInt32 blendType)
    {
        const UInt32 n = data.m_ChildPositionArray.m_Count;
        // Has to run before the tables are filled: equal positions would give a squared length of
        // 0, or two magnitudes of 0 at the centre, and the inverses below would divide by zero.
        for (UInt32 i = 0; i < n; ++i) {
            for (UInt32 j = i + 1; j < n; ++j) {
                if (data.m_ChildPositionArray[i].x == data.m_ChildPositionArray[j].x &&
                    data.m_ChildPositionArray[i].y == data.m_ChildPositionArray[j].y)
                    return Fail("two children of a freeform 2D tree share the position (" +
                                std::to_string(data.m_ChildPositionArray[i].x) + ", " +
                                std::to_string(data.m_ChildPositionArray[i].y) + ")");
            }
        }
        // Widened before multiplying, so the product is not computed in 32 bits.
        data.m_ChildPairVectorArray.Resize(size_t(n) * n, m_Allocator);
        data.m_ChildPairAvgMagInvArray.Resize(size_t(n) * n, m_Allocator);
        data.m_ChildNeighborListArray.Resize(n, m_Allocator);
        for (UInt32 i = 0; i < n; ++i) {
            const BlendVector2 a = data.m_ChildPositionArray[i];
            const float magnitudeA = data.m_ChildMagnitudeArray[i];
            MotionNeighborList& list = data.m_ChildNeighborListArray[i];
            // n is at least 1 here, since a node without children is a leaf and never gets this
            // far. A single child gets an empty list.
            list.m_NeighborArray.Resize(n - 1, m_Allocator);
            UInt32 neighbours = 0;
            for (UInt32 j = 0; j < n; ++j) {
                // With n = 3, the pair i = 1, j = 2 is entry 3 x 2 + 1 = 7, and its opposite is
                // entry 3 x 1 + 2 = 5. Both are stored, because the vector changes sign with the
                // direction.
                const size_t k = size_t(n) * j + i;
                BlendVector2& vector = data.m_ChildPairVectorArray[k];
                float& inverse = data.m_ChildPairAvgMagInvArray[k];
                // Written before the skip so that the diagonal, a child paired with itself, holds
                // zeros.
                vector = {0, 0};
                inverse = 0;
                if (j == i)
                    continue;
                list.m_NeighborArray[neighbours++] = j;
                const BlendVector2 b = data.m_ChildPositionArray[j];
                const float magnitudeB = data.m_ChildMagnitudeArray[j];
                if (blendType == kBlend2dFreeformCartesian) {
                    // For children at (0, 0) and (2, 0) the vector is (2, 0) and the inverse 0.25.
                    // A point at (1, 0) has the dot product 2 with the vector, and 2 x 0.25 = 0.5
                    // puts it halfway along the band.
                    vector = {b.x - a.x, b.y - a.y};
                    inverse = 1.0f / (vector.x * vector.x + vector.y * vector.y);
                    continue;
                }
                // A child at the centre has no direction, so its angle to any other stays 0; the
                // test also keeps the cosine from dividing by zero.
                float angle = 0;
                if (magnitudeA > 0 && magnitudeB > 0) {
                    const float cosine = (a.x * b.x + a.y * b.y) / (magnitudeA * magnitudeB);
                    // Rounding can push the cosine of parallel vectors slightly past 1 or -1,
                    // where acos returns NaN.
                    angle = std::acos(std::fmin(std::fmax(cosine, -1.0f), 1.0f));
                    // acos gives 0 to pi without a side; the sign of the cross product supplies
                    // it, positive being counterclockwise. From (0, 1) to (1, 0) the cross product
                    // is -1, so the angle is -pi/2.
                    if (a.x * b.y - a.y * b.x < 0)
                        angle = -angle;
                }
                inverse = 2.0f / (magnitudeA + magnitudeB);  // not both at the centre: the positions differ
                // Uses the inverse just computed: magnitudes 1 and 3 average 2, the inverse is 0.5
                // and the relative difference (3 - 1) x 0.5 = 1.
                vector = {angle, (magnitudeB - magnitudeA) * inverse};
            }
        }
        return true;
    }

    // Appends the motion's nodes depth first (children after their node); leaves add their clip to the list.
    bool Nodes(std::vector<BlendTreeNodeConstant*>& nodes, const MotionDescription& motion,
               const ControllerDescription& description, std::vector<UInt32>& leafIDs)
    {
        BlendTreeNodeConstant* node = m_Allocator.Construct<BlendTreeNodeConstant>();
        nodes.push_back(node);
        // A leaf's clip goes into two lists in step: leafIDs for this state and leafClips for the
        // whole controller. A clip used by two leaves is listed twice, so positions keep matching
        // leaves.
        if (motion.children.empty()) {
            node->m_ClipID = UInt32(motion.clip);
            node->m_Duration = 1;
            leafIDs.push_back(UInt32(motion.clip));
            m_Out.leafClips.push_back(motion.clip);
            return true;
        }
        node->m_BlendType = motion.blendType;
        // An empty name is accepted and leaves the id at its default, as not every tree type
        // blends by these two parameters: a direct tree has one per child instead.
        if (!motion.parameter.empty() && !Parameter(motion.parameter, description, &node->m_BlendEventID))
            return false;
        if (!motion.parameterY.empty() && !Parameter(motion.parameterY, description, &node->m_BlendEventYID))
            return false;
        const size_t children = motion.children.size();
        node->m_ChildIndices.Resize(children, m_Allocator);
        // An inner node gets all three data blocks whatever its type; the ones that don't belong
        // to the type stay empty.
        node->m_Blend1dData = m_Allocator.Construct<Blend1dDataConstant>();
        node->m_Blend2dData = m_Allocator.Construct<Blend2dDataConstant>();
        node->m_BlendDirectData = m_Allocator.Construct<BlendDirectDataConstant>();
        if (motion.blendType == kBlend1d) {
            // Here and in the other branches the count is compared first, because the copy loop
            // indexes the description's list by child number.
            if (motion.thresholds.size() != children)
                return Fail("a 1D tree needs one threshold per child");
            node->m_Blend1dData->m_ChildThresholdArray.Resize(children, m_Allocator);
            for (size_t c = 0; c < children; ++c)
                node->m_Blend1dData->m_ChildThresholdArray[c] = motion.thresholds[c];
        } else if (motion.blendType == kBlendDirect) {
            if (motion.directParameters.size() != children)
                return Fail("a direct tree needs one parameter per child");
            node->m_BlendDirectData->m_ChildBlendEventIDArray.Resize(children, m_Allocator);
            for (size_t c = 0; c < children; ++c) {
                if (!Parameter(motion.directParameters[c], description,
                               &node->m_BlendDirectData->m_ChildBlendEventIDArray[c]))
                    return false;
            }
        } else if (motion.blendType == kBlend2dSimpleDirectional || motion.blendType == kBlend2dFreeformDirectional ||
                   motion.blendType == kBlend2dFreeformCartesian) {
            if (motion.positions.size() != children)
                return Fail("a 2D tree needs one position per child");
            Blend2dDataConstant& data = *node->m_Blend2dData;
            data.m_ChildPositionArray.Resize(children, m_Allocator);
            data.m_ChildMagnitudeArray.Resize(children, m_Allocator);
            for (size_t c = 0; c < children; ++c) {
                data.m_ChildPositionArray[c] = {motion.positions[c].first, motion.positions[c].second};
                data.m_ChildMagnitudeArray[c] = std::sqrt(motion.positions[c].first * motion.positions[c].first +
                                                          motion.positions[c].second * motion.positions[c].second);
            }
            // Simple directional trees need just the positions and magnitudes; the two freeform
            // types also need the pair tables, which read both arrays and so come after them.
            if (motion.blendType != kBlend2dSimpleDirectional && !FreeformPairs(data, motion.blendType))
                return false;
        } else {
            return Fail("unknown blend tree type " + std::to_string(motion.blendType));
        }
        // The index is taken before the recursion, whose first act is to push the child at that
        // position. For a root with children A (two leaves) and B, the order is root 0, A 1, its
        // leaves 2 and 3, B 4, and the root's indices are 1 and 4.
        for (size_t c = 0; c < children; ++c) {
            // Each child's subtree is appended after its node.
            node->m_ChildIndices[c] = UInt32(nodes.size());
            if (!Nodes(nodes, motion.children[c], description, leafIDs))
                return false;
        }
        return true;
    }

    // Fills an already constructed state. A state without motion is valid: it keeps tree index -1
    // and no leaf ids, and still gets its transitions.
    bool State(StateConstant& state, const StateDescription& source, const LayerDescription& layer,
               const ControllerDescription& description)
    {
        const std::string path = layer.name + "." + source.name;
        state.m_NameID = Name(source.name);
        state.m_PathID = Name(path);
        state.m_FullPathID = state.m_PathID;
        // 0 stands for no tag; hashing the empty text is avoided.
        state.m_TagID = source.tag.empty() ? 0 : Name(source.tag);
        state.m_Speed = source.speed;
        state.m_Loop = source.loop;
        state.m_Mirror = source.mirror;
        state.m_IKOnFeet = source.ikOnFeet;
        // The state keeps raw pointers to these one-element arrays, with m_MotionSetCount as their
        // length. The locals are still written through below, but must not be resized once data()
        // has been taken.
        BlobArray<SInt32> trees;
        trees.Resize(1, m_Allocator);
        BlobArray<LeafInfoConstant> leaves;
        leaves.Resize(1, m_Allocator);
        state.m_MotionSetCount = 1;
        state.m_BlendTreeConstantIndexArray = trees.data();
        state.m_LeafInfoArray = leaves.data();
        trees[0] = -1;
        // Must be read before Nodes appends this state's leaves. If earlier states added 5 leaves,
        // the offset is 5 and leaf k of this state is leafClips[5 + k].
        leaves[0].m_IndexOffset = UInt32(m_Out.leafClips.size());
        const bool hasMotion = source.motion.clip >= 0 || !source.motion.children.empty();
        if (hasMotion) {
            // The node count is known only after the walk, so pointers are gathered here and then
            // copied into an array of the exact size. Growing the vector moves the pointers, not
            // the nodes.
            std::vector<BlendTreeNodeConstant*> nodes;
            std::vector<UInt32> leafIDs;
            if (!Nodes(nodes, source.motion, description, leafIDs))
                return false;
            Links(state.m_BlendTreeConstantArray, 1);
            BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
            tree.m_NodeArray.Resize(nodes.size(), m_Allocator);
            for (size_t n = 0; n < nodes.size(); ++n)
                tree.m_NodeArray[n] = nodes[n];
            trees[0] = 0;
            leaves[0].m_IDArray.Resize(leafIDs.size(), m_Allocator);
            for (size_t k = 0; k < leafIDs.size(); ++k)
                leaves[0].m_IDArray[k] = leafIDs[k];
        }
        return Transitions(state.m_TransitionConstantArray, source.transitions, layer, path, description);
    }

    // Parameters are laid out before layers. m_Out.constant is set at the very end, so no failing
    // path exposes a half-built constant.
    bool Build(const ControllerDescription& description)
    {
        ControllerConstant* constant = m_Allocator.Construct<ControllerConstant>();
        if (constant == nullptr)
            return Fail("out of memory");
        ValueArrayConstant* values = m_Allocator.Construct<ValueArrayConstant>();
        constant->m_Values = values;
        values->Resize(description.parameters.size(), m_Allocator);
        // Next free index per type. Parameters float, bool, trigger, float get the indices 0, 0,
        // 1, 1, because triggers are stored among the bools.
        UInt32 counts[16] = {};
        for (size_t p = 0; p < description.parameters.size(); ++p) {
            const ParameterDescription& parameter = description.parameters[p];
            const UInt32 slot = parameter.type == kTriggerType ? UInt32(kBoolType) : parameter.type;
            // The range test comes first and keeps the slot inside counts, which is indexed just
            // below.
            if (slot >= 16 || (slot != kFloatType && slot != kIntType && slot != kBoolType))
                return Fail("parameter '" + parameter.name + "' has a type that is not a parameter's");
            // The declared type is stored, not the slot, so a trigger can still be told from a
            // bool although they share storage.
            values->m_ValueArray[p] = {Name(parameter.name), 0, parameter.type, counts[slot]++};
        }
        // Called after the loop because the table it is given has to be complete; the defaults are
        // then written at the indices assigned above.
        ValueArray* defaults = CreateValueArray(values, m_Allocator);
        constant->m_DefaultValues = defaults;
        for (size_t p = 0; p < description.parameters.size(); ++p) {
            const ParameterDescription& parameter = description.parameters[p];
            const UInt32 index = values->m_ValueArray[p].m_Index;
            if (parameter.type == kFloatType)
                defaults->m_FloatValues[index] = parameter.defaultFloat;
            else if (parameter.type == kIntType)
                defaults->m_IntValues[index] = parameter.defaultInt;
            else
                defaults->m_BoolValues[index] = parameter.defaultBool;
        }

        // Layers and state machines are paired one to one: layer l uses machine l.
        const size_t layers = description.layers.size();
        Links(constant->m_LayerArray, layers);
        Links(constant->m_StateMachineArray, layers);
        for (size_t l = 0; l < layers; ++l) {
            const LayerDescription& source = description.layers[l];
            LayerConstant& layer = *constant->m_LayerArray[l];
            layer.m_StateMachineIndex = UInt32(l);
            layer.m_DefaultWeight = source.defaultWeight;
            layer.m_LayerBlendingMode = source.blendingMode;
            layer.m_IKPass = source.ikPass;
            layer.m_BodyMask = FullHumanPoseMask();  // every human part: a humanoid layer poses the whole body
            layer.m_Binding = UInt32(l);
            // Mask paths are hashed like other names. An empty mask still gets a SkeletonMask,
            // with no entries.
            layer.m_SkeletonMask = m_Allocator.Construct<SkeletonMask>();
            layer.m_SkeletonMask->m_Data.Resize(source.mask.size(), m_Allocator);
            for (size_t m = 0; m < source.mask.size(); ++m)
                layer.m_SkeletonMask->m_Data[m] = {Name(source.mask[m].first), source.mask[m].second};

            StateMachineConstant& machine = *constant->m_StateMachineArray[l];
            machine.m_MotionSetCount = 1;
            Links(machine.m_StateConstantArray, source.states.size());
            for (size_t s = 0; s < source.states.size(); ++s) {
                if (!State(*machine.m_StateConstantArray[s], source.states[s], source, description))
                    return false;
                if (source.states[s].name == source.defaultState)
                    machine.m_DefaultState = UInt32(s);
            }
            // If no state matched, m_DefaultState still has its constructed value and the name
            // there differs, which reveals the unknown name. The empty test must come first, as
            // there is no state to index then. An empty default name keeps the constructed value.
            if (!source.defaultState.empty() &&
                (source.states.empty() || source.states[machine.m_DefaultState].name != source.defaultState))
                return Fail("unknown default state '" + source.defaultState + "'");
            // The source side of these ids is the layer's "Any State", for example "Base.Any State
            // -> Base.Run".
            if (!Transitions(machine.m_AnyStateTransitionConstantArray, source.anyStateTransitions, source,
                             source.name + ".Any State", description))
                return false;
        }
        // Checks the finished structure as a whole, including its leaves against the number of
        // leaf clips, so it has to follow the last layer.
        std::string field;
        if (!ValidateControllerConstant(*constant, m_Out.leafClips.size(), &field))
            return Fail("the built constant fails its validation at " + field);
        m_Out.constant = constant;
        return true;
    }

private:
    // The constant and its arrays are allocated from here, so the result points into this
    // allocator's memory.
    memory::Allocator& m_Allocator;
    BuiltController& m_Out;
    // Must not be null, and must be empty at the start, or Fail would keep the old text.
    std::string* m_Error;
};

}  // namespace

// The error text is cleared first, so afterwards it is empty on success and holds the first
// failure otherwise. After a failure the constant is null and the leaf clips are emptied, while
// names recorded up to that point remain.
BuiltController BuildControllerConstant(const ControllerDescription& description, memory::Allocator& allocator,
                                        std::string* error)
{
    BuiltController out;
    error->clear();
    ControllerBuild build(allocator, out, error);
    if (!build.Build(description)) {
        out.constant = nullptr;
        out.leafClips.clear();
    }
    return out;
}

}  // namespace kinetra
