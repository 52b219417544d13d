#ifndef TERSIVA_ENGINE_EXTENSIONLIST_H
#define TERSIVA_ENGINE_EXTENSIONLIST_H

#include "engine/ExtensionPattern.h"

#include <string>
#include <vector>

/// The extension filter split into its patterns, in the order typed.
class ExtensionList {
public:
    void RemoveAll() { m_patterns.clear(); }
    void Add(ExtensionPattern pattern) { m_patterns.push_back(std::move(pattern)); }

    /// True when `mask` ("*" plus a file's extension) equals one pattern exactly.
    /// Empty patterns never match.
    bool Matches(const std::string& mask) const;

    std::size_t GetCount() const { return m_patterns.size(); }
    const ExtensionPattern& GetAt(std::size_t index) const { return m_patterns[index]; }
    auto begin() const { return m_patterns.begin(); }
    auto end() const { return m_patterns.end(); }

private:
    std::vector<ExtensionPattern> m_patterns;
};

#endif
