// The login window's controls: the link buttons left to right, then minimise and close, then
// the status text below them (a link only while it offers a retry or a cancel).
#include "forms/control_table.h"
#include "forms/form_login.h"

void DescribeLoginControls(CFormLogin& f) {
    DescribeControls(f, {
                            {&f.m_btnHome, ControlRole::Link, L"官网首页", true},
                            {&f.m_btnPay, ControlRole::Link, L"充值中心", true},
                            {&f.m_btnForum, ControlRole::Link, L"游戏论坛", true},
                            {&f.m_btnService, ControlRole::Link, L"客服中心", true},
                            {&f.m_btnMin, ControlRole::PushButton, L"最小化", true},
                            {&f.m_btnClose, ControlRole::PushButton, L"关闭", true},
                            {&f.m_lblStatus, ControlRole::Label, nullptr, true},
                            {&f.m_imgBack, ControlRole::Graphic, nullptr, false},
                        });
}
