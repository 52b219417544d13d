/*
 * Reads the command line into the copy options plus the program's own switches. Parse resets
 * everything, then walks the arguments: plain words become the one SOURCE folder, short options
 * may be bundled, long options take a value after '=' or as the next argument. Value options go
 * through ApplyValue and switches through ApplyFlag, both keyed by the option's letter. The first
 * error stops parsing and leaves its message in error.
 */
#include "cli/CliOptions.h"

#include <charconv>

namespace {

// The whole text must be the number: "5x" and an empty text fail, and "-5" parses but fails the
// range check, which also keeps the value within 32 bits.
bool ParseSkipLines(const std::string& text, std::int32_t* value, std::string* error)
{
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc() || stop != end) {
        *error = "the skip count '" + text + "' is no integer";
        return false;
    }
    if (number < 0 || number > 100000) {
        *error = "the skip count " + text + " is out of range (0..100000)";
        return false;
    }
    *value = static_cast<std::int32_t>(number);
    return true;
}

} // namespace

bool CliOptions::TakeSource(const std::string& arg, std::string* error)
{
    // The error names both folders so the user sees which arguments clash.
    if (m_bSourceGiven) {
        *error = "only one SOURCE folder may be given ('" + m_options.m_strSourceFolder + "', '" + arg + "')";
        return false;
    }
    m_bSourceGiven = true;
    m_options.m_strSourceFolder = arg;
    return true;
}

bool CliOptions::ApplyValue(char option, const std::string& value, std::string* error)
{
    switch (option) {
    case 'f':
        m_options.m_strExtensionFilter = value;
        return true;
    case 'o':
        m_options.m_bUseExtraFolder = 1;
        m_options.m_strExtraFolder = value;
        return true;
    default:
        // Only 'n' reaches here, as callers pass no other value letter.
        return ParseSkipLines(value, &m_options.m_nSkipLines, error);
    }
}

void CliOptions::ApplyFlag(char option)
{
    switch (option) {
    case 's': m_options.m_bCopyFolderStructure = 1; break;
    case 'a': m_options.m_bCopyAllFiles = 1; break;
    case 'q': m_bQuiet = true; break;
    case 'h': m_bHelp = true; break;
    // Only 'V' reaches here, and only as --version; a short -V is rejected as unknown.
    default: m_bVersion = true; break;
    }
}

bool CliOptions::Parse(const std::vector<std::string>& args, std::string* error)
{
    struct LongOption {
        const char* name;
        char letter;
        bool takesValue;
    };
    static constexpr LongOption kLongOptions[] = {
        {"--filter", 'f', true},     {"--extra-folder", 'o', true}, {"--skip-lines", 'n', true},
        {"--structure", 's', false}, {"--copy-all", 'a', false},    {"--quiet", 'q', false},
        {"--help", 'h', false},      {"--version", 'V', false},
    };

    *this = CliOptions();
    // The filter is set after the reset so a run without -f still gets the default.
    m_options.m_strExtensionFilter = kDefaultExtensionFilter;
    bool onlySources = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as a folder, and after "--" every argument does, even one starting
        // with a dash.
        if (onlySources || arg.size() < 2 || arg[0] != '-') {
            if (!TakeSource(arg, error))
                return false;
            continue;
        }
        if (arg == "--") {
            onlySources = true;
            continue;
        }
        // Takes the following argument as the value and advances i past it, so that argument is
        // not read again as an option or folder; "-n -5" thus gives the value "-5".
        const auto nextValue = [&](const std::string& option, std::string* value) {
            if (i + 1 >= args.size()) {
                *error = "option " + option + " needs a value";
                return false;
            }
            *value = args[++i];
            return true;
        };

        if (!arg.starts_with("--")) {
            // Short options may be bundled ("-sa"); a value may follow its letter ("-n5").
            for (std::size_t k = 1; k < arg.size(); ++k) {
                const char letter = arg[k];
                if (letter == 'f' || letter == 'o' || letter == 'n') {
                    std::string value = arg.substr(k + 1);
                    if (value.empty() && !nextValue(std::string("-") + letter, &value))
                        return false;
                    if (!ApplyValue(letter, value, error))
                        return false;
                    break;
                }
                if (letter != 's' && letter != 'a' && letter != 'q' && letter != 'h') {
                    *error = std::string("unknown option -") + letter;
                    return false;
                }
                ApplyFlag(letter);
            }
            continue;
        }

        // Splits at the first '=' only, so "--filter=a=b" gives the value "a=b"; an '=' with
        // nothing after it still counts as attached, so "--skip-lines=" fails as no integer.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const bool attached = equals != std::string::npos;
        std::string value = attached ? arg.substr(equals + 1) : std::string();
        if (name == "--details") {
            // A bare --details means table; "--details=" fails as an unknown format.
            m_strDetailsFormat = attached ? value : "table";
            if (m_strDetailsFormat != "table" && m_strDetailsFormat != "csv" && m_strDetailsFormat != "json") {
                *error = "unknown details format '" + value + "' (table, csv or json)";
                return false;
            }
            continue;
        }
        if (name == "--check-update") {
            if (attached) {
                *error = "option --check-update takes no value";
                return false;
            }
            m_bCheckUpdate = true;
            continue;
        }
        const LongOption* option = nullptr;
        for (const LongOption& candidate : kLongOptions) {
            if (name == candidate.name)
                option = &candidate;
        }
        if (!option) {
            *error = "unknown option " + name;
            return false;
        }
        if (!option->takesValue) {
            if (attached) {
                *error = "option " + name + " takes no value";
                return false;
            }
            ApplyFlag(option->letter);
            continue;
        }
        // A value option without '=' takes the next argument.
        if (!attached && !nextValue(name, &value))
            return false;
        if (!ApplyValue(option->letter, value, error))
            return false;
    }
    return true;
}
