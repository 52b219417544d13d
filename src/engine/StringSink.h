#ifndef TERSIVA_ENGINE_STRINGSINK_H
#define TERSIVA_ENGINE_STRINGSINK_H

#include "engine/HtmlMinifier.h"

#include <string>

/// A sink that collects everything in memory (tests, small texts).
class StringSink : public ByteSink {
public:
    bool Write(const char* data, std::size_t size) override
    {
        m_strText.append(data, size);
        return true;
    }

    std::string m_strText;
};

#endif
