/*
 * Keeps every export option in one table of rows, each naming a key, where its value lives in
 * SExportOptions, its reset value and its allowed range, so the constructor, WriteOptionsText and
 * ParseOptionsText all walk the same list in the same order. Parsing applies key=value lines
 * through ApplyOption, then sets the upper bits of each enable field from its row. LoadOptions
 * picks a reader by the file's extension, and the readers for exported files drop the post-export
 * keys before parsing. LoadExportOptions combines the target file with the plug-in configuration
 * file.
 */
#include "export_options.h"

#include <max.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "plugin_settings.h"

namespace {

/* The largest text read back from a file. */
constexpr size_t kOptionsTextMax = 10239;

// EString rows use pString, EInt rows use pInt, and the two vector kinds use pVc or, when it is
// null, nUVW.
enum class EOptionKind { EString, EInt, EVcType, EVcEnable };

/* One option: its key, where it lives in the record, its reset value and
 * the values a text may give it. Enable rows also carry the bits forced
 * after every parse. */
struct SOptionRow {
    std::string key;
    EOptionKind eKind;
    std::string SExportOptions::*pString = nullptr;
    int SExportOptions::*pInt = nullptr;
    SVcOpt SExportOptions::*pVc = nullptr; /* null for a UVW channel */
    // Index into psVcOptUVW, 0 to 7, used only when pVc is null; -1 on every other row.
    int nUVW = -1;
    int nReset = 0;
    // Both limits are inclusive; rows that give none accept any 32-bit value.
    int nMin = INT_MIN;
    int nMax = INT_MAX;
    // ORed into an enable value after its low four bits are kept, at the end of each parse; 0 on
    // rows that are not enable rows.
    int nForced = 0;
};

// Resolves a vector row to its SVcOpt: the named member, or UVW channel nUVW when pVc is null.
SVcOpt &Vector(SExportOptions &options, const SOptionRow &row)
{
    return row.pVc ? options.*row.pVc : options.psVcOptUVW[row.nUVW];
}

const SVcOpt &Vector(const SExportOptions &options, const SOptionRow &row)
{
    return row.pVc ? options.*row.pVc : options.psVcOptUVW[row.nUVW];
}

/* The value of a number option. */
int GetValue(const SExportOptions &options, const SOptionRow &row)
{
    // Callers use this only on number rows; the default branch reads through pInt, which string
    // rows leave null.
    switch (row.eKind) {
    case EOptionKind::EVcType:
        return Vector(options, row).eType;
    case EOptionKind::EVcEnable:
        return Vector(options, row).nEnable;
    default:
        return options.*row.pInt;
    }
}

void SetValue(SExportOptions &options, const SOptionRow &row, int nValue)
{
    switch (row.eKind) {
    case EOptionKind::EVcType:
        // The value has passed the row's 1 to 14 range check in ApplyOption or is the row's reset
        // value.
        Vector(options, row).eType = static_cast<EZorTDataType>(nValue);
        break;
    case EOptionKind::EVcEnable:
        Vector(options, row).nEnable = nValue;
        break;
    default:
        options.*row.pInt = nValue;
        break;
    }
}

/* The rows of a vertex vector: its type and its component switches. Vectors
 * whose w is never offered reset to 0x87 and keep 0x80 forced; the others
 * reset to 0x0F. */
void AddVector(std::vector<SOptionRow> &rows, const std::string &key, SVcOpt SExportOptions::*pVc, int nUVW,
               EZorTDataType eReset, int nEnableReset)
{
    // Only bit 7 of the reset becomes forced: 0x87 and 0x83 give 0x80, while 0x0F gives 0, so
    // colour and bone vectors keep bits 4 to 7 clear after a parse.
    const int nForced = nEnableReset & 0x80;
    rows.push_back({ key + ".eType", EOptionKind::EVcType, nullptr, nullptr, pVc, nUVW, eReset, 1, 14 });
    // The enable row accepts any 32-bit value; ParseOptionsText then keeps only bits 0 to 3 and
    // adds the forced bit.
    rows.push_back({ key + ".nEnable", EOptionKind::EVcEnable, nullptr, nullptr, pVc, nUVW, nEnableReset, INT_MIN,
                     INT_MAX, nForced });
}

/* Every option, in the order of the options text. */
const std::vector<SOptionRow> &OptionTable()
{
    // Built once, on first use, as a function-local static and shared by every later call; the
    // vector never changes afterwards, so the row pointers that FindOption returns stay valid.
    static const std::vector<SOptionRow> rows = [] {
        std::vector<SOptionRow> r;
        for (auto [key, pString] : { std::pair{ "sClPostTarget", &SExportOptions::sClPostTarget },
                                     std::pair{ "sClPostArgs", &SExportOptions::sClPostArgs },
                                     std::pair{ "sClPostCWD", &SExportOptions::sClPostCWD } })
            r.push_back({ key, EOptionKind::EString, pString });

        struct {
            const char *key;
            int SExportOptions::*pInt;
            int nReset, nMin, nMax;
        } const ints[] = {
            { "bFixedPoint", &SExportOptions::bFixedPoint, 0, 0, 1 },
            { "bIndexed", &SExportOptions::bIndexed, 1, 0, 1 },
            { "bInterleaved", &SExportOptions::bInterleaved, 0, 0, 1 },
            { "bSortVtx", &SExportOptions::bSortVtx, 0, 0, 1 },
            { "bTangentSpace", &SExportOptions::bTangentSpace, 0, 0, 1 },
            { "cS", &SExportOptions::cS, 0, 0, 2 },
            { "dwBoneLimit", &SExportOptions::dwBoneLimit, 8, 0, 256 },
            { "ePrimType", &SExportOptions::ePrimType, 0, 0, 1 },
            { "eTriSort", &SExportOptions::eTriSort, 0, 0, 3 },
            { "exportBoneGeometry", &SExportOptions::exportBoneGeometry, 0, 0, 1 },
            { "exportControllers", &SExportOptions::exportControllers, 0, 0, 1 },
            { "exportGeom", &SExportOptions::exportGeom, 1, 0, 1 },
            { "exportMappingChannel", &SExportOptions::exportMappingChannel, 1, 0, 1 },
            { "exportMaterials", &SExportOptions::exportMaterials, 1, 0, 1 },
            { "exportNormals", &SExportOptions::exportNormals, 1, 0, 1 },
            { "exportObjectSpace", &SExportOptions::exportObjectSpace, 1, 0, 1 },
            { "exportSkin", &SExportOptions::exportSkin, 0, 0, 1 },
            { "exportSplines", &SExportOptions::exportSplines, 0, 0, 1 },
            { "exportVertexColor", &SExportOptions::exportVertexColor, 0, 0, 1 },
        };
        for (const auto &i : ints)
            r.push_back({ i.key, EOptionKind::EInt, nullptr, i.pInt, nullptr, -1, i.nReset, i.nMin, i.nMax });

        // UVW channels reset to 0x83: x and y are exported and bit 7 marks w as not offered.
        for (int n = 0; n < 8; ++n)
            AddVector(r, "psVcOptUVW[" + std::to_string(n) + "]", nullptr, n, EZorTDataFloat, 0x83);

        // staticFrame takes the row defaults: reset 0 and the full int range.
        r.push_back({ "staticFrame", EOptionKind::EInt, nullptr, &SExportOptions::staticFrame });
        struct {
            const char *key;
            SVcOpt SExportOptions::*pVc;
            EZorTDataType eReset;
            int nEnableReset;
        } const vectors[] = {
            { "sVcOptBin", &SExportOptions::sVcOptBin, EZorTDataFloat, 0x87 },
            { "sVcOptBoneInd", &SExportOptions::sVcOptBoneInd, EZorTDataInt, 0x0F },
            { "sVcOptBoneWt", &SExportOptions::sVcOptBoneWt, EZorTDataFloat, 0x0F },
            { "sVcOptCol", &SExportOptions::sVcOptCol, EZorTDataARGB, 0x0F },
            { "sVcOptNor", &SExportOptions::sVcOptNor, EZorTDataFloat, 0x87 },
            { "sVcOptPos", &SExportOptions::sVcOptPos, EZorTDataFloat, 0x87 },
            { "sVcOptTan", &SExportOptions::sVcOptTan, EZorTDataFloat, 0x87 },
        };
        for (const auto &v : vectors)
            AddVector(r, v.key, v.pVc, -1, v.eReset, v.nEnableReset);
        return r;
    }();
    return rows;
}

// String rows form the post-export command and every other row is a setting, so a keys mask of
// kSettingKeys alone never changes the command.
unsigned KeyGroup(const SOptionRow &row)
{
    return row.eKind == EOptionKind::EString ? kPostExportKeys : kSettingKeys;
}

/* The C rule of atoi (leading white space, a sign, the leading digits, 0
 * when there are none), but false for a value outside 32 bits. */
bool ParseDecimal(std::string_view text, int &value)
{
    // Examples: "  -12abc" gives -12; "abc" and "" give 0 and return true; "2147483648" returns
    // false; "-2147483648" gives INT_MIN.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        bNegative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + (text[i] - '0');
        // Stopping as soon as the magnitude passes 2147483648 keeps n from overflowing on a long
        // run of digits.
        if (n > -static_cast<long long>(INT_MIN))
            return false;
    }
    if (bNegative)
        n = -n;
    // 2147483648 can only be judged once the sign is known: negated it is allowed, positive it is
    // refused.
    if (n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

void ApplyOption(SExportOptions &options, const SOptionRow &row, std::string_view value)
{
    if (row.eKind == EOptionKind::EString) {
        // The whole rest of the line is the value, spaces and any '\r' included.
        options.*row.pString = value;
        return;
    }
    int n = 0;
    // A refused number keeps the current value; text with no digits reads as 0, which must still
    // lie inside the row's range.
    if (ParseDecimal(value, n) && n >= row.nMin && n <= row.nMax)
        SetValue(options, row, n);
}

const SOptionRow *FindOption(std::string_view key)
{
    // Linear search with an exact, case-sensitive match; no key appears twice in the table.
    for (const SOptionRow &row : OptionTable())
        if (row.key == key)
            return &row;
    return nullptr;
}

std::string Extension(const std::string &fileName)
{
    // Only the last dot counts and the result is lowercased, so "Scene.V2.CFG" gives "cfg" and a
    // name with no dot gives an empty string.
    const size_t nDot = fileName.rfind('.');
    if (nDot == std::string::npos)
        return {};
    std::string ext = fileName.substr(nDot + 1);
    for (char &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool LoadConfigFile(SExportOptions &options, const std::string &fileName, unsigned keys)
{
    FILE *pFile = std::fopen(fileName.c_str(), "rb");
    if (!pFile)
        return false;
    // At most kOptionsTextMax bytes are read; anything past that is ignored.
    std::vector<char> buffer(kOptionsTextMax);
    const size_t nRead = std::fread(buffer.data(), 1, buffer.size(), pFile);
    std::fclose(pFile);
    // An empty file counts as read and leaves the options unchanged.
    if (nRead == 0)
        return true;
    // strnlen cuts the text at the first NUL byte; the text stored in sOptionsText is then the
    // text that gets parsed.
    options.sOptionsText.assign(buffer.data(), strnlen(buffer.data(), nRead));
    ParseOptionsText(options, options.sOptionsText.c_str(), keys);
    return true;
}

/* The options text of a C header sits between the lines "\tExpOpt{" and
 * "\t}ExpOpt" of its comment head. */
bool LoadHeaderFile(SExportOptions &options, const std::string &fileName, unsigned keys)
{
    FILE *pFile = std::fopen(fileName.c_str(), "rb");
    if (!pFile)
        return false;
    // sOptionsText is rebuilt from the block; if the end marker never appears, it keeps the lines
    // gathered so far but is not parsed.
    options.sOptionsText.clear();
    std::vector<char> line(kOptionsTextMax + 1);
    bool bInside = false, bEnded = false;
    while (!bEnded && std::fgets(line.data(), static_cast<int>(line.size()), pFile)) {
        size_t nLength = std::strlen(line.data());
        // A CRLF ending becomes LF, so the marker comparisons below match files with either line
        // ending.
        if (nLength >= 2 && line[nLength - 2] == '\r' && line[nLength - 1] == '\n') {
            line[nLength - 2] = '\n';
            line[--nLength] = '\0';
        }
        // A marker must be a whole line, tab and newline included; lines before the start marker
        // are skipped, and reading stops at the end marker.
        if (!bInside)
            bInside = std::strcmp(line.data(), "\tExpOpt{\n") == 0;
        else if (std::strcmp(line.data(), "\t}ExpOpt\n") == 0)
            bEnded = true;
        else
            options.sOptionsText.append(line.data(), nLength);
    }
    std::fclose(pFile);
    if (!bEnded)
        return false;
    ParseOptionsText(options, options.sOptionsText.c_str(), keys);
    return true;
}

/* The options block of a binary scene file; the text is cut to the buffer. */
bool LoadBinaryFile(SExportOptions &options, const std::string &fileName, unsigned keys)
{
    // One byte past what LoadBinary may fill stays NUL, so the buffer always ends as a C string.
    std::vector<char> buffer(kOptionsTextMax + 1, '\0');
    ZorTModelHul model{};
    const bool bRead = model.LoadBinary(fileName.c_str(), buffer.data(), kOptionsTextMax);
    // The model is released before its result is checked, so it is released on both outcomes.
    model.Release();
    if (!bRead)
        return false;
    buffer[kOptionsTextMax] = '\0';
    ParseOptionsText(options, buffer.data(), keys);
    return true;
}

} // namespace

SExportOptions::SExportOptions()
{
    // Each row resets its own value; sOptionsText and the per-export fields keep their member
    // defaults.
    for (const SOptionRow &row : OptionTable()) {
        if (row.eKind == EOptionKind::EString)
            (this->*row.pString).clear();
        else
            SetValue(*this, row, row.nReset);
    }
}

// Appends without clearing text, so a caller that wants only this record's text must start from an
// empty string.
void WriteOptionsText(const SExportOptions &options, std::string &text)
{
    for (const SOptionRow &row : OptionTable()) {
        if (row.eKind == EOptionKind::EString) {
            const std::string &value = options.*row.pString;
            // An empty string is left out because the parser skips a line with nothing after '='
            // anyway; number rows are always written.
            if (!value.empty())
                text += row.key + "=" + value + "\n";
        } else {
            text += row.key + "=" + std::to_string(GetValue(options, row)) + "\n";
        }
    }
}

void ParseOptionsText(SExportOptions &options, const char *pszText, unsigned keys)
{
    // A null text returns before the enable fix-up below; any other text, an empty one included,
    // gets the fix-up.
    if (!pszText)
        return;
    std::string_view text(pszText);
    while (!text.empty()) {
        if (text.front() == '\n') {
            text.remove_prefix(1);
            continue;
        }
        // A line runs to the next '\n' or to the end, and empty lines were skipped above; a later
        // line for the same key overwrites an earlier one.
        const size_t nEnd = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, nEnd);
        text.remove_prefix(nEnd);
        const size_t nEquals = line.find('=');
        // Skips a line with no '=', an empty key or an empty value; the value starts after the
        // first '=', so "sClPostArgs=a=b" sets "a=b".
        if (nEquals == std::string_view::npos || nEquals == 0 || nEquals + 1 == line.size())
            continue;
        const SOptionRow *pRow = FindOption(line.substr(0, nEquals));
        // Unknown keys, and keys outside the requested groups, are ignored.
        if (pRow && (KeyGroup(*pRow) & keys))
            ApplyOption(options, *pRow, line.substr(nEquals + 1));
    }
    // Example: sVcOptPos.nEnable=255 leaves (0xFF & 0x0F) | 0x80 = 0x8F, while
    // sVcOptCol.nEnable=255 leaves 0x0F.
    for (const SOptionRow &row : OptionTable())
        if (row.eKind == EOptionKind::EVcEnable)
            SetValue(options, row, (GetValue(options, row) & 0x0F) | row.nForced);
}

bool LoadOptions(SExportOptions &options, const std::string &fileName, unsigned keys)
{
    const std::string ext = Extension(fileName);
    // A file with any other extension is not opened and returns false.
    if (ext == "cfg")
        return LoadConfigFile(options, fileName, keys);
    if (ext == "h")
        return LoadHeaderFile(options, fileName, keys & ~kPostExportKeys);
    if (ext == "hul")
        return LoadBinaryFile(options, fileName, keys & ~kPostExportKeys);
    return false;
}

bool SaveOptions(SExportOptions &options, const std::string &fileName)
{
    // Cleared first because WriteOptionsText appends; sOptionsText holds the new text even when
    // the file cannot be written.
    options.sOptionsText.clear();
    WriteOptionsText(options, options.sOptionsText);
    FILE *pFile = std::fopen(fileName.c_str(), "wb");
    if (!pFile)
        return false;
    const size_t nWritten = std::fwrite(options.sOptionsText.data(), 1, options.sOptionsText.size(), pFile);
    const bool bClosed = std::fclose(pFile) == 0;
    // A short write or a failed close each count as failure.
    return nWritten == options.sOptionsText.size() && bClosed;
}

std::string GetConfigFilePath()
{
    return std::string(GetCOREInterface()->GetDir(APP_PLUGCFG_DIR)) + kPathSeparator + kPluginName + ".cfg";
}

void LoadExportOptions(SExportOptions &options, const std::string &targetName)
{
    const std::string configPath = GetConfigFilePath();
    // A target with a .cfg extension may set the command too; the command from the configuration
    // file then replaces it.
    if (LoadOptions(options, targetName))
        LoadOptions(options, configPath, kPostExportKeys);
    else
        LoadOptions(options, configPath);
}
