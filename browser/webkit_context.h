// The one WebKitGTK context every view shares, so that the game page sees the cookies the
// login page set. Its cookies, cache and storage live under the launcher's data directory.
#pragma once

#include <webkit2/webkit2.h>

// Made on the first call, kept for the life of the process. UI thread only.
WebKitWebContext* SharedWebKitContext();
