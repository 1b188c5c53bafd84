// The set-up every skinned launcher form repeats: its window, made with the launcher's
// instance, class and title, and its picture buttons, loaded from a table.
#pragma once

#include <cstddef>

#include "forms/launcher_host.h"
#include "ui/vel_button.h"
#include "ui/vel_form.h"

// Creates form's window with the launcher's window class, title and instance.
bool CreateSkinnedWindow(CVelForm& form, const ILauncherHost& host);

// A picture button of a form: its normal bitmap, the one shown under the mouse and while
// pressed, and where it sits (an empty rectangle: the form lays it out later).
template <class Form>
struct SkinButton {
    CVelButton Form::*button;
    int normal, hover;
    RECT rect = {};
};

// Loads one button's pictures from instance, places it when rect is not empty, gives it the
// hand cursor and a transparent background and adds it to form.
void AddSkinButton(CVelForm& form, CVelButton& button, int normal, int hover, const RECT& rect,
                   HINSTANCE instance);

// Every button of the table, in its order, which is also their paint order.
template <class Form, std::size_t N>
void AddSkinButtons(Form& form, const ILauncherHost& host, const SkinButton<Form> (&table)[N]) {
    for (const SkinButton<Form>& b : table)
        AddSkinButton(form, form.*b.button, b.normal, b.hover, b.rect, host.Instance());
}

// Loads one button's pictures again at the form's scale and places it at its scaled rect
// (when not empty).
void ScaleSkinButton(CVelButton& button, int normal, int hover, const RECT& rect,
                     HINSTANCE instance, double scale);

// Every button of the table at scale.
template <class Form, std::size_t N>
void ScaleSkinButtons(Form& form, const ILauncherHost& host, const SkinButton<Form> (&table)[N],
                      double scale) {
    for (const SkinButton<Form>& b : table)
        ScaleSkinButton(form.*b.button, b.normal, b.hover, b.rect, host.Instance(), scale);
}

// Resizes the form's window to its logical size at scale, keeping its place (no change when
// it has that size already), and records the size as the form's rectangle.
void ResizeForScale(CVelForm& form, SIZE logical, double scale);
