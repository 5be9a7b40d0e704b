#!/usr/bin/env python3
# Writes the stored-settings fuzz target's seeds (Seeds/field-*, Seeds/reach-*): every stored field the run of
# MeadowFieldsRun.h reads, at each of its extremes, the rest those of a living system (BASE), and seeds of that
# system that reach the property manipulator's kinds, mesh targets and turbulences, the manager's stored fields and
# counts around the package's bound, and that system stored with its particles (Seeds/stored-*: a cache that fits,
# short, long or absent arrays, numbers that are not finite, a count far past the bound). The layout below is the
# run's, in its order; change both together.
import math
import os
import struct

COUNT = [("particleCount", "int")]
ENUMS = ["source", "sorting", "overflowMode", "lifetimeValueMethod", "colorSource", "velocityBendingType",
         "threadMethod", "disableOnDoneRoutine"]
INTS = ["updateRate", "particleMask", "nearestNeighborOrigin"]
FLOATS = ["lifetime", "lifetimeMin", "lifetimeOffset", "emissionRate", "damping", "maxVelocity", "scale", "sizeMin",
          "sizeMax", "particleMaskTime", "velocityScale", "initialRotationMin", "initialRotationMax",
          "rotationSpeedMin", "rotationSpeedMax"]
VECTORS = ["gravity", "overflowOffset", "sourceScatterMin", "sourceScatterMax", "initialVelocityMin",
           "initialVelocityMax", "velocityBending"]
FLAGS = 10
MORE_ENUMS = ["collisionType", "loadTransitionType", "turbulenceType"]
MORE_FLOATS = ["deltaMovementStrength", "lifetimePositioningScale", "lifetimeVelocityScale",
               "initialVelocityShapeScale", "stretchSpeed", "mass", "collisionRadius", "lifetimeLoss", "bounciness",
               "minCollisionDepth", "maxCollisionDepth", "loadTransitionTime", "timeOfSnapshot", "turbulenceStrength",
               "turbulenceScale", "turbulenceTimeScale"]
MORE_VECTORS = ["rotationNormal", "initialLocalVelocityMin", "initialLocalVelocityMax", "lockPosition",
                "lockRotation", "lockScale", "stretchStartDirection", "scriptedEmissionPosition",
                "scriptedEmissionVelocity", "bounceRandomMin", "bounceRandomMax"]

# The manager's suffix length, repaint request, references flag and turbulence job flag, then the property
# manipulator's.
MANAGER_BYTES = ["manager.suffixLength", "manager.triggerSceneRepaint", "manager.clearReferences",
                 "manager.turbulencePerSystem"]
PROPERTY_ENUMS = ["property.type", "property.transition", "property.targetSorting", "property.turbulenceType"]
PROPERTY_INTS = ["property.targetPointer"]
PROPERTY_FLOATS = ["property.strength", "property.turbulenceScale", "property.turbulenceTimeScale"]
PROPERTY_MATRICES = ["property.meshTargetMatrix"]
# Then the mesh targets' flags, the shapes of the two vertex arrays and of the vertex order (0: absent), the flag
# that sorts the targets' vertices, the stored-cache flag and the generator's seed: no seed of one field sets them,
# the reaching seeds below do.
TAIL_BYTES = ["property.meshTargetIsProcedural", "property.meshTarget.initialized",
              "property.skinnedMeshTarget.initialized", "property.meshTarget.vertexPositions",
              "property.skinnedMeshTarget.vertexPositions", "property.targetSortingList", "property.sortTargets",
              "stored"]
TAIL_INTS = ["randomSeed"]

INT_EXTREMES = {"0": 0, "minus1": -1, "intmin": -2**31, "intmax": 2**31 - 1}
# The package's bound is 100 000 particles: the bound itself is built and runs, one past it is refused.
COUNT_EXTREMES = dict(INT_EXTREMES, bound=100000, overbound=100001)
FLOAT_EXTREMES = {"0": 0.0, "minus1": -1.0, "nan": math.nan, "inf": math.inf, "minusinf": -math.inf,
                  "max": 3.4028234663852886e38}

