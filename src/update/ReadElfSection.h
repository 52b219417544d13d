#ifndef TERSIVA_UPDATE_READELFSECTION_H
#define TERSIVA_UPDATE_READELFSECTION_H

#include <string>
#include <vector>

/// Reads the bytes of the section named `pszSection` from the ELF file at
/// `strPath` (32 or 64 bits, in this machine's byte order). Every offset and
/// size is checked against the file, so a damaged or foreign file gives
/// false with a reason in `pstrError`, never a crash. Sections larger than
/// 1 MiB are refused: ours is a few hundred bytes.
bool ReadElfSection(const std::string& strPath, const char* pszSection, std::vector<unsigned char>* pData,
                    std::string* pstrError);

#endif
