/*
 * Answers HTTP requests on a free loopback port from one background thread, one connection at a
 * time, and records what was asked. The socket listens before the thread starts, so a client can
 * connect as soon as the constructor returns. Serve accepts a connection and Answer reads, records
 * and replies. The test thread steers and inspects this through state guarded by mutex_, and
 * changed_ signals new requests, released replies and the stop. Socket waits are short polls, so
 * that the stop flag is noticed.
 */
#include "support/TinyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr int PollMs = 20;
// Checked before each receive of up to 1024 bytes, so a head can grow slightly past it. Once it is
// reached, ReadRequest succeeds even without the closing blank line.
constexpr std::size_t MaxHead = 16384;

sockaddr_in Loopback(u16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to 127.0.0.1 at a free port, and that port.
int BoundSocket(u16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool Readable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    // A closed or broken connection also counts as readable, and the following call reports it. A
    // timeout or a failed poll gives false, and the callers loop again.
    return ::poll(&entry, 1, PollMs) > 0;
}

std::string HeaderValue(const std::string& head, const std::string& name)
{
    std::istringstream lines(head);
    std::string line;
    while (std::getline(lines, line)) {
        // The name must match in case and start the line; the first match wins. Lines are split at
        // the newline, so the carriage return is still there and is cut off with the blanks: ":
        // abc" and a carriage return give "abc".
        if (line.rfind(name + ":", 0) == 0) {
            std::string value = line.substr(name.size() + 1);
            const auto first = value.find_first_not_of(' ');
            const auto last = value.find_last_not_of("\r ");
            return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        }
    }
    return {};
}

} // namespace

TinyHttpServer::TinyHttpServer()
{
    listener_ = BoundSocket(port_);
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (::listen(listener_, 8) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread(&TinyHttpServer::Serve, this);
}

TinyHttpServer::~TinyHttpServer()
{
    {
        // Setting the flag under the lock keeps Answer from missing the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // The thread uses listener_ until it ends, so the join comes before the close.
    thread_.join();
    ::close(listener_);
}

std::string TinyHttpServer::Address() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void TinyHttpServer::AnswerFrom(std::size_t n, int status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    failFrom_ = n;
    failStatus_ = status;
}

void TinyHttpServer::HoldReplies()
{
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = true;
}

void TinyHttpServer::ReleaseReplies()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = false;
    }
    changed_.notify_all();
}

std::vector<TinyHttpServer::Request> TinyHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool TinyHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once when enough requests are already recorded; false means that the timeout
    // passed with too few.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void TinyHttpServer::Serve()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return;
        }
        if (!Readable(listener_))
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Answer(connection);
        ::close(connection);
    }
}

bool TinyHttpServer::ReadRequest(int connection, std::string& head)
{
    char chunk[1024];
    // Reads up to the blank line that ends the head and does not wait for a body. Gives false when
    // the server stops, the client closes or receiving fails.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < MaxHead) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return false;
        }
        if (!Readable(connection))
            continue;
        const ssize_t got = ::recv(connection, chunk, sizeof(chunk), 0);
        if (got <= 0)
            return false;
        head.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

void TinyHttpServer::Answer(int connection)
{
    std::string head;
    if (!ReadRequest(connection, head))
        return;
    Request request;
    std::istringstream first(head.substr(0, head.find("\r\n")));
    first >> request.method >> request.target;
    request.agent = HeaderValue(head, "User-Agent");

    std::unique_lock<std::mutex> lock(mutex_);
    // Compared before this request is added, so counting starts at 0: with failFrom_ at 2, the
    // first two requests get 200 and the third gets failStatus_.
    const int status = requests_.size() >= failFrom_ ? failStatus_ : 200;
    requests_.push_back(request);
    // Signalled before the hold, so WaitForRequests sees a request whose reply is still held back.
    // The wait gives up the mutex meanwhile, but no other connection is served until it ends.
    changed_.notify_all();
    changed_.wait(lock, [this] { return !hold_ || stop_; });
    if (stop_)
        return;
    // Sending without the lock keeps a slow client from blocking the test thread.
    lock.unlock();
    // The length matches the two bytes of "OK". MSG_NOSIGNAL keeps a client that has already gone
    // from ending the process with a signal.
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\nOK";
    ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
}

u16 RefusedPort()
{
    // The port was free a moment ago and nothing listens on it after the close, so connecting is
    // refused unless another program takes it meanwhile.
    u16 port = 0;
    ::close(BoundSocket(port));
    return port;
}

} // namespace testsupport