FLAG_NAMES = ["loop", "emit", "applySourceScatter", "applyInitialVelocity", "rotateTowardsDirection",
              "onlySourcePositioning", "onlyLifetimePositioning", "applyVelocityBending",
              "applyRandomScatterOnRebirth", "applyLifetimeSize"]

# Every seed starts from a living system: a looping burst of 32 particles from a transform, two seconds each,
# so that each is born again in the first frame and the five frames pass them through the property manipulator.
BASE = {
    "particleCount": 32, "source": 1, "sorting": 2, "colorSource": 2, "updateRate": 1,
    "lifetime": 2.0, "lifetimeMin": 1.0, "emissionRate": 1.0, "damping": 0.2, "maxVelocity": 5.0, "scale": 1.0,
    "sizeMin": 0.5, "sizeMax": 1.0, "velocityScale": 1.0, "initialRotationMax": 90.0, "rotationSpeedMin": -1.0,
    "rotationSpeedMax": 1.0, "gravity": (0.0, -9.81, 0.0), "sourceScatterMin": (-0.1, -0.1, -0.1),
    "sourceScatterMax": (0.1, 0.1, 0.1), "initialVelocityMin": (-1.0, 2.0, -1.0), "initialVelocityMax": (1.0, 4.0, 1.0),
    "loop": 1, "emit": 1, "applyInitialVelocity": 1, "applyLifetimeSize": 1, "mass": 1.0,
    "turbulenceStrength": 1.0, "turbulenceScale": 1.0, "turbulenceTimeScale": 1.0,
    "manager.triggerSceneRepaint": 1, "property.type": 2, "property.strength": 1.0,
    "property.turbulenceScale": 1.0, "property.turbulenceTimeScale": 1.0,
    "property.meshTargetMatrix": (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), "randomSeed": 7,
}

SIZES = {"count": 4, "int": 4, "float": 4, "vector": 12, "matrix": 64, "byte": 1}


def layout():
    # (names, kind) runs in the run's order.
    runs = [([n for n, _ in COUNT], "count"), (ENUMS + INTS, "int"), (FLOATS, "float"), (VECTORS, "vector"),
            (FLAG_NAMES, "byte"), (MORE_ENUMS, "int"), (MORE_FLOATS, "float"), (MORE_VECTORS, "vector"),
            (MANAGER_BYTES, "byte"), (PROPERTY_ENUMS + PROPERTY_INTS, "int"), (PROPERTY_FLOATS, "float"),
            (PROPERTY_MATRICES, "matrix"), (TAIL_BYTES, "byte"), (TAIL_INTS, "int")]
    fields, at = [], 0
    for names, kind in runs:
        for name in names:
            fields.append((name, at, kind))
            at += SIZES[kind]
    return fields


def pack(kind, value):
    if kind in ("count", "int"):
        return struct.pack("<i", value)
    if kind == "byte":
        return struct.pack("<B", value)
    if kind == "float":
        return struct.pack("<f", value)
    values = value if isinstance(value, tuple) else (value,) * {"vector": 3, "matrix": 16}[kind]
    return struct.pack("<%df" % len(values), *values)


def encode(values, after=None):
    # The fields in layout order, each its value or 0; after maps a field to bytes the run reads right after it
    # (the suffix's characters, an array's elements).
    data = bytearray()
    for name, _, kind in layout():
        data += pack(kind, values.get(name, 0))
        data += (after or {}).get(name, b"")
    return bytes(data)


def vertices(*points):
    return b"".join(struct.pack("<3f", *point) for point in points)


