// How the launcher's pages are drawn on Linux: by the page's own process, without the GPU,
// into shared memory that this process shows as a picture.
#pragma once

#include <string>
#include <vector>

// The choice is WebKit's GPU buffer-sharing renderer off (a value the player set stays) and,
// while it is off and the windows are shown through X, no GL driver in this process, which
// then has no use for one (a software GL driver is some 50 MiB of it). The page's process
// and the programs the launcher starts still see the player's environment and drivers.
//
// The variables must be in the environment before the toolkit and the engine read them, and
// the libraries the launcher links start threads as they load, before main (the engine's
// allocator does). So the process's first step (a constructor that runs before any static
// object of the program) completes its environment by publishing a new array in one store
// (ZemPublishEnvironment): nothing calls setenv while another thread may read the
// environment, and no library has read these variables yet (the GL dispatch library reads
// its driver list at its first call, not as it loads). Starting the program again instead
// would load every shared library twice, some 100 ms before the first window.
//
// Step one: the environment completed, unless it was complete already.
void ZemCompleteSoftwareWebRenderingEnvironment(char** envp);
// The environment step one gives, from the current one; empty when none is needed (it was
// completed already, or there is nothing to add).
std::vector<std::string> ZemSoftwareWebRenderingEnvironment(
    const std::vector<std::string>& environment);
// Step two, first thing in main: the GL dispatch library settles on no driver here, then the
// player's driver list is back in the environment for the page's process.
void ZemChooseSoftwareWebRendering();
