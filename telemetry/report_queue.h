// Where the usage reports go: each is one GET whose response is saved in the temporary
// folder. The launcher queues them on its background tasks, whose completion handler knows
// the report by its kind.
#pragma once

#include <string>

enum class UsageReport { Install, Uninstall, Active };

class IReportQueue {
public:
    // Queues the GET of url, its response saved under fileName. True when it was queued.
    virtual bool QueueReport(UsageReport report, const std::wstring& url,
                             const std::wstring& fileName) = 0;

protected:
    ~IReportQueue() = default;
};
