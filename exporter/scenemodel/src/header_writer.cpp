// C header writer: the scene as initialised constant data. Every array
// becomes a table of little-endian 32-bit words; the record tables name
// them. A table's entries are gathered while the arrays they name are
// written, and the table follows them.
#include "scene_internal.h"

#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace {

// Written into the opening comment of every header as its format version string.
const char kVersion[] = "AB.HUL.2.0";
// Words per output line in every data array; a tab starts each line and a newline ends it after
// the last word.
const unsigned int kWordsPerLine = 128;
// Longest identifier taken from the file name; MakeIdentifier stops copying after this many
// characters.
const size_t kMaxIdentifier = 1023;

// Growing text for the entries of one table.
struct SText {
    char *p;
    size_t nLength, nCapacity;
    bool bOk;

    ~SText() { free(p); }

    __attribute__((format(printf, 2, 3))) void Add(const char *pszFormat, ...)
    {
        // The first pass either fits the text or measures it. The second pass writes into the
        // grown buffer. For example, adding "abc" to an empty text measures 3 with room 0, grows
        // to 0*2+3+1 = 4 bytes, then writes 3 characters and the terminator.
        for (int nTry = 0; nTry < 2 && bOk; ++nTry) {
            va_list args;
            va_start(args, pszFormat);
            // The room counts the terminator, so a string of exactly nRoom characters does not fit
            // and takes the growing branch.
            size_t nRoom = nCapacity - nLength;
            int n = vsnprintf(p ? p + nLength : nullptr, nRoom, pszFormat, args);
            va_end(args);
            // A formatting error or a failed realloc sets bOk and stops any further adding. The
            // old buffer is kept and still freed by the destructor.
            if (n < 0) {
                bOk = false;
            } else if ((size_t)n < nRoom) {
                nLength += (size_t)n;
                return;
            } else {
                size_t nNew = nCapacity * 2 + (size_t)n + 1;
                char *pNew = (char *)realloc(p, nNew);
                if (!pNew)
                    bOk = false;
                p = pNew ? pNew : p;
                nCapacity = pNew ? nNew : nCapacity;
            }
        }
    }
    const char *Str() const { return p ? p : ""; }
};

struct SWriter {
    FILE *pFile;
    // With bFixed set, Number writes each float's raw bits in hex instead of a decimal literal.
    bool bFixed; // the scene's floats hold 16.16 values
    // Callers merge each SText's bOk into this, and SaveHeader returns false once it is cleared.
    bool bOk;    // no gathered text was lost
};

// A name built from a pattern, long enough for any table or array name.
struct SName {
    // The extra 64 bytes leave room for a prefix, an index and a member suffix after a full-length
    // identifier. Longer results are cut short by vsnprintf.
    char ac[kMaxIdentifier + 64];
};

__attribute__((format(printf, 1, 2))) SName MakeName(const char *pszFormat, ...)
{
    SName s;
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(s.ac, sizeof(s.ac), pszFormat, args);
    va_end(args);
    return s;
}

// One scene float as C text. Infinities and NaN are written as constant
// divisions, which C and C++ both accept in an initialiser.
SName Number(const SWriter &w, float f)
{
    // The bits are copied unchanged, so a 16.16 value of 1.0 (0x00010000) is written as
    // 0x00010000.
    if (w.bFixed) {
        uint32_t n;
        memcpy(&n, &f, 4);
        return MakeName("0x%08x", n);
    }
    if (isnan(f))
        return MakeName("(0.0f/0.0f)");
    if (isinf(f))
        return MakeName(f > 0 ? "(1.0f/0.0f)" : "(-1.0f/0.0f)");
    // %f gives six decimals, so 0.5 becomes "0.500000f".
    return MakeName("%ff", (double)f);
}

// "{ a, b, c }" for several floats, the number alone for one.
void AddNumbers(SText &t, const SWriter &w, const float *pf, unsigned int n)
{
    if (n == 1) {
        t.Add("%s", Number(w, pf[0]).ac);
        return;
    }
    t.Add("{ ");
    for (unsigned int i = 0; i < n; ++i)
        t.Add(i ? ", %s" : "%s", Number(w, pf[i]).ac);
    t.Add(" }");
}

