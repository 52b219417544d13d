#ifndef TERSIVA_TESTS_UPDATE_SERVER_SCOPEDENVIRONMENT_H
#define TERSIVA_TESTS_UPDATE_SERVER_SCOPEDENVIRONMENT_H

#include <cstdlib>
#include <optional>
#include <string>

/// Sets (or, with nullopt, removes) an environment variable for one scope and
/// restores the earlier state afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_strName(name)
    {
        if (const char* old = std::getenv(name))
            m_oldValue = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_oldValue)
            setenv(m_strName.c_str(), m_oldValue->c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_oldValue;
};

/// Keeps every request of a test on 127.0.0.1: proxies that the user's
/// environment may name are switched off for the scope.
class NoProxyScope {
public:
    NoProxyScope()
        : m_lower("no_proxy", std::string("*"))
        , m_upper("NO_PROXY", std::string("*"))
    {
    }

private:
    ScopedEnvironment m_lower;
    ScopedEnvironment m_upper;
};

#endif
