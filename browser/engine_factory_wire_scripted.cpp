// The test build of the Windows launcher: every view fetches its pages over the wire through
// the scripted engine instead of showing them in the system control. Linked in place of the
// system control's factory, so that the rest of the executable is the shipped code.
#include "browser/engine_wire_scripted_win32.h"

std::unique_ptr<IBrowserEngine> CreateBrowserEngine(IBrowserEngineEvents* events) {
    return std::make_unique<CWireScriptedEngine>(events);
}
