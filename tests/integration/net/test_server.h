// The network tests' view of the test HTTP server: held in process by the Linux tests,
// started around the test program by with-test-server for the Windows tests under Wine.
#pragma once

#include <string>
#include <vector>

#include "request_record.h"

// False (with the reason) when no server can be reached.
bool TestServerReady(std::string& why);
// http://127.0.0.1:<port> followed by the path (with its query).
std::wstring TestUrl(const std::string& path);
// An address on the port that resets every connection.
std::wstring TestResetUrl(const std::string& path);
// An address on the port that answers with exact bytes (raw_responder.h).
std::wstring TestRawUrl(const std::string& path);
// Every request the server saw so far whose target is exactly this one.
std::vector<RecordedRequest> TestRequestsTo(const std::string& target);
// True when the Windows build runs under Wine (whose WinINet differs in a few known ways).
bool RunningUnderWine();
