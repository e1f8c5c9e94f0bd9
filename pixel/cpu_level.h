// The paths the engine's operations take, by level. Every level gives the
// same bytes; the level only picks which code computes them.
#pragma once

#include <iosfwd>

// Ordered: a processor that runs a level runs the ones below it too.
// Reference: the reference passes of every operation that has faster ones
// (the filtered resize in extended precision one pixel after the other,
// sharpening by the general convolution, spray one pixel after the other in
// the order of the draws). Portable: the fast passes without vector
// instructions (the filtered resize in double precision, spray in groups of
// columns). Avx2, Avx512: the fast passes with those instruction sets.
enum class TCpuLevel { Reference, Portable, Avx2, Avx512 };

// The name of a level in KELVANE_CPU: "reference", "portable", "avx2" or
// "avx512" ("plain" is read as "portable" too).
const char* CpuLevelName(TCpuLevel Level);
// The processor features a level needs, for messages: "x86-64", "AVX2 and
// FMA" or "AVX-512 F, BW and VL, and FMA".
const char* CpuLevelFeatures(TCpuLevel Level);

// The highest level this processor runs.
TCpuLevel ProcessorCpuLevel();

// The level a run uses on a processor of level Processor when KELVANE_CPU
// holds Request (null when unset): the lower of the two, so that asking for
// more than the processor has gives the processor's level. Letter case does
// not matter; an empty value counts as unset; an unknown one is ignored with
// one line on Warnings that names every accepted value.
TCpuLevel LimitedCpuLevel(TCpuLevel Processor, const char* Request, std::ostream& Warnings);

// The level the engine uses: the processor's, limited by KELVANE_CPU, which
// is read on the first call only.
TCpuLevel EngineCpuLevel();
