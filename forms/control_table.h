// How a form describes its controls to the keyboard and to assistive technology: one table
// per form, a row per control with its role, its name (for picture buttons; text controls
// read their text) and whether Tab stops there. The rows are in visual order, which is the
// Tab order.
#pragma once

#include <initializer_list>

#include "ui/vel_form.h"

struct ControlDescription {
    CVelBaseControl* control;
    ControlRole role;
    const wchar_t* name;  // null: the control's visible text
    bool focusable;
};

// Gives each control its row and makes the focusable rows, in order, the form's Tab order.
void DescribeControls(CVelForm& form, std::initializer_list<ControlDescription> table);

class CFormLogin;
class CFormGame;
class CFormQQLogin;

// Each form's table (form_*_controls.cpp); the forms call them once their controls exist.
void DescribeLoginControls(CFormLogin& form);
void DescribeGameControls(CFormGame& form);
void DescribeQQLoginControls(CFormQQLogin& form);
