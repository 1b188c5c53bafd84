// The test builds' deliberate fault: a write through a null pointer, where the system lets it
// end the process (see each platform's file).
#pragma once

void FaultOnPurpose();
