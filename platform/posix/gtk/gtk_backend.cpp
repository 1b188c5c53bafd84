#include <memory>

#include "platform/posix/backend.h"

std::unique_ptr<CDisplayBackend> ZemMakeGtkBackend() { return nullptr; }
