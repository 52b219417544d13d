#ifndef TERSIVA_PLATFORM_REGISTRYTYPES_H
#define TERSIVA_PLATFORM_REGISTRYTYPES_H

#include <cstdint>

// Our own small set of registry numbers. The values are the well-known ones
// of the registry model, so that a settings file written here means the
// same thing on any system that reads the export format.

/// A key handle of the registry layer; 0 means "no key".
using RegistryHandle = std::uint32_t;

/// The one predefined root the layer persists.
inline constexpr RegistryHandle kHkeyCurrentUser = 0x80000001u;

// Value types.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// Result codes.
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorAccessDenied = 5;
inline constexpr long kErrorInvalidHandle = 6;
inline constexpr long kErrorWriteFault = 29;
inline constexpr long kErrorInvalidParameter = 87;
inline constexpr long kErrorMoreData = 234;

// Access rights. Only the right to set values is checked; the others are
// accepted so that callers can pass the usual masks.
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyAllAccess = 0xF003F;

#endif
