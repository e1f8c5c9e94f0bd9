// Owning handles of Little CMS's objects: a profile and a transform, each
// released with the function Little CMS gives for it.
#pragma once

#include <lcms2.h>

#include <memory>
#include <type_traits>

struct TProfileRelease {
    void operator()(void* Profile) const { cmsCloseProfile(Profile); }
};
struct TTransformRelease {
    void operator()(void* Transform) const { cmsDeleteTransform(Transform); }
};

// Empty when Little CMS could not make the object.
using TProfileHandle = std::unique_ptr<std::remove_pointer_t<cmsHPROFILE>, TProfileRelease>;
using TTransformHandle = std::unique_ptr<std::remove_pointer_t<cmsHTRANSFORM>, TTransformRelease>;
