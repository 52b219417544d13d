/*
 * Tells whether a file's "*" plus extension mask equals one non-empty filter pattern exactly.
 */
#include "engine/ExtensionList.h"

bool ExtensionList::Matches(const std::string& mask) const
{
    for (const ExtensionPattern& pattern : m_patterns) {
        const std::string text = pattern.GetPattern();
        if (!text.empty() && text == mask)
            return true;
    }
    return false;
}
