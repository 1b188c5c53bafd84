// The test builds' deliberate fault: a write where no memory is, where the system lets it end
// the process (see each platform's file).
#pragma once

void FaultOnPurpose();
