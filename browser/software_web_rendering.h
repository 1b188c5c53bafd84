// How the launcher's pages are drawn on Linux: by the page's own process, without the GPU,
// into shared memory that this process shows as a picture.
#pragma once

// Makes that choice for this process: WebKit's GPU buffer-sharing renderer off (a value the
// player set stays) and, while it is off and the windows are shown through X, no GL driver in
// this process, which then has no use for one (a software GL driver is some 50 MiB of it). The page's process and the programs the
// launcher starts still see the player's environment and drivers. Call first thing in main,
// before any thread or toolkit exists.
void ZemChooseSoftwareWebRendering();
