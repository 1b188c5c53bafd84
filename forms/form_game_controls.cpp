// The game window's strip, left to right: the title, the link buttons, settings, the tray,
// minimise, maximise or restore and close; the page's error text (a link) while it is shown.
#include "forms/control_table.h"
#include "forms/form_game.h"

void DescribeGameControls(CFormGame& f) {
    DescribeControls(f, {
                            {&f.m_imgBack, ControlRole::Graphic, nullptr, false},
                            {&f.m_imgLogo, ControlRole::Graphic, nullptr, false},
                            {&f.m_lblTitle, ControlRole::Label, nullptr, false},
                            {&f.m_btnPay, ControlRole::Link, L"充值中心", true},
                            {&f.m_btnHome, ControlRole::Link, L"官网首页", true},
                            {&f.m_btnForum, ControlRole::Link, L"游戏论坛", true},
                            {&f.m_btnService, ControlRole::Link, L"客服中心", true},
                            {&f.m_btnSettings, ControlRole::PushButton, L"设置", true},
                            {&f.m_btnTray, ControlRole::PushButton, L"最小化到托盘", true},
                            {&f.m_btnMin, ControlRole::PushButton, L"最小化", true},
                            {&f.m_btnMaxRestore, ControlRole::PushButton, L"最大化", true},
                            {&f.m_btnClose, ControlRole::PushButton, L"关闭", true},
                            {&f.m_lblPageError, ControlRole::Link, nullptr, true},
                        });
}
