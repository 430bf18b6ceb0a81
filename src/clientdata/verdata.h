// Version patches: verdata.mul replaces single blocks of other client files (a map block, the
// statics of a block, a group of tile records) with data it holds itself. Its entry table is read
// once into the sorted index g_VerData; the readers ask it before they read a client file.
#pragma once

#include "clientdata/clientsource.h"
#include "clientdata/uoindexrec.h"
#include "clientdata/uoversionblock.h"
#include "foundation/cgtypedarray.h"

#include <cstdint>
#include <vector>

// The program-wide patch index, in ascending order of CUOVersionBlock::GetSortKey.
extern CGTypedArray<CUOVersionBlock> g_VerData;

// Fills g_VerData from the open verdata.mul slot of g_ClientFiles, once per run (an index that
// already holds entries is kept; a closed slot leaves it empty). Throws CVornError when the file is
// shorter than its count or its table says; the index is then empty.
void LoadVerData();
// The same for any verdata.mul and index: fills `index` from `file` unless it already holds entries.
void LoadVerData(CGFile& file, CGTypedArray<CUOVersionBlock>& index);

// The patch of block `blockId` of client file `fileId`, reported as an index entry marked as lying
// in verdata.mul (bit 31 of the length). False when there is none.
bool FindVerData(uint32_t fileId, uint32_t blockId, CUOIndexRec& entry,
                 const CGTypedArray<CUOVersionBlock>& index = g_VerData);

// Entry n of an index file: the patch filed under `patchFileId` when there is one, else the
// 12-byte entry read from the index slot. False when there is no data (no patch and a failed read,
// offset 0xFFFFFFFF or length 0).
bool FindIndexEntry(int indexSlot, uint32_t patchFileId, int n, CUOIndexRec& entry,
                    const CClientSource& source = CClientSource::Program());

// True when the data an entry locates lies wholly inside its file (the data slot, or verdata.mul
// for a patch), so a corrupt length is refused before anything is allocated for it.
bool IsIndexedDataInFile(int dataSlot, const CUOIndexRec& entry,
                         const CClientSource& source = CClientSource::Program());

// Reads the data an entry locates from the data slot, or from verdata.mul for a patch, into
// `destination` (at least GetDataLength() bytes). True only when all of it was read.
bool ReadIndexedData(int dataSlot, const CUOIndexRec& entry, void* destination,
                     const CClientSource& source = CClientSource::Program());
// The data an entry locates: in place in the mapped file, or read into `buffer` when the file is
// not mapped. Null when not all of it can be read.
const uint8_t* GetIndexedData(int dataSlot, const CUOIndexRec& entry, std::vector<uint8_t>& buffer,
                              const CClientSource& source = CClientSource::Program());
