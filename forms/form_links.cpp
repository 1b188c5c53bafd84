#include "forms/form_links.h"

#include "forms/launcher_host.h"
#include "settings/endpoints.h"
#include "settings/helpers.h"

std::wstring HomePageUrl() {
    return std::wstring(L"http://") + kPlatformWebHost +
           L"/zem/?frm=db-rido-yxxz-zem&referer=db-rido";
}

std::wstring ForumUrl() {
    return std::wstring(L"http://") + kPlatformWebHost + L"/action/redirect_bbs.php?gid=1076";
}

bool OpenLinkButtonPage(const CVelBaseControl* hit, const CLinkButtons& links,
                        const ILauncherHost& host) {
    if (hit == links.service) {
        OpenUrl(host.BuildServiceUrl());
    } else if (hit == links.pay) {
        OpenUrl(host.BuildPayUrl());
    } else if (hit == links.home) {
        OpenUrl(HomePageUrl());
    } else if (hit == links.forum) {
        OpenUrl(ForumUrl());
    } else {
        return false;
    }
    return true;
}
