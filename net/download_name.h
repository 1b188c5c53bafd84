// Which file names taken from an address a download may write to.
#pragma once

#include <string>

// True when name is a plain file name inside the target folder: no separator, not "." or
// "..", and not a device name that Windows resolves in every folder (NUL, CON, PRN, AUX,
// COM1-COM9, LPT1-LPT9, in any case, with or without an extension). Refused on every
// platform so that both builds write the same files. An empty name passes only when
// mayBeEmpty is set.
bool IsSafeDownloadName(const std::wstring& name, bool mayBeEmpty);
