// How the Linux build shows its windows. Not part of the Win32 API: the launcher's entry point
// calls ZemSelectBackend once before creating any window; tests install the headless backend.
#pragma once

enum ZemBackendKind {
    ZEM_BACKEND_HEADLESS = 0,  // no display: windows live in memory, input comes from a driver
    ZEM_BACKEND_GTK = 1,       // one borderless GTK window per top-level window
};

// Installs a backend. ZEM_BACKEND_GTK falls back to headless (and returns false) when no
// display can be opened. The environment variable ZEM_BACKEND ("gtk" or "headless") overrides
// the kind asked for. Returns whether the asked (or overriding) kind was installed.
bool ZemSelectBackend(ZemBackendKind kind);
ZemBackendKind ZemCurrentBackend();
