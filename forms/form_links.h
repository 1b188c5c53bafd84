// The platform pages the link buttons of the login and game windows open in the external
// browser.
#pragma once

#include <string>

std::wstring HomePageUrl();
std::wstring ForumUrl();
