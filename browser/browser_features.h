// What the program settles with its web engine once, at start, before its first browser view
// exists: settings that hold for the whole process (the engine reads some of them only when
// it first loads).
#pragma once

void ApplyBrowserFeatures();