// Writes bytes as an array of words, the last padded with zeros. Nothing is
// written for no data; the caller then names the array as 0.
bool DataArray(const SWriter &w, const char *pszName, const void *pData, uint64_t nBytes)
{
    // Returning false makes the caller write 0 in place of the array name.
    if (!pData || nBytes == 0)
        return false;
    const unsigned char *p = (const unsigned char *)pData;
    // Bytes are packed low byte first and the last word is zero-filled. Five bytes 01 02 03 04 05
    // become 0x04030201 and 0x00000005.
    uint64_t nWords = (nBytes + 3) / 4;
    fprintf(w.pFile, "const unsigned long %s[%d] =\n{\n", pszName, (int)nWords);
    for (uint64_t i = 0; i < nWords; ++i) {
        uint32_t nWord = 0;
        for (unsigned int b = 0; b < 4 && i * 4 + b < nBytes; ++b)
            nWord |= (uint32_t)p[i * 4 + b] << (8 * b);
        fprintf(w.pFile, "%s0x%08x,%s", i % kWordsPerLine == 0 ? "\t" : "", nWord,
                i % kWordsPerLine == kWordsPerLine - 1 || i + 1 == nWords ? "\n" : "");
    }
    fputs("};\n\n", w.pFile);
    return true;
}

const char *NameOrZero(bool bWritten, const SName &sName)
{
    return bWritten ? sName.ac : "0";
}

// Comment text with every "*/" broken as "*\/"; a backslash after "*" is
// doubled, so that ZorTUnescapeHeaderOptions restores the text exactly.
void PutCommentText(FILE *pFile, const char *psz)
{
    for (size_t i = 0; psz[i]; ++i) {
        if (i > 0 && psz[i - 1] == '*' && (psz[i] == '/' || psz[i] == '\\'))
            fputc('\\', pFile);
        fputc(psz[i], pFile);
    }
}

void AddDataEntry(SText &t, const SWriter &w, const SName &sName, const CHulData &sData, uint64_t nElements,
                  bool bOffset)
{
    // Interleaved attributes, empty data and zero strides never get an array of their own. The
    // short-circuit keeps DataArray from being called for them.
    bool bWritten = !bOffset && nElements != 0 && sData.nStride != 0 &&
                    DataArray(w, sName.ac, sData.pData, nElements * sData.nStride);
    if (bWritten) {
        t.Add("\t\t{ (EZorTDataType)0x%08x, %d, %d, (unsigned char*)%s },\n", (unsigned)sData.eType, sData.nComponents,
              sData.nStride, sName.ac);
    } else {
        // An interleaved attribute carries its offset; anything else without
        // an array of its own is 0.
        uint32_t nValue = bOffset ? ZorTDataOffset(&sData) : 0;
        t.Add("\t\t{ (EZorTDataType)0x%08x, %d, %d, (unsigned char*)0x%08x },\n", (unsigned)sData.eType,
              sData.nComponents, sData.nStride, nValue);
    }
}

