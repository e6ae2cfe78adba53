/*
 * Answers HTTP requests on the loopback address for tests, using plain POSIX sockets. One thread
 * accepts connections and hands each to a thread of its own, which reads the request, records it,
 * asks the handler for a reply, waits out the stall and sends the answer. The record is shared
 * under a mutex, and an atomic stop flag ends the waiting loops. Each connection carries one
 * request and is then closed.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace hk::test {

namespace {

// Binding to port 0 lets the system pick a free port, which getsockname then reads back into the
// caller's variable. The caller owns the returned descriptor.
int Listen(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has hung
// up into an error return instead of a SIGPIPE that would end the test process; the rest is then
// dropped.
void SendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

// Listen picks a free port, and closing it at once leaves the number with no listener, as long as
// nobody else takes it.
int ClosedLoopbackPort()
{
    int port = 0;
    int fd = Listen(port);
    ::close(fd);
    return port;
}

LoopbackHttpServer::LoopbackHttpServer(Handler h) : handler(std::move(h))
{
    // The port is known before the thread starts, so Url is usable as soon as the constructor
    // returns.
    listener = Listen(port);
    thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: the flag lets the loops end, the accepting thread is joined before its
    // clients vector is walked because it appends to it, and the listener is closed only when no
    // thread polls it.
    stopping = true;
    ::shutdown(listener, SHUT_RDWR);
    thread.join();
    for (auto& c : clients) c.join();
    ::close(listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<HttpExchange> LoopbackHttpServer::Received() const
{
    std::lock_guard lock(mutex);
    return received;
}

void LoopbackHttpServer::Serve()
{
    while (!stopping) {
        pollfd p{listener, POLLIN, 0};
        // The 20 ms limit makes the loop look at the stop flag even when nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        // A thread per connection keeps a stalled reply from holding up the others.
        clients.emplace_back([this, client] { Answer(client); });
    }
}

void LoopbackHttpServer::Answer(int client)
{
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stopping && std::chrono::steady_clock::now() < deadline) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
        // Headers are parsed once, when the blank line first shows up, even if it was split across
        // two reads.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::istringstream lines(data.substr(0, headerEnd));
            std::string line;
            std::getline(lines, line);
            while (std::getline(lines, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                std::string lower = line;
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // Header names ignore case, so the lowered copy is matched. 15 is the length of
                // "content-length:", and stoul skips the space after it.
                if (lower.rfind("content-length:", 0) == 0) contentLength = std::stoul(line.substr(15));
            }
        }
        // With the blank line at offset 50 and a length of 10, reading ends once 50 + 4 + 10 = 64
        // bytes are in. Without a length header the body counts as 0 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    }
    // If the headers did not arrive whole, the exchange stays empty but is still recorded and
    // passed to the handler.
    HttpExchange ex;
    if (headerEnd != std::string::npos) {
        std::istringstream lines(data.substr(0, headerEnd));
        std::string line;
        std::getline(lines, line);
        std::istringstream first(line);
        first >> ex.method >> ex.path;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ex.headers.push_back(line);
        }
        ex.body = data.substr(headerEnd + 4);
    }
    {
        std::lock_guard lock(mutex);
        // Recorded before the handler and the stall, so a test can see the request while its
        // answer is still held back.
        received.push_back(ex);
    }
    // Runs outside the lock, so a handler may call Received; handlers of simultaneous connections
    // can overlap.
    HttpReply reply = handler(ex);
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.stallSeconds);
    while (!stopping && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!stopping) {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: application/json\r\n"
                           "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
        for (const std::string& h : reply.headers) head += h + "\r\n";
        head += "\r\n";
        SendAll(client, head);
        SendAll(client, reply.body);
    }
    ::close(client);
}

} // namespace hk::test
