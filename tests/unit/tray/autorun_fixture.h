// What the autorun tests need from each platform: an isolated place for the entry, an example
// executable path, and the command the entry would run, read back the platform's own way.
#pragma once

#include <string>

// Linux: a temporary XDG_CONFIG_HOME for its lifetime. Windows: the value's earlier state is
// restored afterwards.
class CAutoRunIsolation {
public:
    CAutoRunIsolation();
    ~CAutoRunIsolation();
    CAutoRunIsolation(const CAutoRunIsolation&) = delete;
    CAutoRunIsolation& operator=(const CAutoRunIsolation&) = delete;

private:
    struct CState;
    CState* m_state;
};

// An absolute executable path with a blank in it, different for each name.
std::wstring AutoRunTestPath(const std::wstring& name);
// The stored command as the platform's reader sees it, with the executable quoted as
// "path" and the rest after a blank; empty when there is no entry.
std::wstring AutoRunStoredCommand();
