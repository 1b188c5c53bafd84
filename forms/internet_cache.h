// Clearing the browser's cache.
#pragma once

void ClearInternetCache();
