// What the XMP fuzzer does with one input, and the metadata fuzzer with every
// input too: the bytes, taken as an XMP packet, have their extension's GUID
// read, are made true to a written picture and have their place removed; a
// packet made so stays as it is when made so again. Bad data raises nothing;
// nothing may crash, leak or hang.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "pictures/xmp/xmp_packet.h"

namespace KelvaneFuzz {

inline void ExerciseXmp(std::span<const uint8_t> Input)
{
    const std::string_view Text(reinterpret_cast<const char*>(Input.data()), Input.size());
    XmpExtensionGuid(Text);
    if (const std::optional<std::string> Written = XmpForOutput(Text, 3, 2, 6))
        Require(XmpForOutput(*Written, 3, 2, 6) == Written);
    if (const std::optional<std::string> Placeless = XmpWithoutLocation(Text))
        Require(XmpWithoutLocation(*Placeless) == Placeless);
}

}  // namespace KelvaneFuzz
