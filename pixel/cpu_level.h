// The instruction-set level of the engine's fast paths. Every fast path gives
// the same bytes as its plain twin; the level only picks which of them runs.
#pragma once

#include <iosfwd>

// Ordered: a processor that runs a level runs the ones below it too.
enum class TCpuLevel { Plain, Avx2, Avx512 };

// The name of a level in KELVANE_CPU: "plain", "avx2" or "avx512".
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
// one line on Warnings.
TCpuLevel LimitedCpuLevel(TCpuLevel Processor, const char* Request, std::ostream& Warnings);

// The level the engine uses: the processor's, limited by KELVANE_CPU, which
// is read on the first call only.
TCpuLevel EngineCpuLevel();
