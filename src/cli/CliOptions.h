#ifndef TERSIVA_CLI_CLIOPTIONS_H
#define TERSIVA_CLI_CLIOPTIONS_H

#include "engine/CompressionOptions.h"

#include <string>
#include <vector>

/// The batch command's command line, parsed without touching any file.
class CliOptions {
public:
    /// Parses the arguments after the program name. False with a message
    /// for the user in `error` on a usage error.
    bool Parse(const std::vector<std::string>& args, std::string* error);

    CompressionOptions m_options;
    bool m_bSourceGiven = false;
    /// "", "table", "csv" or "json".
    std::string m_strDetailsFormat;
    bool m_bQuiet = false;
    bool m_bHelp = false;
    bool m_bVersion = false;
    /// Ask the maker's server for a newer version instead of compressing.
    bool m_bCheckUpdate = false;

private:
    bool TakeSource(const std::string& arg, std::string* error);
    /// -f, -o, -n by their letter.
    bool ApplyValue(char option, const std::string& value, std::string* error);
    /// -s, -a, -q, -h by their letter; 'V' is --version, which has no letter.
    void ApplyFlag(char option);
};

#endif
