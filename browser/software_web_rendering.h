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
// The variables must be in the environment before any library's thread runs, and the
// libraries the launcher links start threads as they load, before main. So the process's
// first step (a constructor that runs before any static object of the program) starts the
// program again in place, once, with its environment completed: nothing calls setenv while
// another thread may read the environment.
//
// Step one: returns when the environment is complete already (or the restart failed);
// otherwise the program is replaced by itself with the completed environment.
void ZemRestartWithSoftwareWebRendering(char** argv, char** envp);
// The environment that restart gives, from the current one; empty when none is needed (the
// restart happened already, or there is nothing to add).
std::vector<std::string> ZemSoftwareWebRenderingEnvironment(
    const std::vector<std::string>& environment);
// Step two, first thing in main: the GL dispatch library settles on no driver here, then the
// player's driver list is back in the environment for the page's process.
void ZemChooseSoftwareWebRendering();
