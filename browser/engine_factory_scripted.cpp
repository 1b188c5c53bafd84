// A build without a rendering engine of its own: every view gets the scripted engine.
#include "browser/engine_scripted.h"

std::unique_ptr<IBrowserEngine> CreateBrowserEngine(IBrowserEngineEvents* events) {
    return std::make_unique<CScriptedEngine>(events);
}
