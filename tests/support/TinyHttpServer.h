#pragma once
// A tiny HTTP server on 127.0.0.1 for tests of network clients: it accepts one connection at a
// time on a port of its own, records each request's method, target and agent, and answers with
// a status the test chooses, "Connection: close" and a two-byte body. Replies can be held back
// (a stalled server) until the test releases them or the server is destroyed.
#include "core/Types.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class TinyHttpServer {
public:
    struct Request {
        std::string method;
        std::string target; // path and query as sent
        std::string agent;  // the User-Agent header
    };

    // Listens on 127.0.0.1 at a free port; every reply is 200 until told otherwise.
    TinyHttpServer();
    ~TinyHttpServer();
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    u16 Port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string Address() const;

    // Requests from the n-th on (counted from 0) are answered with status; earlier ones with 200.
    void AnswerFrom(std::size_t n, int status);
    // Replies wait (the connection stays open, the request unanswered) until ReleaseReplies.
    void HoldReplies();
    void ReleaseReplies();

    std::vector<Request> Requests() const;
    // Waits until at least count requests have arrived; false after timeout.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void Answer(int connection);
    bool ReadRequest(int connection, std::string& head);

    int listener_ = -1;
    u16 port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Request> requests_;
    std::size_t failFrom_ = static_cast<std::size_t>(-1);
    int failStatus_ = 200;
    bool hold_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// A port of 127.0.0.1 on which nothing listens, so that connecting to it is refused.
u16 RefusedPort();

// Polls condition every few milliseconds until it holds or timeout passes; its last answer.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testsupport
