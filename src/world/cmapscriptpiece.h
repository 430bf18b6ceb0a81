// A piece of a map script read apart from the world model: its lines split into keys, the comments
// gathered, the texts a save writes back, the plain teleporter lines parsed. Nothing is made in
// the model and nothing is logged here, so a large script is read in several pieces at once, each
// on a thread of its own; the loader then makes the records piece by piece in file order, which
// gives the records, their order, the messages and the saved bytes of a reading from start to end.
// A script is cut only after a plain key line (no comment, no NUL, no header), where a reader from
// the start has no comment gathered and no header pending; a cut before a header is preferred.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cpointmap.h"
#include "world/crecordstore.h"
#include "world/cregiontext.h"
#include "world/crecordtext.h"
#include "world/cscriptsectionunk.h"
#include "world/cteleport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRegionLabel;
class CScript;

class CMapScriptPiece
{
public:
    // The sections the map script load tells apart, sorted for the keyword table.
    enum SC_TYPE
    {
        SC_AREA,
        SC_LOCATION,
        SC_MOONGATES,
        SC_ROOM,
        SC_TELEPORTERS,
        SC_QTY,
        SC_OTHER = SC_QTY
    };

    // A line of a section as its records take it.
    struct CKeyLine
    {
        char* key;    // the key (regions, locations) or the whole line (moongates, teleporters)
        char* args;   // the arguments of a key; empty for a whole line
        int index;    // the line's index in its section's text
        int teleport; // the teleporter of a plain teleporter line in m_Teleports, or -1
        int classThen; // a GROUP line of a region made apart: the region's class at the line
    };
    struct CSection
    {
        int kind = SC_OTHER;
        char* args = nullptr; // the header's arguments
        int64_t position = 0; // the read position after the header
        std::shared_ptr<CRegionText> regionText; // AREA, ROOM
        // AREA, ROOM: the region, made from the section's lines where they touch nothing beyond
        // it (CRegionBase::CReadApart); its key lines are then only its GROUP lines. Null when the
        // loader makes it in order.
        CRegionLabel* region = nullptr;
        // A region made apart that has been told what it holds (CRegionLabel::EndReading), taking
        // its group to be of this name; null when the loader tells it once it has linked it.
        const char* groupRead = nullptr;
        std::unique_ptr<CRecordText> text;       // LOCATION
        std::unique_ptr<CScriptSectionUnk> held; // the others
        size_t firstLine = 0; // its key lines in m_Lines
        size_t lineCount = 0;
    };

    // Reads a script open for reading, comments kept: in pieces on threads of their own when it is
    // mapped and large, else in one piece. Each piece goes to `take` as soon as it is read, in
    // file order, up to the one that ends at "[EOF]", while the pieces after it are still read.
    static void ReadScript(CScript& script, const std::function<void(CMapScriptPiece&)>& take);
    // How a script is cut: at most `pieces` pieces of at least `minBytes` each, a cut placed
    // before a header when one lies within `headerWindow` bytes. For tests.
    static void SetCutting(int pieces, int64_t minBytes, int64_t headerWindow);
    // False: no region is made with its piece, the loader makes them all in order. For tests.
    static void SetRegionsMadeApart(bool apart);
    // The region of an AREA or ROOM section, with the section's text, before its lines are taken.
    static CRegionLabel* MakeRegion(const CSection& section, int serial);

    CMapScriptPiece() = default;
    CMapScriptPiece(CMapScriptPiece&&) = default;
    CMapScriptPiece& operator=(CMapScriptPiece&&) = delete;
    ~CMapScriptPiece();

    // Reads the script to its end; `first` for the piece at the start of the file, which holds
    // about `bytes` bytes in `lines` lines.
    void Read(CScript& script, bool first, int64_t bytes, int64_t lines);
    // Asks for the memory of the section's records that the loader reads when it takes them, a
    // few sections ahead: they were made on another thread, and their memory comes from afar.
    void Prefetch(size_t section) const;
    // Once the piece is taken: gives back the key lines and their copies (on any thread).
    void ReleaseTaking();

    // Where the texts of the records read are kept: the model keeps it as long as the records.
    std::unique_ptr<CRecordStore> m_pStore;
    // Key lines before the first header, continuing the last section of an earlier piece (each
    // kept whole, and as a teleporter where it reads as one), and their text; m_Lines begins
    // with them.
    std::unique_ptr<CRecordText> m_Continued;
    size_t m_ContinuedLines = 0;
    std::vector<CSection> m_Sections;
    std::vector<CKeyLine> m_Lines;
    // Made from the plain teleporter lines; the loader takes them (null then) or they go with the piece.
    std::vector<CTeleport*> m_Teleports;
    // The first piece: the comments gathered before the first section, up to the last blank line.
    CGString m_sPreamble;
    // Comments gathered at the end, and the "[EOF]" header with all that follows it.
    CGString m_sEndComments;
    bool m_bEnded = false;
    CGString m_sEndHeader;
    CGString m_sEndComment;
    CGString m_sAfterEnd;

private:
    // The key lines of a region section: each key and its arguments, with their NULs, one after
    // the other.
    struct CRegionLines
    {
        std::string text;
        std::vector<size_t> starts; // of each line's key
    };
    void ReadRegion(CScript& script, CSection& section);
    // Makes the region of the section just read from its key lines; false, nothing made, when a
    // line needs the reading in order.
    bool MakeRegionApart(CSection& section, const CRegionLines& lines);
    void ReadKeyed(CScript& script, CSection& section);
    void ReadList(CScript& script, CSection& section);
    // A line of a teleporter section, or of a piece's start, which continues one as a rule.
    void AddTeleportLine(CScript& script, CRecordText& text);
    // A copy of the text (with its NUL) that lives as long as the piece, or in the store.
    char* Keep(std::string_view text);
    static char* Keep(std::string_view text, CRecordStore& store);

    std::unique_ptr<CRecordStore> m_pCopies; // of the key lines, until their records are made
};
