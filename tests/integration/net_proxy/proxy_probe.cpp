// Runs the launcher's request logic once for each address on the command line and prints
// one line per request: the result code. The proxy test starts it with the desktop set-up
// of each case in its environment, which the resolver reads once per process.
#include <cstdio>

#include "net/perform_request.h"
#include "settings/helpers.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        DownloadTask task;
        ToWide(argv[i], task.url);
        CStopFlag stop;
        std::printf("%d\n", static_cast<int>(PerformRequest(task, stop)));
    }
    return 0;
}
