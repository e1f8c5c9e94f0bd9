/*
 * Carries scaling option values between the form's named controls and a TScaleOptions, in both
 * directions. SetControl looks up the one control an option names and writes a value into it
 * according to the control's type, while ControlOptions walks the whole option table and reads
 * every control back. The form and the option table must agree on the control names, since a name
 * that matches no control is simply passed over.
 */
#include "app/window/option_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "app/window/colour_button.h"
#include "app/window/radio_group.h"

void SetControl(const QWidget& Form, const TScaleOption& Option, int Value)
{
    auto* Control = Form.findChild<QWidget*>(Option.Control);
    // A name that matches no control gives a null pointer, which every cast rejects, so nothing is
    // set. Check boxes, spin boxes, sliders and radio groups take the raw value and bring it into
    // range themselves; combo boxes and colour buttons are given Option.Range.Nearest(Value)
    // instead.
    if (auto* Box = qobject_cast<QCheckBox*>(Control))
        Box->setChecked(Value != 0);
    else if (auto* Spin = qobject_cast<QSpinBox*>(Control))
        Spin->setValue(Value);
    else if (auto* Slider = qobject_cast<QSlider*>(Control))
        Slider->setValue(Value);
    else if (auto* Group = qobject_cast<TRadioGroup*>(Control))
        Group->SetItemIndex(Value);
    else if (auto* Combo = qobject_cast<QComboBox*>(Control))
        Combo->setCurrentIndex(Option.Range.Nearest(Value));
    else if (auto* Colour = qobject_cast<TColourButton*>(Control))
        Colour->SetValue(Option.Range.Nearest(Value));
}

TScaleOptions ControlOptions(const QWidget& Form)
{
    TScaleOptions Options;
    // Each option is set first from any checked choice button and then from its own control, so
    // when an option has both, the control's value is the one that stays.
    for (const TScaleOption& Option : ScaleOptionTable()) {
        // A choice whose values have radio buttons of their own: the checked one.
        for (const TOptionChoice& Choice : Option.Choices)
            if (auto* Button = Choice.Control ? Form.findChild<QRadioButton*>(Choice.Control) : nullptr;
                Button && Button->isChecked())
                Option.Set(Options, Choice.Value);
        auto* Control = Option.Control ? Form.findChild<QWidget*>(Option.Control) : nullptr;
        if (auto* Box = qobject_cast<QCheckBox*>(Control))
            Option.Set(Options, Box->isChecked());
        else if (auto* Spin = qobject_cast<QSpinBox*>(Control))
            Option.Set(Options, Spin->value());
        else if (auto* Slider = qobject_cast<QSlider*>(Control))
            Option.Set(Options, Slider->value());
        else if (auto* Group = qobject_cast<TRadioGroup*>(Control))
            Option.Set(Options, Group->ItemIndex());
        else if (auto* Combo = qobject_cast<QComboBox*>(Control))
            Option.Set(Options, Combo->currentIndex());
        else if (auto* Colour = qobject_cast<TColourButton*>(Control))
            Option.Set(Options, Colour->Value());
    }
    return Options;
}
