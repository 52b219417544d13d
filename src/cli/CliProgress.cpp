#include "cli/CliProgress.h"

#include <ostream>

namespace {

/// Wide enough for most terminals, narrow enough not to wrap on an 80-column one.
constexpr std::size_t kTerminalColumns = 79;

} // namespace

CliProgress::CliProgress(std::ostream& err, bool terminal)
    : m_err(err)
    , m_bTerminal(terminal)
{
}

void CliProgress::OnAboutToCompress(const std::string& path)
{
    std::string line = "[" + std::to_string(m_nStarted) + " done] ";
    ++m_nStarted;
    std::string shown = path;
    // A line feed in a file name must not break the one-line-per-file output.
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    if (!m_bTerminal) {
        m_err << line << shown << '\n';
        return;
    }
    // Keep the end of a long path, cut at a character boundary, so the line
    // never wraps and "\r" can overwrite it.
    const auto isContinuation = [&](std::size_t i) {
        return (static_cast<unsigned char>(shown[i]) & 0xC0) == 0x80;
    };
    const std::size_t room = kTerminalColumns - line.size();
    std::size_t width = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        width += isContinuation(i) ? 0 : 1;
    if (width > room) {
        std::size_t start = 0;
        for (; width > room - 3; --width) {
            ++start;
            while (start < shown.size() && isContinuation(start))
                ++start;
        }
        shown = "..." + shown.substr(start);
    }
    m_err << "\r\x1b[K" << line << shown << std::flush;
}

void CliProgress::Finish()
{
    if (m_bTerminal && m_nStarted > 0)
        m_err << "\r\x1b[K" << std::flush;
}
