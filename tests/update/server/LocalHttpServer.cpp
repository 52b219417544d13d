/*
 * Implements the loopback test server. The constructor binds and listens, then starts a thread
 * that accepts one connection at a time and reads the request head. It answers with the current
 * canned response, or, when silent, reads until the client leaves. A pipe wakes the thread's poll
 * when the destructor stops it, and the mutex guards the response, the silent flag and the
 * recorded request heads shared with the test thread.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int BindLoopback(int* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port; getsockname then reads which one it chose.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("bind failed");
    }
    *port = ntohs(address.sin_port);
    return fd;
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Any other status gets the generic phrase "Status".
    default: return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    m_nListenFd = BindLoopback(&m_nPort);
    if (listen(m_nListenFd, 8) != 0 || pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        close(m_nListenFd);
        throw std::runtime_error("listen failed");
    }
    // Until SetResponse is called, each request gets an empty 200 answer.
    m_strResponse = Answer("");
    // The thread starts last, after every member it uses is ready.
    m_thread = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    m_bStopping = true;
    const char wake = 'x';
    (void)!write(m_wakePipe[1], &wake, 1);
    m_thread.join();
    close(m_nListenFd);
    close(m_wakePipe[0]);
    close(m_wakePipe[1]);
}

void LocalHttpServer::SetResponse(const std::string& raw)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strResponse = raw;
    m_bSilent = false;
}

void LocalHttpServer::SetSilent()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSilent = true;
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_nPort) + path;
}

std::vector<std::string> LocalHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::string LocalHttpServer::Answer(const std::string& body, int status)
{
    // For example, Answer("abc") gives the status line HTTP/1.1 200 OK and Content-Length: 3 ahead
    // of the body.
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: text/plain\r\n"
        + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

int LocalHttpServer::ClosedPort()
{
    int port = 0;
    // The socket is bound and closed again, so the port was free a moment ago and nothing listens
    // on it.
    close(BindLoopback(&port));
    return port;
}

bool LocalHttpServer::WaitReadable(int fd) const
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    while (!m_bStopping) {
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The wake byte is never read, so once it is written every later poll returns false at
        // once.
        if (ready < 0 || (fds[1].revents & POLLIN))
            return false;
        if (fds[0].revents)
            return true;
    }
    return false;
}

void LocalHttpServer::Run()
{
    while (WaitReadable(m_nListenFd)) {
        const int connection = accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Serve(connection);
        close(connection);
    }
}

void LocalHttpServer::Serve(int connection)
{
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the head, or until 64 KiB; a request body is never
    // read.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!WaitReadable(connection))
            return;
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    std::string response;
    bool silent = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The stored head ends with the CR LF of the last header, leaving out the blank line.
        m_requests.push_back(request.substr(0, request.find("\r\n\r\n") + 2));
        response = m_strResponse;
        silent = m_bSilent;
    }
    if (silent) {
        // Hold the connection without a word until the client gives up.
        while (WaitReadable(connection) && recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
        return;
    }
    std::size_t sent = 0;
    while (sent < response.size()) {
        // The client may stop reading early (it wants only the start of a
        // long body); that must not end the test process with SIGPIPE.
        const ssize_t put = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        sent += static_cast<std::size_t>(put);
    }
    // Closing the write side lets the client see the end of the answer; Run then closes the
    // socket.
    shutdown(connection, SHUT_WR);
}
