#ifndef TERSIVA_TESTS_ENGINE_REFERENCEMINIFIER_H
#define TERSIVA_TESTS_ENGINE_REFERENCEMINIFIER_H

#include <cstdint>
#include <string>

/// A slow, literal model of the minifier for tests only: the whole input is
/// cut into line pieces the way a C line reader with a 2048-byte buffer
/// reads it, the first pass writes into a string, the second pass reads that
/// string the same way. Every rule works on zero-filled 2048-byte buffers and
/// asks IsRedundantBlank about each blank, as the line-by-line passes do.
/// The streamed HtmlMinifier must give the same bytes.
std::string ReferenceMinify(const std::string& input, std::uint32_t skipLines);

#endif
