/*
 * Picks the engine by one process-wide flag, read at each creation, so a view that already exists
 * keeps its engine.
 */
#include "browser/engine_choice.h"

#include "browser/engine_scripted.h"

namespace {

bool g_forceScripted = false;

}  // namespace

std::unique_ptr<IBrowserEngine> MakeViewEngine(IBrowserEngineEvents* events) {
    if (g_forceScripted) return std::make_unique<CScriptedEngine>(events);
    return CreateBrowserEngine(events);
}

void UseScriptedBrowserEngineForTesting(bool scripted) { g_forceScripted = scripted; }
