// Region types and rule flags as the map script stores them.
#pragma once

#include <cstdint>

inline constexpr uint32_t REGTYPE_AREA = 0x80000000;
inline constexpr uint32_t REGTYPE_ROOM = 0x20000000;
inline constexpr uint32_t REGTYPE_ANY = 0xA0000000; // either type, for point lookups

inline constexpr uint32_t REGFLAG_NOMAGIC = 0x00001;
inline constexpr uint32_t REGFLAG_NORECALLIN = 0x00002;
inline constexpr uint32_t REGFLAG_NORECALLOUT = 0x00004;
inline constexpr uint32_t REGFLAG_NOGATE = 0x00008;
inline constexpr uint32_t REGFLAG_NOTELEPORT = 0x00010;
inline constexpr uint32_t REGFLAG_NOMAGICDAMAGE = 0x00020;
inline constexpr uint32_t REGFLAG_KEPT = 0x00040; // "FLAGS" never changes this bit
inline constexpr uint32_t REGFLAG_NOBUILD = 0x00080;
inline constexpr uint32_t REGFLAG_ANNOUNCE = 0x00200;
inline constexpr uint32_t REGFLAG_INSTALOGOUT = 0x00400;
inline constexpr uint32_t REGFLAG_UNDERGROUND = 0x00800;
inline constexpr uint32_t REGFLAG_NODECAY = 0x01000;
inline constexpr uint32_t REGFLAG_SAFE = 0x02000;
inline constexpr uint32_t REGFLAG_GUARDED = 0x04000;
inline constexpr uint32_t REGFLAG_NOPVP = 0x08000;
inline constexpr uint32_t REGFLAG_ARENA = 0x10000;

// Class icons 0 ("Unspecified") to 51 ("xorange"); other numbers name no icon.
inline constexpr int REGION_CLASS_QTY = 52;
