/*
 * Runs one compression over a folder tree. Run resets the totals, records and failure count,
 * refuses an extra folder inside the source, puts the source's device and inode on the folder
 * stack, creates the extra folder when it is used, and then hands the walk to CompressFolder. The
 * helpers split paths, build the extension list from the filter, decide which files count as
 * read-only and record failures, and CountText, PercentText and Percentage turn the results into
 * text.
 */
#include "engine/CompressionJob.h"

#include "platform/DiskInterface.h"

#include <cstdio>
#include <filesystem>

namespace {

// Size of each of the two buffers both constructors allocate, so every file is streamed in 64 KiB
// blocks whatever its size.
constexpr std::size_t kBlockSize = 64 * 1024;

// Only the bytes a to z change, so the folder text test ignores ASCII case and nothing else.
std::string UpperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

/// The canonical form of a folder that may not exist yet: its longest
/// existing ancestor resolved, the rest appended as written.
bool ResolveAsFarAsExists(DiskInterface& disk, const std::string& folder, std::string* result)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(folder), ec);
    if (ec)
        return false;
    // The trailing components that do not exist yet: for "/srv/site/new/out" where only
    // "/srv/site" exists, rest becomes "new/out" and is appended to the canonical "/srv/site".
    fs::path rest;
    for (;;) {
        std::string canonical;
        if (disk.CanonicalPath(path.string(), &canonical)) {
            fs::path joined = rest.empty() ? fs::path(canonical) : (fs::path(canonical) / rest).lexically_normal();
            *result = joined.string();
            // Trailing slashes go, but a lone "/" stays, so the caller's prefix test can append
            // its own "/".
            while (result->size() > 1 && result->back() == '/')
                result->pop_back();
            return true;
        }
        // The root itself could not be resolved, so there is no answer.
        if (!path.has_relative_path())
            return false;
        const fs::path name = path.filename();
        // A path ending in "/" has an empty filename; that step only drops the separator.
        if (!name.empty())
            rest = rest.empty() ? name : name / rest;
        path = path.parent_path();
    }
}

} // namespace

CompressionJob::CompressionJob()
    : m_pOwnDisk(std::make_unique<DiskInterface>())
    , m_pDisk(m_pOwnDisk.get())
    , m_readBuffer(kBlockSize)
    , m_writeBuffer(kBlockSize)
{
}

CompressionJob::CompressionJob(DiskInterface& disk)
    : m_pDisk(&disk)
    , m_readBuffer(kBlockSize)
    , m_writeBuffer(kBlockSize)
{
}

CompressionJob::~CompressionJob() = default;

bool CompressionJob::IsExtraFolderInsideSource(const std::string& sourceFolder, const std::string& extraFolder)
{
    // A substring test anywhere in the text, not only at the start: "/Site" against "/site/out"
    // gives true.
    if (UpperAscii(extraFolder).find(UpperAscii(sourceFolder)) != std::string::npos)
        return true;
    if (extraFolder.empty())
        return false;
    // The text test misses other spellings of the same place ("./site/out",
    // a link to the source); compare where both really are.
    DiskInterface disk;
    std::string source, extra;
    // If either path cannot be resolved, the result is "not inside" unless the text test already
    // said otherwise.
    if (!disk.CanonicalPath(sourceFolder, &source) || !ResolveAsFarAsExists(disk, extraFolder, &extra))
        return false;
    // Every resolved path lies below "/", and source + "/" would be "//", which no path starts
    // with.
    if (source == "/")
        return true;
    // The added "/" keeps "/srv/site2" from counting as inside "/srv/site".
    return extra == source || extra.starts_with(source + "/");
}

int CompressionJob::Run(const CompressionOptions& options, CompressionProgress* progress)
{
    // The reset comes before the refusal, so a refused run leaves no records from the last run and
    // a zero failure count.
    m_options = options;
    BuildExtensionList(m_options.m_strExtensionFilter);
    m_statistics.clear();
    m_dTotalAfter = 0.0;
    m_dTotalBefore = 0.0;
    m_nFailedFiles = 0;
    // Writing results into the tree being walked would walk them again.
    if (UsesExtraFolder() && IsExtraFolderInsideSource(m_options.m_strSourceFolder, m_options.m_strExtraFolder))
        return 0;

    m_pProgress = progress;
    m_folderStack.clear();
    DiskInterface::Info root;
    std::string error;
    // If the source cannot be examined, the stack starts empty and only the walk's own directory
    // read decides what happens.
    if (m_pDisk->GetInfo(m_options.m_strSourceFolder, &root, &error))
        m_folderStack.emplace_back(root.nDevice, root.nInode);
    std::string destination = m_options.m_strSourceFolder;
    if (UsesExtraFolder()) {
        m_pDisk->MakeDirectory(m_options.m_strExtraFolder, &error);
        destination = m_options.m_strExtraFolder;
    }
    const int count = CompressFolder(m_options.m_strSourceFolder, destination);
    // Cleared so that no later call reaches a progress object the caller may already have
    // destroyed.
    m_pProgress = nullptr;
    return count;
}

double CompressionJob::Percentage(int fileCount) const
{
    // Zero or a negative count gives 0 without reading the totals.
    if (fileCount <= 0)
        return 0.0;
    // Every counted file was empty: nothing shrank or grew.
    if (m_dTotalBefore == 0.0)
        return 100.0;
    // 40000 bytes after and 100000 before give 40.0.
    return m_dTotalAfter / m_dTotalBefore * 100.0;
}

std::string CompressionJob::CountText(int fileCount)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Tersiva has compressed %d files", fileCount);
    return buffer;
}

std::string CompressionJob::PercentText(double percent)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", percent);
    return buffer;
}

void CompressionJob::BuildExtensionList(const std::string& filter)
{
    static constexpr const char* kWhiteSpace = " \t\n\v\f\r";
    m_extensions.RemoveAll();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = filter.find(';', start);
        // "*.htm; ;*.html" gives three pieces, the middle one trimmed to empty; a trailing ";"
        // also adds an empty piece, which Matches never accepts.
        std::string piece = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t first = piece.find_first_not_of(kWhiteSpace);
        if (first == std::string::npos)
            piece.clear();
        else
            piece = piece.substr(first, piece.find_last_not_of(kWhiteSpace) - first + 1);
        m_extensions.Add(ExtensionPattern(std::move(piece)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

std::pair<std::string, std::string> CompressionJob::SplitPath(const std::string& path)
{
    // "a/b/c.htm" gives {"a/b/", "c.htm"}; "c.htm" with no slash gives {"", "c.htm"}.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool CompressionJob::UsesExtraFolder() const
{
    // Only 1 means "use it": a stored 2 must not send results into the source tree.
    return m_options.m_bUseExtraFolder == 1;
}

bool CompressionJob::IsReadOnly(const std::string& path, std::uint32_t mode)
{
    // The owner's write bit counts even for root, who could write anyway.
    return (mode & 0200) == 0 || !m_pDisk->IsWritable(path);
}

void CompressionJob::RecordFailure(const std::string& path, const std::string& error)
{
    auto [folder, name] = SplitPath(path);
    m_statistics.emplace_back(name, folder, 0.0, 0.0, 0.0, error);
    // Failures are counted here, unlike the "Read-Only" records that CompressFolder adds directly.
    ++m_nFailedFiles;
}
