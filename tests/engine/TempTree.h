/*
 * Builds a throwaway folder tree for a test and removes it afterwards. The constructor makes a
 * unique folder under TMPDIR, or /tmp, with mkdtemp and can fill it from (path, bytes) pairs. The
 * destructor first sets every real folder below the root to 0755 and then removes the whole tree,
 * so folders a test made read-only cannot block the removal. Write creates any missing parent
 * folders, Read and Snapshot return raw bytes, and Snapshot records links, folders and special
 * files without following links. Copying is deleted, so only one object ever removes a given
 * folder.
 */
#ifndef TERSIVA_TESTS_ENGINE_TEMPTREE_H
#define TERSIVA_TESTS_ENGINE_TEMPTREE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>

/// A folder tree in a fresh temporary folder, built from (path, bytes) pairs
/// and removed again, read-only entries included.
class TempTree {
public:
    TempTree()
    {
        // An empty TMPDIR counts as unset and falls back to /tmp.
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tersiva-test.XXXXXX";
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable buffer;
        // without a folder no test can run, so the run aborts.
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
    }
    // Delegating to the default constructor makes sure the root exists before the first Write.
    explicit TempTree(std::initializer_list<std::pair<std::string, std::string>> files) : TempTree()
    {
        for (const auto& [path, bytes] : files)
            Write(path, bytes);
    }
    ~TempTree()
    {
        std::error_code ec;
        // The error_code overloads keep the destructor from throwing; errors only end or skip the
        // walk.
        for (auto it = std::filesystem::recursive_directory_iterator(m_root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Each folder gets 0755 when the walk reaches it, before the iterator descends into
            // it, so a folder without read or execute rights can still be listed and emptied.
            // Links are skipped because chmod would change the folder they point to, which may lie
            // outside the tree.
            if (it->is_directory(ec) && !it->is_symlink(ec))
                chmod(it->path().c_str(), 0755);
        }
        std::filesystem::remove_all(m_root, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    /// The absolute path of `relative` (the root for "").
    std::string Path(const std::string& relative = "") const
    {
        // The empty case returns the root itself, because m_root / "" would add a trailing
        // separator.
        return relative.empty() ? m_root.string() : (m_root / relative).string();
    }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode writes the bytes exactly as given, zeros and newlines included.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(m_root / relative); }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& relative) const
    {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link still counts as existing.
        return std::filesystem::exists(std::filesystem::symlink_status(m_root / relative, ec));
    }
    /// Every entry below the root, relative, "/" after folders; links are not
    /// followed. Maps to the file's bytes (links: "-> target", pipes and
    /// the like: "(special)").
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> entries;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string relative = it->path().lexically_relative(m_root).string();
            // The link test comes first because is_directory and is_regular_file follow links.
            if (it->is_symlink(ec))
                entries[relative] = "-> " + std::filesystem::read_symlink(it->path(), ec).string();
            else if (it->is_directory(ec))
                entries[relative + "/"] = "";
            else if (it->is_regular_file(ec))
                entries[relative] = Read(relative);
            else
                entries[relative] = "(special)";
        }
        return entries;
    }
    unsigned Mode(const std::string& relative) const
    {
        struct stat st;
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file type; an entry lstat cannot read gives 0.
        return lstat(Path(relative).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    void SetMode(const std::string& relative, unsigned mode) const { chmod(Path(relative).c_str(), mode); }

private:
    std::filesystem::path m_root;
};

#endif