def reaching_seeds():
    # Seeds of the living system that reach what a seed of one field can not: each property type with its
    # transitions and target orders, the mesh targets with stored vertices and vertex order, the turbulences,
    # the manager's stored suffix and references, and counts at and past the bound.
    seeds = {}
    square = vertices((1, 0, 0), (0, 1, 0), (-1, 0, 0), (0, -1, 0))
    order = struct.pack("<4i", 3, 1, 0, 2)
    for kind in range(15):
        for transition in range(3):
            values = dict(BASE, **{"property.type": kind, "property.transition": transition,
                                   "property.targetSorting": (kind + transition) % 3,
                                   "property.targetPointer": transition * 5 - 1})
            seeds["reach-property-%d-transition-%d" % (kind, transition)] = encode(values)
    for kind, initialized, shape in (
            (12, "property.meshTarget.initialized", "property.meshTarget.vertexPositions"),
            (13, "property.skinnedMeshTarget.initialized", "property.skinnedMeshTarget.vertexPositions")):
        for procedural in (0, 1):
            for sorting in range(3):
                for sort in (0, 1):
                    values = dict(BASE, **{"property.type": kind, "property.targetSorting": sorting,
                                           "property.meshTargetIsProcedural": procedural, initialized: 1, shape: 1,
                                           "property.targetSortingList": 1, "property.transition": 1,
                                           "property.sortTargets": sort})
                    seeds["reach-meshtarget-%d-procedural-%d-sorting-%d-sorted-%d" % (
                        kind, procedural, sorting, sort)] = encode(values,
                                                                   {shape: square, "property.targetSortingList": order})
        # Vertices of another length than the order, and a vertex that is not finite.
        for sort in (0, 1):
            values = dict(BASE, **{"property.type": kind, initialized: 1, shape: 2 + 3,
                                   "property.targetSortingList": 1, "property.targetSorting": 2 * sort,
                                   "property.sortTargets": sort})
            seeds["reach-meshtarget-%d-short-sorted-%d" % (kind, sort)] = encode(
                values, {shape: vertices((1, 0, 0), (math.nan, 0, 0), (0, 0, 1)), "property.targetSortingList": order})
    for turbulence in (1, 2):
        for kind in (14, 2):
            for job in (0, 1):
                values = dict(BASE, **{"property.type": kind, "property.turbulenceType": turbulence,
                                       "turbulenceType": turbulence, "manager.turbulencePerSystem": job})
                seeds["reach-turbulence-%d-property-%d-job-%d" % (turbulence, kind, job)] = encode(values)
    for length in (0, 1, 40, 255):
        for repaint, clear in ((0, 0), (1, 1)):
            values = dict(BASE, **{"manager.suffixLength": length, "manager.triggerSceneRepaint": repaint,
                                   "manager.clearReferences": clear})
            suffix = bytes((i * 37) % 256 for i in range(length))
            seeds["reach-manager-suffix-%d-repaint-%d-references-%d" % (length, repaint, 1 - clear)] = encode(
                values, {"manager.suffixLength": suffix})
    for count in (99999, 100000, 100001, 2**31 - 1):
        seeds["reach-count-%d" % count] = encode(dict(BASE, particleCount=count, **{"property.type": 5}))
    return seeds


# The stored cache after the stored flag, in the run's order (StoredCache): the engine records, then the arrays.
CACHE_FLOATS = [("initialSize", 1.0), ("size", 1.0), ("rotation", 0.0), ("life", 0.5), ("lifetimeSubtraction", 0.0),
                ("birth", 0.0), ("birthDelay", 0.0), ("death", 2.0), ("lifetimeOffset", 0.0),
                ("initialRotation", 0.0), ("rotationSpeed", 0.5), ("maskAlpha", 1.0)]
CACHE_BOOLS = [("emission", 1), ("rebirth", 1), ("noForce", 0), ("isNonBirthed", 0), ("isFirstLoop", 1),
               ("simulate", 1), ("changedByProperty", 0), ("changedByPropertyColor", 0),
               ("changedByPropertyColorLerp", 0), ("changedByPropertyColorKeepAlpha", 0),
               ("changedByPropertySize", 0), ("changedByPropertyTarget", 0), ("changedByPropertyDeath", 0),
               ("isMasked", 0)]
CACHE_VECTORS = ["velocity", "initialVelocity", "initialLocalVelocity", "position", "targetPosition",
                 "targetDirection", "previousTargetPosition", "previousParticlePosition", "collisionParticlePosition",
                 "localSpaceMovementCompensation", "scatterPosition"]
