// The Linux engine: a WebKitGTK web view hosted in the view's child window of the GTK
// backend, reporting its loads, frames, errors and title as the system control does.
#pragma once

#include <memory>

#include "browser/browser_engine.h"

std::unique_ptr<IBrowserEngine> CreateWebKitGtkEngine(IBrowserEngineEvents* events);
