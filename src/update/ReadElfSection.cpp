/*
 * Reads the bytes of one named section from an ELF file and checks each offset and size against
 * the file size before reading. ReadElfSection checks the magic and byte order, then picks the 32-
 * or 64-bit header types for ReadSection. ReadSection resolves the section count and the name
 * table, including the extended numbering, and then scans the headers for the name. FileReader
 * owns the descriptor and reads at absolute offsets with pread, so no file position is shared.
 * Each failure returns false with a reason and leaves the output empty.
 */
#include "update/ReadElfSection.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kMaxSectionSize = 1024 * 1024;
/// Section headers and their name table are read whole; real programs have
/// a few dozen sections and a name table of a few hundred bytes.
constexpr std::uint64_t kMaxHeaderBytes = 4 * 1024 * 1024;

class FileReader {
public:
    // A failed open leaves -1 and errno set; ReadElfSection reports that errno.
    explicit FileReader(const std::string& path) : m_nFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileReader()
    {
        if (m_nFd >= 0)
            close(m_nFd);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool IsOpen() const { return m_nFd >= 0; }
    bool Size(std::uint64_t* size) const
    {
        struct stat info {};
        // Only regular files are accepted, because a pipe or device has no meaningful size to
        // check offsets against.
        if (fstat(m_nFd, &info) != 0 || !S_ISREG(info.st_mode))
            return false;
        *size = static_cast<std::uint64_t>(info.st_size);
        return true;
    }
    /// Reads exactly `count` bytes at `offset`; false on a short read.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const
    {
        auto* out = static_cast<unsigned char*>(buffer);
        while (count > 0) {
            // pread may return fewer bytes than asked, so the loop reads again. An interrupted
            // call is retried, and end of file (0) fails.
            const ssize_t got = pread(m_nFd, out, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            out += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int m_nFd;
};

/// The fields of one section header that the search needs, whatever the class.
struct SectionInfo {
    // The fields of 32-bit headers are widened to these types, so one search serves both classes.
    std::uint32_t nName = 0;
    std::uint32_t nType = 0;
    std::uint64_t nOffset = 0;
    std::uint64_t nSize = 0;
    std::uint32_t nLink = 0;
};

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool InFile(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    // The size is compared with the room left, not with offset plus size, which could wrap. For
    // example, offset 100, size 50 and file size 120 fail because 50 > 20.
    return offset <= fileSize && size <= fileSize - offset;
}

template <class Ehdr, class Shdr>
bool ReadSection(const FileReader& file, std::uint64_t fileSize, const char* name, std::vector<unsigned char>* data,
                 std::string* error)
{
    Ehdr header;
    if (!file.ReadAt(0, &header, sizeof header))
        return Fail(error, "truncated ELF header");
    if (header.e_shoff == 0)
        return Fail(error, "no section headers");
    // Headers are located by index times sizeof(Shdr), so any other entry size would read
    // misplaced headers.
    if (header.e_shentsize != sizeof(Shdr))
        return Fail(error, "unexpected section header size");

    auto readHeader = [&](std::uint64_t index, SectionInfo* info) {
        Shdr raw;
        const std::uint64_t offset = header.e_shoff + index * sizeof(Shdr);
        // An offset below e_shoff means the addition wrapped.
        if (offset < header.e_shoff || !InFile(offset, sizeof raw, fileSize) || !file.ReadAt(offset, &raw, sizeof raw))
            return false;
        info->nName = raw.sh_name;
        info->nType = raw.sh_type;
        info->nOffset = raw.sh_offset;
        info->nSize = raw.sh_size;
        info->nLink = raw.sh_link;
        return true;
    };

    // Files with very many sections keep the real count and name-table
    // index in the first section header.
    std::uint64_t count = header.e_shnum;
    std::uint64_t namesIndex = header.e_shstrndx;
    // Under extended numbering, e_shnum 0 means the count is in header 0's sh_size, and SHN_XINDEX
    // means the name-table index is in its sh_link.
    if (count == 0 || namesIndex == SHN_XINDEX) {
        SectionInfo first;
        if (!readHeader(0, &first))
            return Fail(error, "damaged section headers");
        if (count == 0)
            count = first.nSize;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first.nLink;
    }
    // This caps the count at 4 MiB of headers, 65536 for 64-byte headers, which also keeps count *
    // sizeof(Shdr) from overflowing.
    if (count == 0 || count > kMaxHeaderBytes / sizeof(Shdr) || !InFile(header.e_shoff, count * sizeof(Shdr), fileSize))
        return Fail(error, "damaged section headers");
    if (namesIndex >= count)
        return Fail(error, "no section name table");

    SectionInfo namesSection;
    if (!readHeader(namesIndex, &namesSection) || namesSection.nSize > kMaxHeaderBytes
        || !InFile(namesSection.nOffset, namesSection.nSize, fileSize))
        return Fail(error, "damaged section name table");
    // One extra zero byte ends the last name even when the table itself lacks a terminator, so
    // strcmp stays inside the buffer.
    std::vector<char> names(static_cast<std::size_t>(namesSection.nSize) + 1, '\0');
    if (!file.ReadAt(namesSection.nOffset, names.data(), names.size() - 1))
        return Fail(error, "damaged section name table");

    // Index 0 is skipped because ELF reserves header 0 as the null section.
    for (std::uint64_t index = 1; index < count; ++index) {
        SectionInfo section;
        if (!readHeader(index, &section))
            return Fail(error, "damaged section headers");
        // A name offset past the table cannot name this section, so the header is skipped.
        if (section.nName >= names.size() - 1 || std::strcmp(&names[section.nName], name) != 0)
            continue;
        // A SHT_NOBITS section occupies no bytes in the file.
        if (section.nType == SHT_NOBITS)
            return Fail(error, "section holds no data");
        if (section.nSize > kMaxSectionSize || !InFile(section.nOffset, section.nSize, fileSize))
            return Fail(error, "damaged section");
        data->assign(static_cast<std::size_t>(section.nSize), 0);
        if (!file.ReadAt(section.nOffset, data->data(), data->size()))
            return Fail(error, "damaged section");
        // The first section with the name wins.
        return true;
    }
    return Fail(error, std::string("no section ") + name);
}

} // namespace

bool ReadElfSection(const std::string& strPath, const char* pszSection, std::vector<unsigned char>* pData,
                    std::string* pstrError)
{
    if (!pData || !pszSection)
        return Fail(pstrError, "no section or buffer given");
    // The output is emptied before any check that can fail, so no failure path below leaves old
    // data in it.
    pData->clear();
    FileReader file(strPath);
    if (!file.IsOpen())
        return Fail(pstrError, strPath + ": " + std::strerror(errno));
    std::uint64_t fileSize = 0;
    if (!file.Size(&fileSize))
        return Fail(pstrError, strPath + ": not a regular file");

    unsigned char ident[EI_NIDENT];
    if (!file.ReadAt(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return Fail(pstrError, strPath + ": not an ELF file");
    const unsigned char ownOrder = (std::endian::native == std::endian::little) ? ELFDATA2LSB : ELFDATA2MSB;
    // Headers are read raw into host structs without byte swapping, so only the host's byte order
    // can be parsed.
    if (ident[EI_DATA] != ownOrder)
        return Fail(pstrError, strPath + ": ELF file of another byte order");

    std::string reason;
    bool ok = false;
    if (ident[EI_CLASS] == ELFCLASS64)
        ok = ReadSection<Elf64_Ehdr, Elf64_Shdr>(file, fileSize, pszSection, pData, &reason);
    else if (ident[EI_CLASS] == ELFCLASS32)
        ok = ReadSection<Elf32_Ehdr, Elf32_Shdr>(file, fileSize, pszSection, pData, &reason);
    else
        reason = "unknown ELF class";
    if (!ok) {
        // A partial read can leave bytes in the buffer, so they are discarded.
        pData->clear();
        return Fail(pstrError, strPath + ": " + reason);
    }
    return true;
}
