#ifndef TERSIVA_PLATFORM_REGISTRYFILE_H
#define TERSIVA_PLATFORM_REGISTRYFILE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// A tree of registry keys held in memory, read from and written as the
/// registry editor's export text ("Windows Registry Editor Version 5.00",
/// one "[full\key\path]" section per key, "Name"="text", "Name"=dword:...,
/// hex(N):... for everything else).
///
/// Key paths are full paths with the root's name first
/// ("HKEY_CURRENT_USER\SOFTWARE\..."). Paths and value names are compared
/// without regard to ASCII letter case; each keeps the capitals it was first
/// created with.
class RegistryFile {
public:
    struct Value {
        std::string m_strName;  ///< "" is the key's default value, "@" in the text
        std::uint32_t m_nType = 0;
        std::string m_data;     ///< the bytes as stored, a string's zero included
    };

    /// Replaces the tree with the one in `text`. On a malformed text it
    /// returns false with the line and reason in `error` and keeps the tree
    /// as it was. An empty text is an empty tree.
    bool Parse(const std::string& text, std::string* error);
    std::string Serialize() const;

    /// Creates the key and every missing key on the way; false for a path
    /// with an empty part or a character the text format cannot hold.
    bool CreateKey(const std::string& path);
    bool HasKey(const std::string& path) const;
    /// The path as written, with the capitals of the keys' creation.
    std::string DisplayPath(const std::string& path) const;
    /// Removes the key and all keys below it.
    void DeleteKey(const std::string& path);

    const Value* FindValue(const std::string& keyPath, const std::string& name) const;
    /// Creates the key when needed; an existing value keeps its name's capitals.
    bool SetValue(const std::string& keyPath, const std::string& name, std::uint32_t type, std::string data);
    void DeleteValue(const std::string& keyPath, const std::string& name);

    bool IsEmpty() const { return m_keys.empty(); }

    /// The comparison form of a path or name: ASCII lower case, and the
    /// separator mapped below every other character so that a key sorts
    /// directly before the keys below it.
    static std::string Fold(const std::string& text);
    static bool IsValidName(const std::string& name);

private:
    struct Key {
        std::string m_strPath;
        std::vector<Value> m_values;
    };

    Key* FindKey(const std::string& path);
    const Key* FindKey(const std::string& path) const;

    std::map<std::string, Key> m_keys;  ///< by folded path, so serialised as a tree
};

#endif
