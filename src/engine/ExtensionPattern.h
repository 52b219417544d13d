#ifndef TERSIVA_ENGINE_EXTENSIONPATTERN_H
#define TERSIVA_ENGINE_EXTENSIONPATTERN_H

#include <string>

/// One piece of the extension filter, such as "*.htm". It is compared with a
/// file's "*" plus extension byte for byte; it is not a wildcard.
class ExtensionPattern {
public:
    explicit ExtensionPattern(std::string pattern) : m_strPattern(std::move(pattern)) {}

    std::string GetPattern() const { return m_strPattern; }

private:
    std::string m_strPattern;
};

#endif
