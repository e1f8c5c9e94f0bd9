// The window's controls as holders of the scaling options, each found by the
// name the option table gives it (see app/options.h).
#pragma once

#include <QWidget>

#include "app/options.h"

// Gives the control that holds Option the value Value, which the control
// brings into its range; its handler runs, as at a change by the user, when
// the value differs from the control's state.
void SetControl(const QWidget& Form, const TScaleOption& Option, int Value);

// Every option the controls of Form hold, as they hold it now; the options
// no control holds keep their defaults.
TScaleOptions ControlOptions(const QWidget& Form);
