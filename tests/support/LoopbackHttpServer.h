// A small HTTP/1.1 server on 127.0.0.1 for tests: started by the test on a free port, answering
// each request through a handler (status, body, a stall before the answer), on its own thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hk::test {

struct HttpExchange {
    std::string method;
    std::string path;
    std::vector<std::string> headers; // "Name: value" as received
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string body;
    double stallSeconds = 0.0; // wait this long before answering (cut short when the server stops)
    std::vector<std::string> headers; // extra "Name: value" lines ("Location: ...")
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();

    int Port() const { return port; }
    std::string Url(const std::string& path = "/") const;
    std::vector<HttpExchange> Received() const;

private:
    void Serve();
    void Answer(int client);

    Handler handler;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<HttpExchange> received;
    std::vector<std::thread> clients;
    std::thread thread;
};

// A port on the loopback address where nothing listens (a refused connection).
int ClosedLoopbackPort();

} // namespace hk::test
