// The platform pages the link buttons of the login and game windows open in the external
// browser.
#pragma once

#include <string>

class CVelBaseControl;
class ILauncherHost;

std::wstring HomePageUrl();
std::wstring ForumUrl();

// The four link buttons of a window.
struct CLinkButtons {
    const CVelBaseControl* service;
    const CVelBaseControl* pay;
    const CVelBaseControl* home;
    const CVelBaseControl* forum;
};

// Opens the page of the link button that was clicked (the pay and service pages for the
// host's player); false when hit is none of them.
bool OpenLinkButtonPage(const CVelBaseControl* hit, const CLinkButtons& links,
                        const ILauncherHost& host);
