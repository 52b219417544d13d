#ifndef TERSIVA_TESTS_APP_SCOPEDCONFIGHOME_H
#define TERSIVA_TESTS_APP_SCOPEDCONFIGHOME_H

#include <cstdlib>
#include <filesystem>
#include <string>

/// Points XDG_CONFIG_HOME, and so the settings file, at a fresh folder for
/// the life of the object, then restores the variable and removes the folder.
class ScopedConfigHome {
public:
    ScopedConfigHome()
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_bHadOld = old != nullptr;
        m_strOld = old ? old : "";
        std::string pattern = (std::filesystem::temp_directory_path() / "tersiva-config-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
            ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        }
    }
    ~ScopedConfigHome()
    {
        if (m_bHadOld)
            ::setenv("XDG_CONFIG_HOME", m_strOld.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_bHadOld = false;
    std::string m_strOld;
};

#endif
