#include "engine/CompressionJob.h"

#include "engine/BufferedFileSink.h"
#include "engine/HtmlMinifier.h"
#include "platform/DiskInterface.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr const char* kTempPrefix = "Temp2301-";
constexpr const char* kTempSuffix = ".tmp";

/// Whether the file's first line break is CR LF, looked for from `offset` on;
/// `previous` is the byte before `offset`. No line break at all counts as LF.
bool FirstLineBreakIsCrLf(DiskInterface& disk, int fd, std::uint64_t offset, char previous)
{
    std::vector<char> block(64 * 1024);
    for (;;) {
        const long long got = disk.ReadAt(fd, block.data(), block.size(), offset, nullptr);
        if (got <= 0)
            return false;
        const std::size_t size = static_cast<std::size_t>(got);
        if (const void* found = std::memchr(block.data(), '\n', size)) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
            return (at == 0 ? previous : block[at - 1]) == '\r';
        }
        previous = block[size - 1];
        offset += size;
    }
}

} // namespace

bool CompressionJob::CompressFile(const std::string& path, const std::string& destination)
{
    auto [folder, name] = SplitPath(path);
    const bool useExtra = UsesExtraFolder();
    const std::string target = useExtra ? destination + name : path;
    std::string error;
    DiskInterface::Info info;
    // In place the path must be the file itself; into the extra folder a link
    // is read as the file it points to.
    const int in = m_pDisk->OpenForRead(path, useExtra, &info, &error);
    if (in < 0) {
        RecordFailure(path, error);
        return false;
    }
    std::uint64_t before = 0, after = 0;
    switch (ReplaceTarget(in, info.nMode, info.nOwner, info.nGroup, target, true, &before, &after, &error)) {
    case Outcome::NotText:
        m_statistics.emplace_back(name, folder, 0.0, 0.0, 0.0, "Not a text file");
        return false;
    case Outcome::Failed:
        RecordFailure(path, error);
        return false;
    case Outcome::Done:
        break;
    }
    const double sizeBefore = static_cast<double>(before);
    const double sizeAfter = static_cast<double>(after);
    m_dTotalBefore += sizeBefore;
    m_dTotalAfter += sizeAfter;
    // An empty file neither shrank nor grew.
    const double ratio = before == 0 ? 100.0 : 100.0 / sizeBefore * sizeAfter;
    m_statistics.emplace_back(name, folder, sizeBefore, sizeAfter, ratio, std::string());
    return true;
}

void CompressionJob::CopyFile(const std::string& path, const std::string& target)
{
    std::string error;
    DiskInterface::Info info;
    const int in = m_pDisk->OpenForRead(path, true, &info, &error);
    std::uint64_t before = 0, after = 0;
    if (in < 0
        || ReplaceTarget(in, info.nMode, info.nOwner, info.nGroup, target, false, &before, &after, &error)
               != Outcome::Done)
        RecordFailure(path, error);
}

CompressionJob::Outcome CompressionJob::ReplaceTarget(int in, std::uint32_t mode, std::uint32_t owner,
                                                      std::uint32_t group, const std::string& target, bool minify,
                                                      std::uint64_t* sizeBefore, std::uint64_t* sizeAfter,
                                                      std::string* error)
{
    std::string tempPath;
    const int out = m_pDisk->CreateUniqueFile(SplitPath(target).first, kTempPrefix, kTempSuffix, &tempPath, error);
    if (out < 0) {
        m_pDisk->Close(in, nullptr);
        return Outcome::Failed;
    }

    BufferedFileSink sink(*m_pDisk, out, m_writeBuffer);
    std::optional<HtmlMinifier> minifier;
    if (minify)
        minifier.emplace(static_cast<std::uint32_t>(m_options.m_nSkipLines), sink);
    Outcome outcome = Outcome::Done;
    *sizeBefore = 0;
    for (;;) {
        const long long got = m_pDisk->Read(in, m_readBuffer.data(), m_readBuffer.size(), error);
        if (got < 0) {
            outcome = Outcome::Failed;
            break;
        }
        if (got == 0)
            break;
        const std::size_t size = static_cast<std::size_t>(got);
        *sizeBefore += size;
        if (!minify) {
            if (!sink.Write(m_readBuffer.data(), size))
                break;
            continue;
        }
        // A zero byte means UTF-16 or binary data: line rules would only damage it.
        if (std::memchr(m_readBuffer.data(), '\0', size)) {
            outcome = Outcome::NotText;
            break;
        }
        // The minifier learns the line-break style from the first line break;
        // when the first block holds none, it would have to keep its output
        // until then, so look ahead for it instead and keep memory bounded.
        if (*sizeBefore == size && size == m_readBuffer.size() && !std::memchr(m_readBuffer.data(), '\n', size))
            minifier->SetFirstLineBreakCrLf(FirstLineBreakIsCrLf(*m_pDisk, in, size, m_readBuffer[size - 1]));
        minifier->Feed(m_readBuffer.data(), size);
        if (minifier->Failed())
            break;
    }
    m_pDisk->Close(in, nullptr);
    if (outcome == Outcome::Done && minifier)
        minifier->Finish();
    if (outcome == Outcome::Done && !sink.Flush()) {
        outcome = Outcome::Failed;
        *error = sink.GetError();
    }
    if (outcome == Outcome::Done) {
        m_pDisk->CopyOwner(out, owner, group);
        if (!m_pDisk->SetMode(out, mode, error))
            outcome = Outcome::Failed;
    }
    // Close even after a failure; a delayed write error only counts when all went well so far.
    std::string closeError;
    if (!m_pDisk->Close(out, &closeError) && outcome == Outcome::Done) {
        outcome = Outcome::Failed;
        *error = closeError;
    }
    if (outcome == Outcome::Done && !m_pDisk->Rename(tempPath, target, error))
        outcome = Outcome::Failed;
    if (outcome != Outcome::Done) {
        m_pDisk->Remove(tempPath, nullptr);
        return outcome;
    }
    *sizeAfter = sink.GetSize();
    return outcome;
}
