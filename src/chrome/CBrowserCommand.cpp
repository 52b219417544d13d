/*
 * Builds the default browser's command line for an address without a shell. ForAddress runs four
 * steps, each needing the one before: xdg-mime names the text/html default, FindDesktopFile looks
 * for that id under each data folder's applications directory, ReadDesktopEntry takes Exec and
 * Name, and SplitExec turns Exec into argv. A step that fails returns false or an empty path, and
 * ForAddress stops there.
 */
#include "chrome/CBrowserCommand.h"

#include "platform/ProcessLauncher.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {

// An empty or all-blank string gives an empty one.
std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Search order: the user's folder first ($XDG_DATA_HOME, else $HOME/.local/share, else none), then
// each entry of $XDG_DATA_DIRS or its default pair.
std::vector<std::filesystem::path> DataFolders()
{
    std::vector<std::filesystem::path> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        folders.emplace_back(dataHome);
    else if (home && *home)
        folders.push_back(std::filesystem::path(home) / ".local/share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = (dataDirs && *dataDirs) ? dataDirs : "/usr/local/share/:/usr/share/";
    std::size_t start = 0;
    // Empty pieces are skipped, so "/a::/b" gives "/a" and "/b", and a trailing colon adds
    // nothing.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty())
            folders.emplace_back(dir);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return folders;
}

/// Undoes the escapes of a desktop entry string value (\s \n \t \r \\).
std::string UnescapeValue(const std::string& value)
{
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's': result += ' '; break;
        case 'n': result += '\n'; break;
        case 't': result += '\t'; break;
        case 'r': result += '\r'; break;
        case '\\': result += '\\'; break;
        // Unknown escapes keep both characters, so "\x" stays "\x".
        default:
            result += '\\';
            result += next;
            break;
        }
    }
    return result;
}

struct Word {
    std::string text;
    bool quoted = false;
};

// Splits at spaces and tabs outside quotes. A quoted run joins the text around it into one word,
// so a"b c"d gives "ab cd". Inside quotes a backslash escapes only ", `, $ and \. An unclosed
// quote fails the whole split.
bool SplitWords(const std::string& line, std::vector<Word>* words)
{
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        Word word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] != '"') {
                word.text += line[i++];
                continue;
            }
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()
                    && (line[i] == '"' || line[i] == '`' || line[i] == '$' || line[i] == '\\'))
                    word.text += line[i++];
                else
                    word.text += c;
            }
            if (!closed)
                return false;
        }
        words->push_back(word);
    }
    return true;
}

} // namespace

bool CBrowserCommand::QueryDefaultDesktopId(ProcessLauncher& launcher, std::string* desktopId)
{
    std::string output;
    std::string error;
    if (!launcher.RunAndWait({"xdg-mime", "query", "default", "text/html"}, &output, &error))
        return false;
    std::string id = Trim(output.substr(0, output.find('\n')));
    // Some desktops list several applications; the first is the default.
    id = Trim(id.substr(0, id.find(';')));
    // A slash is refused, because the id is later joined to a folder as a path.
    if (id.empty() || id.find('/') != std::string::npos)
        return false;
    *desktopId = id;
    return true;
}

std::filesystem::path CBrowserCommand::FindDesktopFile(const std::string& desktopId)
{
    // Slashes and ".." are refused for the same reason.
    if (desktopId.empty() || desktopId.find('/') != std::string::npos || desktopId.find("..") != std::string::npos)
        return {};
    // "vendor-name.desktop" may be stored as applications/vendor/name.desktop.
    std::vector<std::string> candidates{desktopId};
    std::string nested = desktopId;
    // Each dash in turn becomes a slash while earlier ones stay replaced: "a-b-c.desktop" adds
    // "a/b-c.desktop", then "a/b/c.desktop".
    for (std::size_t dash = nested.find('-'); dash != std::string::npos; dash = nested.find('-', dash + 1)) {
        nested[dash] = '/';
        candidates.push_back(nested);
    }
    std::error_code ec;
    // Folders go in DataFolders order, and within a folder the plain id comes before the nested
    // forms, so the first regular file found wins. An error from is_regular_file counts as not
    // found.
    for (const std::filesystem::path& folder : DataFolders()) {
        for (const std::string& candidate : candidates) {
            const std::filesystem::path file = folder / "applications" / candidate;
            if (std::filesystem::is_regular_file(file, ec))
                return file;
        }
    }
    return {};
}

bool CBrowserCommand::ReadDesktopEntry(const std::filesystem::path& file, std::string* exec, std::string* name)
{
    std::ifstream in(file);
    if (!in)
        return false;
    bool inEntry = false;
    bool haveExec = false;
    std::string line;
    // A CRLF ending is dropped. Only keys in a group named exactly [Desktop Entry] are read, and
    // any later group header stops the reading.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        // A later Exec overwrites an earlier one, and haveExec follows the last one. Localised
        // keys such as Name[de] do not match.
        if (key == "Exec") {
            *exec = value;
            haveExec = !value.empty();
        } else if (key == "Name") {
            *name = value;
        }
    }
    return haveExec;
}

bool CBrowserCommand::SplitExec(const std::string& exec, const std::string& address, const std::string& name,
                                const std::string& desktopFile, std::vector<std::string>* argv)
{
    std::vector<Word> words;
    // Escapes are undone first, so a \s becomes a space that separates words unless it is quoted.
    if (!SplitWords(UnescapeValue(exec), &words))
        return false;
    std::vector<std::string> result;
    bool addressUsed = false;
    for (const Word& word : words) {
        const std::string& text = word.text;
        std::string arg;
        bool dropped = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%' || i + 1 == text.size()) {
                arg += text[i];
                continue;
            }
            const char code = text[++i];
            switch (code) {
            case '%': arg += '%'; break;
            // The address goes in wherever the code sits, so "--url=%u" becomes "--url=" followed
            // by the address.
            case 'u':
            case 'U':
            case 'f':
            case 'F':
                arg += address;
                addressUsed = true;
                break;
            case 'c': arg += name; break;
            case 'k': arg += desktopFile; break;
            default:
                // %i (icon) and the deprecated codes expand to nothing.
                if (text.size() == 2)
                    dropped = true;
                break;
            }
        }
        // A word that was only an unknown code, such as "%i", is left out. Inside a longer word
        // the code just expands to nothing.
        if (!dropped)
            result.push_back(arg);
    }
    // The first argument is the program, so a first argument that ends up empty fails.
    if (result.empty() || result.front().empty())
        return false;
    // With no file or URL code, the address goes last as its own argument.
    if (!addressUsed)
        result.push_back(address);
    *argv = std::move(result);
    return true;
}

bool CBrowserCommand::ForAddress(ProcessLauncher& launcher, const std::string& address, std::vector<std::string>* argv)
{
    std::string desktopId;
    if (!QueryDefaultDesktopId(launcher, &desktopId))
        return false;
    const std::filesystem::path file = FindDesktopFile(desktopId);
    if (file.empty())
        return false;
    std::string exec;
    std::string name;
    if (!ReadDesktopEntry(file, &exec, &name))
        return false;
    return SplitExec(exec, address, name, file.string(), argv);
}
