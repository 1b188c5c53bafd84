// Upper bounds on the network waits of every request, so that a server that accepts and
// never answers, or stops sending mid-body, cannot hold a worker forever.
#pragma once

// Time allowed to open the connection, and the longest pause while waiting for the response
// or for more of its body. Process-wide; tests shorten them.
void SetHttpTimeouts(unsigned connectMs, unsigned stallMs);
unsigned HttpConnectTimeoutMs();
unsigned HttpStallTimeoutMs();
// The slowest transfer kept: one that receives less than this many bytes a second over a
// whole stall time-out is ended, so a server that trickles its headers or body cannot hold
// a worker for good.
constexpr unsigned kHttpLowSpeedBytesPerSecond = 64;
