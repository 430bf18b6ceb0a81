// Whether the files the program reads are memory-mapped: on Windows every file is read through its
// handle, so what only a mapping allows (reading a script in parts on several threads) is not done
// there, and a test of it checks only that the one reading gives the same result.
#pragma once

#ifdef _WIN32
inline constexpr bool kFilesAreMapped = false;
#else
inline constexpr bool kFilesAreMapped = true;
#endif