void AddMeshEntry(SText &t, const SWriter &w, const char *pszTable, unsigned int i, SHulMesh &sMesh)
{
    // Every array this mesh writes is named from the table name plus the mesh index, so the names
    // stay unique across meshes.
    const SName sPrefix = MakeName("%s%u", pszTable, i);
    const CHulSkinBatches &sBatches = sMesh.sBatches;
    bool bInterleaved = sMesh.pInterleaved != nullptr;
    t.Add("\t{\n\t\t%d,\n\t\t%d,\n\t\t%d,\n", sMesh.nVertexCount, sMesh.nFaceCount, sMesh.nUVWCount);

    // The face data is sized by HulMeshIndexCount64 rather than by the face count.
    AddDataEntry(t, w, MakeName("%ssFaces", sPrefix.ac), sMesh.sFaces, HulMeshIndexCount64(&sMesh), false);
    SName sName = MakeName("%spnStripLength", sPrefix.ac);
    // Each strip length takes 4 bytes.
    bool bWritten =
        sMesh.nStripCount != 0 && DataArray(w, sName.ac, sMesh.pnStripLength, 4 * (uint64_t)sMesh.nStripCount);
    t.Add("\t\t(unsigned int*)%s, %d,\n", NameOrZero(bWritten, sName), sMesh.nStripCount);

    // Per-channel UVW entries are gathered separately here. They become their own table rather
    // than part of the mesh record.
    SText sUVW = { nullptr, 0, 0, true };
    HulForEachMeshData(&sMesh, [&](unsigned int nTag, CHulData *psData, const char *pszMember, unsigned int nChannel) {
        // Data with this tag gets no entry at all.
        if (nTag == 6003)
            return;
        if (pszMember) {
            // The UVW table is written, and its pointer added, just before this member's own
            // entry. Only channels visited before this point appear in the table.
            if (nTag == 6011) {
                // psUVW sits before the colours in the record.
                SName sTable = MakeName("%spsUVW", sPrefix.ac);
                if (sMesh.nUVWCount != 0 && sMesh.psUVW) {
                    fprintf(w.pFile, "const CHulData %s[%d] =\n{\n%s};\n\n", sTable.ac, sMesh.nUVWCount, sUVW.Str());
                    t.Add("\t\t(CHulData*)%s,\n", sTable.ac);
                } else {
                    t.Add("\t\t(CHulData*)0,\n");
                }
            }
            // When the mesh is interleaved, every attribute entry holds an offset instead of
            // naming an array.
            AddDataEntry(t, w, MakeName("%s%s", sPrefix.ac, pszMember), *psData, sMesh.nVertexCount, bInterleaved);
        } else {
            AddDataEntry(sUVW, w, MakeName("%spsUVW%u", sPrefix.ac, nChannel), *psData, sMesh.nVertexCount,
                         bInterleaved);
        }
    });
    // Text lost from the UVW table also counts as lost for the mesh table.
    t.bOk = t.bOk && sUVW.bOk;

    sName = MakeName("%spInterleaved", sPrefix.ac);
    // The interleaved block is sized as the vertex stride times the vertex count. Without
    // pInterleaved, DataArray writes nothing and 0 is named.
    bWritten = DataArray(w, sName.ac, sMesh.pInterleaved, (uint64_t)sMesh.sVertex.nStride * sMesh.nVertexCount);
    t.Add("\t\t(unsigned char*)%s,\n", NameOrZero(bWritten, sName));

    // The batch arrays are sized from the counts. For 3 batches of at most 8 bones, pnBatches
    // takes 4*3*8 = 96 bytes and the other two take 12 bytes each.
    if (sBatches.nBatchCount != 0) {
        const struct {
            const char *pszMember;
            const int *pn;
            uint64_t nBytes;
        } kArrays[] = {
            { "pnBatches", sBatches.pnBatches, 4 * (uint64_t)sBatches.nBatchCount * sBatches.nBatchBoneMax },
            { "pnBatchBoneCnt", sBatches.pnBatchBoneCnt, 4 * (uint64_t)sBatches.nBatchCount },
            { "pnBatchOffset", sBatches.pnBatchOffset, 4 * (uint64_t)sBatches.nBatchCount },
        };
        t.Add("\t\t{\n");
        for (const auto &sArray : kArrays) {
            sName = MakeName("%s%s", sPrefix.ac, sArray.pszMember);
            bWritten = DataArray(w, sName.ac, sArray.pn, sArray.nBytes);
            t.Add("\t\t\t(int*)%s,\n", NameOrZero(bWritten, sName));
        }
        t.Add("\t\t\t%d,\n\t\t\t%d,\n\t\t}\n", sBatches.nBatchBoneMax, sBatches.nBatchCount);
    } else {
        // A mesh without batches still needs the five positional initialisers of the batch record,
        // all zero.
        t.Add("\t\t{ (int*)0, (int*)0, (int*)0, 0, 0 },\n");
    }
    t.Add("\t},\n");
}

