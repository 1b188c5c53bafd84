// libcurl, loaded the first time a request needs it rather than with the program: the first
// window and page need none of it, and with its TLS tree it is a dozen shared objects and
// some megabytes that would otherwise load before the first window.
#pragma once

#include <curl/curl.h>

// The functions of libcurl the transport calls.
struct CCurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_pause) easy_pause;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
};

// The library, loaded and globally initialised once (any thread may ask first); nullptr when
// it cannot be loaded or lacks a function, and then every request fails as one without a
// network does.
const CCurlLibrary* ZemCurlLibrary();
