#include "forms/form_links.h"

#include "settings/endpoints.h"

std::wstring HomePageUrl() {
    return std::wstring(L"http://") + kPlatformWebHost + L"/zem/?frm=db-rido-yxxz-zem&referer=db-rido";
}

std::wstring ForumUrl() { return std::wstring(L"http://") + kPlatformWebHost + L"/action/redirect_bbs.php?gid=1076"; }
