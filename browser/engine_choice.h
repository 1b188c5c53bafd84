// Which engine a browser view gets: the build's own (CreateBrowserEngine), unless a test asked
// for the scripted one.
#pragma once

#include <memory>

#include "browser/browser_engine.h"

std::unique_ptr<IBrowserEngine> MakeViewEngine(IBrowserEngineEvents* events);

// Tests and headless runs: every view created from now on gets the scripted engine (true) or
// the build's own again (false).
void UseScriptedBrowserEngineForTesting(bool scripted);
