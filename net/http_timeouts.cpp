#include "net/http_timeouts.h"

#include <atomic>

namespace {
std::atomic<unsigned> g_connectMs{10000};
std::atomic<unsigned> g_stallMs{30000};
}  // namespace

void SetHttpTimeouts(unsigned connectMs, unsigned stallMs) {
    g_connectMs = connectMs;
    g_stallMs = stallMs;
}

unsigned HttpConnectTimeoutMs() { return g_connectMs; }
unsigned HttpStallTimeoutMs() { return g_stallMs; }
