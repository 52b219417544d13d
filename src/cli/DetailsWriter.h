#ifndef TERSIVA_CLI_DETAILSWRITER_H
#define TERSIVA_CLI_DETAILSWRITER_H

#include "engine/FileStatistic.h"

#include <iosfwd>
#include <string>

/// Prints a run's records, one row per record in list order, with the texts
/// of the record's accessors (file name, folder, size before and after in KB,
/// ratio, error), under the details list's column titles.
class DetailsWriter {
public:
    /// Aligned columns for people; control characters in names show as "?".
    static void WriteTable(const FileStatisticList& records, std::ostream& out);
    /// RFC 4180 fields: every byte of a name kept, quoted where needed.
    static void WriteCsv(const FileStatisticList& records, std::ostream& out);
    /// An array of objects. JSON holds only Unicode text, so a byte that is not
    /// part of valid UTF-8 becomes U+FFFD.
    static void WriteJson(const FileStatisticList& records, std::ostream& out);

    /// `format` is "table", "csv" or "json".
    static void Write(const std::string& format, const FileStatisticList& records, std::ostream& out);
};

#endif