void AddRecordEntry(SText &t, const SWriter &w, const SHulTableType &sType, const char *pszTable, unsigned int i,
                    void *pRecord, unsigned int nFrameCount)
{
    // One-line types put all fields between braces separated by commas. Other types put each field
    // on its own line ending in a comma.
    t.Add(sType.bOneLine ? "\t{ " : "\t{\n");
    for (unsigned int f = 0; f < sType.nFields; ++f) {
        const SHulField &sField = sType.psFields[f];
        const void *pField = HulFieldAddress(pRecord, sField);
        const void *pArray = HulFieldArray(pField, sField);
        // The array name adds the field's array suffix to the table name and record index. Fields
        // without a suffix never use it.
        const SName sName = MakeName("%s%u%s", pszTable, i, sField.pszArray ? sField.pszArray : "");
        t.Add("%s", sType.bOneLine ? (f ? ", " : "") : "\t\t");
        switch (sField.eKind) {
        case EHulFieldInt:
            t.Add("%d", *(const int *)pField);
            break;
        case EHulFieldLightType:
            t.Add("(EHulLight)%08x", (unsigned)*(const int32_t *)pField);
            break;
        case EHulFieldFloats:
            AddNumbers(t, w, (const float *)pField, sField.nCount);
            break;
        case EHulFieldString:
            // Strings are written with their terminator so the array reads back as a C string. A
            // null string gives 0.
            t.Add("(char*)%s",
                  NameOrZero(pArray && DataArray(w, sName.ac, pArray, strlen((const char *)pArray) + 1), sName));
            break;
        case EHulFieldFrameFloats:
            // Frame data takes 4 bytes per value, as counted by HulFrameFloats. In fixed-point
            // scenes it is typed as int.
            t.Add(w.bFixed ? "(int*)%s" : "(float*)%s",
                  NameOrZero(DataArray(w, sName.ac, pArray, 4 * HulFrameFloats(sField, nFrameCount)), sName));
            break;
        }
        if (!sType.bOneLine)
            t.Add(",\n");
    }
    t.Add(sType.bOneLine ? " },\n" : "\t},\n");
}

// Writes one table with the arrays its records name; false when it has no
// entries (its name is then 0 in the scene record).
bool WriteTable(SWriter &w, SHulScene *psScene, EHulTable eTable, const SName &sTable)
{
    const SHulTableType &sType = g_asHulTables[eTable];
    unsigned char *pTable = *HulTablePointer(psScene, sType);
    unsigned int nCount = *HulTableCount(psScene, sType);
    // Empty or absent tables write nothing, and the scene record then names 0 for them.
    if (!pTable || nCount == 0)
        return false;
    SText t = { nullptr, 0, 0, true };
    for (unsigned int i = 0; i < nCount; ++i) {
        void *pRecord = pTable + (size_t)i * sType.nRecordSize;
        if (eTable == EHulTableMesh)
            AddMeshEntry(t, w, sTable.ac, i, *(SHulMesh *)pRecord);
        else
            AddRecordEntry(t, w, sType, sTable.ac, i, pRecord, psScene->nFrameCount);
    }
    // Every array the entries name has already been written, so the table follows its arrays and
    // each name is defined before use.
    w.bOk = w.bOk && t.bOk;
    fprintf(w.pFile, "const %s %s[%d] =\n{\n%s};\n\n", sType.pszRecord, sTable.ac, nCount, t.Str());
    return true;
}

void WriteSceneRecord(SWriter &w, SHulScene *psScene, const char *pszScene)
{
    // All tables are written before the scene record because its initialiser names them.
    SName asTables[EHulTableCount];
    bool abWritten[EHulTableCount];
    for (int t = 0; t < EHulTableCount; ++t) {
        asTables[t] = MakeName("%s%s", pszScene, g_asHulTables[t].pszTable);
        abWritten[t] = WriteTable(w, psScene, (EHulTable)t, asTables[t]);
    }
    SText t = { nullptr, 0, 0, true };
    t.Add("const SHulScene %s =\n{\n\t", pszScene);
    AddNumbers(t, w, psScene->afBackground, 3);
    t.Add(",\n\t");
    AddNumbers(t, w, psScene->afAmbient, 3);
    t.Add(",\n");
    // Initialisers are positional, so each table gives its count, then its pointer, in table
    // order. The node table is followed by the mesh node count.
    for (int n = 0; n < EHulTableCount; ++n) {
        const SHulTableType &sType = g_asHulTables[n];
        t.Add("\t%d,\n", *HulTableCount(psScene, sType));
        if (n == EHulTableNode)
            t.Add("\t%d,\n", psScene->nMeshNodeCount);
        t.Add("\t(%s*)%s,\n", sType.pszRecord, NameOrZero(abWritten[n], asTables[n]));
    }
    t.Add("\t%d,\n\t0x%08x,\n};\n\n", psScene->nFrameCount, psScene->nFlags);
    w.bOk = w.bOk && t.bOk;
    fputs(t.Str(), w.pFile);
}

