#!/usr/bin/env python3
# Writes the stored-settings fuzz target's seeds of one field each (Seeds/field-*): every stored field the run of
# MeadowFieldsRun.h reads, alone at each of its extremes, the rest 0 (the run reads past an input's end as 0).
# The layout below is the run's, in its order; change both together.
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

# The manager's suffix length, repaint request and references flag, then the property manipulator's.
MANAGER_BYTES = 3
PROPERTY_ENUMS = ["property.type", "property.transition", "property.targetSorting", "property.turbulenceType"]
PROPERTY_INTS = ["property.targetPointer"]
PROPERTY_FLOATS = ["property.strength", "property.turbulenceScale", "property.turbulenceTimeScale"]
PROPERTY_MATRICES = ["property.meshTargetMatrix"]

INT_EXTREMES = {"0": 0, "minus1": -1, "intmin": -2**31, "intmax": 2**31 - 1}
COUNT_EXTREMES = dict(INT_EXTREMES, bound=100000, overbound=100001)
FLOAT_EXTREMES = {"0": 0.0, "minus1": -1.0, "nan": math.nan, "inf": math.inf, "minusinf": -math.inf,
                  "max": 3.4028234663852886e38}


SIZES = {"count": 4, "int": 4, "float": 4, "vector": 12, "matrix": 64}


def layout():
    # (names, kind) runs in the run's order; a number alone is bytes the seeds leave 0.
    runs = [([n for n, _ in COUNT], "count"), (ENUMS + INTS, "int"), (FLOATS, "float"), (VECTORS, "vector"), FLAGS,
            (MORE_ENUMS, "int"), (MORE_FLOATS, "float"), (MORE_VECTORS, "vector"), MANAGER_BYTES,
            (PROPERTY_ENUMS + PROPERTY_INTS, "int"), (PROPERTY_FLOATS, "float"), (PROPERTY_MATRICES, "matrix")]
    fields, at = [], 0
    for run in runs:
        if isinstance(run, int):
            at += run
            continue
        names, kind = run
        for name in names:
            fields.append((name, at, kind))
            at += SIZES[kind]
    return fields


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Seeds")
    for name, at, kind in layout():
        extremes = {"count": COUNT_EXTREMES, "int": INT_EXTREMES}.get(kind, FLOAT_EXTREMES)
        for label, value in extremes.items():
            data = bytearray(at)
            if kind in ("count", "int"):
                data += struct.pack("<i", value)
            else:
                data += struct.pack("<f", value) * {"vector": 3, "matrix": 16}.get(kind, 1)
            with open(os.path.join(here, "field-%s-%s" % (name, label)), "wb") as out:
                out.write(bytes(data))


if __name__ == "__main__":
    main()
