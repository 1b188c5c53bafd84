/*
 * Records the first line of each complete request and sends a fixed reply, serving one connection
 * at a time on a background thread. Start binds the listener before launching that thread, and the
 * destructor stops it. The mutex covers the recorded lines, which Lines copies while the thread
 * may still be adding to them.
 */
#include "logging_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

struct CLoggingProxy::Impl {
    int listener = -1;
    int port = -1;
    std::atomic<bool> stopping{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<std::string> lines;

    void Serve() {
        while (!stopping) {
            pollfd p{listener, POLLIN, 0};
            // The 100 ms limit lets an idle loop notice stopping, since nothing else wakes it.
            if (poll(&p, 1, 100) <= 0) continue;
            int client = accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            close(client);
        }
    }

    void Answer(int client) {
        std::string head;
        char buffer[4096];
        // The blank line may arrive split over two reads, so the search runs over everything
        // received. A client that closes or stays silent for 5 s before it is dropped unrecorded.
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return;
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<size_t>(n));
        }
        {
            // Recorded before the reply goes out, so a client holding its answer can count on its
            // line being in Lines.
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(head.substr(0, head.find("\r\n")));
        }
        static const char kAnswer[] =
            "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nproxy";
        (void)send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
    }
};

CLoggingProxy::CLoggingProxy() : impl_(std::make_unique<Impl>()) {}

CLoggingProxy::~CLoggingProxy() {
    impl_->stopping = true;
    // Joined before the listener is closed, because Serve still polls it.
    if (impl_->thread.joinable()) impl_->thread.join();
    if (impl_->listener >= 0) close(impl_->listener);
}

int CLoggingProxy::Start() {
    Impl& d = *impl_;
    d.listener = socket(AF_INET, SOCK_STREAM, 0);
    if (d.listener < 0) return -1;
    // The port stays zero, so the system picks a free one and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(d.listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(d.listener, 16) != 0 ||
        getsockname(d.listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return -1;
    d.port = ntohs(address.sin_port);
    d.thread = std::thread([&d] { d.Serve(); });
    return d.port;
}

int CLoggingProxy::Port() const { return impl_->port; }

std::vector<std::string> CLoggingProxy::Lines() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->lines;
}
