#include "engine/CompressionJob.h"

#include "engine/CompressionProgress.h"
#include "platform/DiskInterface.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace {

/// "*" plus the part of the name from its last dot: the text a pattern must equal.
std::string MaskOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return "*" + (dot == std::string::npos ? std::string() : name.substr(dot));
}

void EndWithSlash(std::string* folder)
{
    if (!folder->empty() && folder->back() != '/')
        *folder += '/';
}

} // namespace

std::string CompressionJob::GetFolderName(const std::string& path)
{
    std::string name = SplitPath(path).second;
    EndWithSlash(&name);
    return name;
}

int CompressionJob::CompressFolder(const std::string& folder, const std::string& destination)
{
    std::vector<std::string> names;
    std::string error;
    if (!m_pDisk->ReadDirectory(folder, &names, &error))
        return 0;
    // Read first, then handle: files written below cannot show up in the list,
    // and the byte order is the same on every machine.
    std::sort(names.begin(), names.end());

    std::string prefix = folder;
    EndWithSlash(&prefix);
    const bool useExtra = UsesExtraFolder();
    std::unordered_set<std::string_view> compressed;
    compressed.reserve(names.size());
    int count = 0;
    for (const std::string& name : names) {
        std::string current = destination;
        const std::string path = prefix + name;
        const bool matches = m_extensions.Matches(MaskOf(name));
        DiskInterface::Info info;
        if (!m_pDisk->GetInfo(path, &info, &error)) {
            // Gone since the folder was read: only a file we were to compress is missed.
            if (matches)
                RecordFailure(path, error);
            continue;
        }
        if (info.kind == DiskInterface::Kind::Directory) {
            // A link to a folder could lead back up the tree or out of it.
            if (info.bIsLink)
                continue;
            const auto id = std::make_pair(info.nDevice, info.nInode);
            if (std::find(m_folderStack.begin(), m_folderStack.end(), id) != m_folderStack.end())
                continue;
            EndWithSlash(&current);
            if (useExtra && m_options.m_bCopyFolderStructure) {
                current += GetFolderName(path);
                m_pDisk->MakeDirectory(current, &error);
            } else if (!useExtra) {
                current += GetFolderName(path);
            }
            m_folderStack.push_back(id);
            count += CompressFolder(path, current);
            m_folderStack.pop_back();
            continue;
        }
        // Pipes, sockets, devices and broken links are left alone.
        if (info.kind != DiskInterface::Kind::File)
            continue;
        if (matches) {
            // Rewriting a link in place would replace the link by a file.
            if (info.bIsLink && !useExtra)
                continue;
            if (IsReadOnly(path, info.nMode)) {
                m_statistics.emplace_back(name, prefix, 0.0, 0.0, 0.0, "Read-Only");
                continue;
            }
            if (compressed.contains(name))
                continue;
            EndWithSlash(&current);
            if (m_pProgress)
                m_pProgress->OnAboutToCompress(path);
            if (CompressFile(path, current))
                ++count;
            compressed.insert(name);
        } else if (useExtra && m_options.m_bCopyAllFiles) {
            EndWithSlash(&current);
            CopyFile(path, current + name);
        }
    }
    return count;
}
