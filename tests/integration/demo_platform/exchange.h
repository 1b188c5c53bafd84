// Raw HTTP exchanges with the demo platform, byte for byte as a client sends them.
#pragma once

#include <string>

// Sends raw bytes and reads the answer until the server closes (or ten seconds pass).
std::string Exchange(int port, const std::string& request);
