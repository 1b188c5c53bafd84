// The QQ window's strip: its title and its close button.
#include "forms/control_table.h"
#include "forms/form_qqlogin.h"

void DescribeQQLoginControls(CFormQQLogin& f) {
    DescribeControls(f, {
                            {&f.m_imgBack, ControlRole::Graphic, nullptr, false},
                            {&f.m_imgLeft, ControlRole::Graphic, nullptr, false},
                            {&f.m_imgRight, ControlRole::Graphic, nullptr, false},
                            {&f.m_imgBottom, ControlRole::Graphic, nullptr, false},
                            {&f.m_lblTitle, ControlRole::Label, nullptr, false},
                            {&f.m_btnClose, ControlRole::PushButton, L"关闭", true},
                        });
}
