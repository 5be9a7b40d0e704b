#pragma once
// The animator library's classes for the class registry: the controller assets. The programs and the tests call
// it before the registry is built.
void RegisterAnimatorClassLifecycles();
