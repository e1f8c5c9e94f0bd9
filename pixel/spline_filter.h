// The resampling filter of FilteredResize: the cubic B-spline.
#pragma once

// The cubic B-spline kernel at Value: 2/3 at 0, 1/6 at +-1, 0 from +-2 on,
// smooth, even and non-negative everywhere. Its support is 2.
float SplineFilter(float Value);
