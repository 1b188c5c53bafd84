// Which of the document's commands the launcher's host refuses: every form of printing.
#pragma once

#include "platform/win32.h"

#include <docobj.h>

// The document host's command group (CGID_DocHostCommandHandler, which the import library
// of this tool chain does not define).
extern const GUID kDocHostCommandGroup;

// True for the print, print-preview and page-setup commands in the standard group (null)
// and in the document host's group.
bool IsRefusedHostCommand(const GUID* group, DWORD id);
