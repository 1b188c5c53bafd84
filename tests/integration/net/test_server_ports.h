// How the tests reach the server; one implementation per build.
#pragma once

#include <vector>

#include "request_record.h"

int TestServerPort();
int TestServerResetPort();
int TestServerRawPort();
std::vector<RecordedRequest> TestServerRequests();