const char *BaseName(const char *pszFileName)
{
    const char *psz = pszFileName;
    // Only the part after the last '/' or '\\' is kept. "out/scene.h" gives "scene.h".
    for (const char *p = pszFileName; *p; ++p) {
        if (*p == '\\' || *p == '/')
            psz = p + 1;
    }
    return psz;
}

void MakeIdentifier(char *pszOut, const char *pszBase)
{
    size_t n = 0;
    // Lower-case letters are raised, and anything that is not a letter or digit becomes '_'.
    // "scene.h" becomes "SCENE_H", which is then used as the guard "_SCENE_H_" and, with a "c_"
    // prefix, as the scene record's name.
    for (; pszBase[n] && n < kMaxIdentifier; ++n) {
        char c = pszBase[n];
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        pszOut[n] = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    }
    // pszOut needs room for kMaxIdentifier characters plus the terminator.
    pszOut[n] = 0;
}

} // namespace

bool ZorTModelHul::SaveHeader(const char *pszFileName, const char *pszOptions)
{
    // If the file cannot be opened, the function fails before anything is written.
    FILE *pFile = fopen(pszFileName, "wt+");
    if (!pFile)
        return false;
    SWriter w = { pFile, (nFlags & HUL_SCENE_FIXED_POINT) != 0, true };
    const char *pszBase = BaseName(pszFileName);
    char acId[kMaxIdentifier + 1];
    MakeIdentifier(acId, pszBase);
    time_t nNow = time(nullptr);
    // ctime ends its text with a newline. When it fails, "\n" takes its place so the comment keeps
    // its layout.
    const char *pszNow = ctime(&nNow);

    fprintf(pFile, "/*\n\tHUL header-file, as from ZorTModelHul and thereby ZorMAXExport.\n");
    fprintf(pFile, "\tFile-format version string: \"%s\"\n", kVersion);
    fprintf(pFile, "\tThis code was compiled: %s %s\n\n", __TIME__, __DATE__);
    fputs("\tExport name: \"", pFile);
    PutCommentText(pFile, pszBase);
    fprintf(pFile, "\"\n\tExport time: %s\n", pszNow ? pszNow : "\n");
    fputs("\tExpOpt{\n", pFile);
    // Options are escaped so the comment cannot close early, and ZorTUnescapeHeaderOptions
    // recovers them.
    if (pszOptions)
        PutCommentText(pFile, pszOptions);
    fputs("\t}ExpOpt\n*/\n\n", pFile);
    fprintf(pFile, "#ifndef _%s_\n#define _%s_\n\n\n", acId, acId);
    // The generated initialisers rely on the record types from one of these headers.
    fputs("#if !defined(_ZORTMODELHUL_H_) && !defined(HULSCENE_H)\n"
          "#error Before including this file, you must include a header to define the HUL "
          "structures.\n"
          "#endif\n\n",
          pFile);
    const SName sScene = MakeName("c_%s", acId);
    WriteSceneRecord(w, this, sScene.ac);
    fprintf(pFile, "\n#endif /* (_%s_) */\n\n", acId);
    fputs("/*\n\tEnd of file: ", pFile);
    PutCommentText(pFile, pszBase);
    fputs("\n*/\n", pFile);

    // Success needs three things: no gathered text lost, no stream error, and a successful close.
    // The file is closed in every case.
    bool bOk = w.bOk && !ferror(pFile);
    return fclose(pFile) == 0 && bOk;
}

void ZorTUnescapeHeaderOptions(char *pszText)
{
    char *pOut = pszText;
    for (const char *p = pszText; *p;) {
        char c = *p++;
        *pOut++ = c;
        if (c == '*' && p[0] == '\\' && (p[1] == '/' || p[1] == '\\')) {
            *pOut++ = p[1];
            p += 2;
        }
    }
    *pOut = 0;
}
