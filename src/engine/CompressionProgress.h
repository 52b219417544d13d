#ifndef TERSIVA_ENGINE_COMPRESSIONPROGRESS_H
#define TERSIVA_ENGINE_COMPRESSIONPROGRESS_H

#include <string>

/// What a front end learns while a run walks the tree. The engine itself never
/// shows or prints anything.
class CompressionProgress {
public:
    virtual ~CompressionProgress() = default;

    /// Called once before each file is handed to the minifier, with its full
    /// path. The GUI shows the path and processes pending events here and
    /// nowhere else during a run; the batch command prints it.
    virtual void OnAboutToCompress(const std::string& path) = 0;
};

#endif
