// WebKitGTK renders every page in its one current mode, plays no sound of its own for a
// navigation and chooses its hardware acceleration itself; the web context holds what the
// views share (browser/webkit_context.cpp). Nothing is set per process.
#include "browser/browser_features.h"

void ApplyBrowserFeatures() {}
