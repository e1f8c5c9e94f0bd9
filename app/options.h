// The options of a scaling, each described once: its range, its name in the
// settings store, the window's control that holds it and kelvane-batch's
// option for it. The window's layout and settings, the settings store and
// kelvane-batch's command line all read this table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "app/geometry.h"

// The closed range of a numeric option; Nearest brings a value from elsewhere
// (typed text, a stored setting) to the nearest end of the range.
struct TOptionRange {
    int Min;
    int Max;
    constexpr int Nearest(int64_t Value) const
    {
        return Value < Min ? Min : Value > Max ? Max : int(Value);
    }
};

enum class TOptionKind {
    Number,  // a whole number in its range: a spin field or the slider
    Check,   // on or off: a check box
    Choice,  // one of named values: a radio group or radio buttons
};

// One value of a choice: its word on kelvane-batch's command line and the
// window's radio button that stands for it (none where the control is a radio
// group, whose items stand for the values from 0 on).
struct TOptionChoice {
    const char* Word;
    int Value;
    const char* Control = nullptr;
};

// An option made of several fields: its value as read from them, and the
// fields set to stand for a value.
struct TOptionFields {
    int (*Get)(const TScaleOptions&);
    void (*Set)(TScaleOptions&, int);
    friend constexpr bool operator==(const TOptionFields&, const TOptionFields&) = default;
};

using TOptionMember = std::variant<int TScaleOptions::*, bool TScaleOptions::*, TOptionFields>;

struct TScaleOption {
    const char* Name;                          // the field's name
    TOptionMember Member;                      // the field of TScaleOptions it sets (a check's is a Boolean), or fields
    TOptionRange Range{0, 1};                  // a check's is 0 to 1
    std::span<const TOptionChoice> Choices{};  // a choice's values, in kelvane-batch's order
    const char* StoredKey = nullptr;           // its name in the settings store; none when it is not kept
    const char* Control = nullptr;             // the window's control; none where the choices name theirs
    const char* Flag = nullptr;                // kelvane-batch's option; a check's sets the opposite of its default
    const char* Placeholder = nullptr;         // the value's placeholder in --help; none for a check
    // The description in --help, where {min} and {max} stand for the range's
    // ends, {default} for the default (a choice's word) and {choices} for the
    // choices' words.
    const char* Help = nullptr;
    // A number written as six hexadecimal digits, a colour's RRGGBB.
    bool Hex = false;

    // Check for a Boolean field, Choice where there are choices, else Number.
    TOptionKind Kind() const;
    // The value a first start takes: TScaleOptions' own.
    int Default() const;
    // A check's value is 1 when on, else 0.
    int Get(const TScaleOptions& Options) const;
    // A check takes any value but 0 as on.
    void Set(TScaleOptions& Options, int Value) const;
};

// Every option, in the order of TScaleOptions' fields.
std::span<const TScaleOption> ScaleOptionTable();

// The window's choice of what a result keeps of its source's metadata, made
// of KeepProfile, KeepMetadata and StripLocation.
enum TMetadataChoice { MetadataNone, MetadataProfile, MetadataAll, MetadataAllButLocation };
const TScaleOption& MetadataOption();

// The option that sets Member. Raises std::logic_error when there is none.
const TScaleOption& OptionOf(TOptionMember Member);
// The option held by the window's control named Control, or by one of its
// radio buttons. Raises std::logic_error when there is none.
const TScaleOption& OptionHeldBy(std::string_view Control);

// Every option of Options brought to the nearest end of its range.
TScaleOptions InRange(TScaleOptions Options);
