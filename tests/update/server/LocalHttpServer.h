#ifndef TERSIVA_TESTS_UPDATE_SERVER_LOCALHTTPSERVER_H
#define TERSIVA_TESTS_UPDATE_SERVER_LOCALHTTPSERVER_H

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A tiny HTTP server on 127.0.0.1 and an ephemeral port, serving one fixed
/// answer to every request from its own thread. It either sends the raw
/// answer and closes, or (silent) reads the request and never answers until
/// it is destroyed. The destructor stops the thread; nothing waits longer
/// than the client keeps its connection.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// The exact bytes sent for every later request.
    void SetResponse(const std::string& raw);
    void SetSilent();

    int Port() const { return m_nPort; }
    /// "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = "/versioninfo/tersivaversion.verinfo") const;
    /// Request heads received so far: the request line and headers, each
    /// ending in CR LF, without the closing blank line.
    std::vector<std::string> Requests() const;

    /// A complete answer with this status and body and a Content-Length.
    static std::string Answer(const std::string& body, int status = 200);
    /// A port on 127.0.0.1 that nothing listens on.
    static int ClosedPort();

private:
    void Run();
    void Serve(int connection);
    /// Waits until `fd` is readable or the server stops; false when stopping.
    bool WaitReadable(int fd) const;

    int m_nListenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    int m_nPort = 0;
    std::atomic<bool> m_bStopping{false};
    mutable std::mutex m_mutex;
    std::string m_strResponse;
    bool m_bSilent = false;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

#endif