CACHE_COLORS = ["color", "scriptedColor", "initialColor"]
CACHE_INTS = ["lifetimeColorId", "propertyTarget", "propertyId", "propertyColorId", "manipulatorId",
              "excludeFromManipulatorId"]


def stored_cache(count, length_of, number):
    # length_of(name) gives an array's length (None: absent); number(value) the float stored for a value.
    def shape(name):
        length = length_of(name)
        if length is None:
            return b"\x00", 0
        return (b"\x01" if length == count else struct.pack("<B", length + 2)), length

    data = bytearray()
    head, records = shape("particleCache")
    data += head
    for p in range(records):
        position = (0.1 * p, 0.05 * p, 0.0)
        data += struct.pack("<12f", *[number(v) for v in position + (0, 1, 0) + (0, 0, 0) + (0, 0, 1)])
        data += struct.pack("<3f", number(0.0), number(0.5), number(1.0)) + b"\xff\xff\xff\xff"
        data += struct.pack("<I4f", p, number(1.5), number(2.0), 0.0, 0.0)
    for name, value in CACHE_FLOATS:
        head, length = shape(name)
        data += head + struct.pack("<%df" % length, *[number(value)] * length)
    for name, value in CACHE_BOOLS:
        head, length = shape(name)
        data += head + bytes([value]) * length
    for name in CACHE_VECTORS:
        head, length = shape(name)
        data += head + b"".join(struct.pack("<3f", number(0.1 * p), number(0.0), number(-0.1 * p))
                                for p in range(length))
    for name in CACHE_COLORS:
        head, length = shape(name)
        data += head + b"\xff\x80\x40\xff" * length
    for name in CACHE_INTS:
        head, length = shape(name)
        data += head + struct.pack("<%di" % length, *[p % 3 for p in range(length)])
    return bytes(data)


def stored_seeds():
    # The living system stored with its particles: a cache of the count, one whose arrays are short, long or
    # absent in turn, and one of numbers that are not finite (the layout's random seed follows the cache).
    n = BASE["particleCount"]
    names = ["particleCache"] + [name for name, _ in CACHE_FLOATS + CACHE_BOOLS] + CACHE_VECTORS + CACHE_COLORS + \
        CACHE_INTS
    shapes = {
        "fitting": (lambda name: n, lambda v: v),
        "short": (lambda name: n - 1 if names.index(name) % 3 == 1 else n, lambda v: v),
        "long": (lambda name: n + 3 if names.index(name) % 4 == 2 else n, lambda v: v),
        "absent": (lambda name: None if names.index(name) % 5 == 3 else n, lambda v: v),
        "nan": (lambda name: n, lambda v: math.nan if v != 0 else math.inf),
    }
    values = dict(BASE, stored=1)
    seeds = {}
    for label, (length_of, number) in shapes.items():
        seeds["stored-" + label] = encode(values, {"stored": stored_cache(n, length_of, number)})
    # A count far past the bound whose arrays are "of the count", with the elements of n particles after them: the
    # run reads such an array as empty (the input cannot fill it) and the checks refuse the count. It once made the
    # run allocate the count's records (36 GB) before the checks were reached.
    count = 436207617
    seeds["stored-count-%d" % count] = encode(dict(values, particleCount=count),
                                              {"stored": stored_cache(n, lambda name: n, lambda v: v)})
    return seeds


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Seeds")
    for name, at, kind in layout():
        if kind == "byte" or name == "randomSeed":
            continue
        extremes = {"count": COUNT_EXTREMES, "int": INT_EXTREMES}.get(kind, FLOAT_EXTREMES)
        for label, value in extremes.items():
            with open(os.path.join(here, "field-%s-%s" % (name, label)), "wb") as out:
                out.write(encode(dict(BASE, **{name: value})))
    for name, data in dict(reaching_seeds(), **stored_seeds()).items():
        with open(os.path.join(here, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
