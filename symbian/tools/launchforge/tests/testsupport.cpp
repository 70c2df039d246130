/*
 * Gives the tests file reads and writes that throw on failure, and little-endian reads and writes
 * bounded by vector::at. It also provides a temporary folder that removes itself, a shell script
 * that records its arguments, an exactly sized heap copy of an image, and a byte-wise comparison
 * of two images.
 */
#include "testsupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

Bytes readBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened throws instead of reading as empty.
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string readText(const fs::path &path)
{
    Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> readLines(const fs::path &path)
{
    std::istringstream in(readText(path));
    std::vector<std::string> lines;
    // getline splits only on '\n', so a '\r' stays at the end of a line. A final line without a
    // newline is still kept.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void writeBytes(const fs::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also shows here, since writing to an unopened stream sets its error state.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void writeText(const fs::path &path, const std::string &text)
{
    writeBytes(path, Bytes(text.begin(), text.end()));
}

fs::path fixture(const std::string &name)
{
    return fs::path(LAUNCHFORGE_FIXTURES) / name;
}

uint32_t le32(const Bytes &bytes, size_t offset)
{
    // The top byte is widened to uint32_t first. As a promoted int, a byte of 0x80 or more shifted
    // left by 24 would overflow.
    return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
           static_cast<uint32_t>(bytes.at(offset + 3)) << 24;
}

void putLe16(Bytes &bytes, size_t offset, uint16_t value)
{
    // at() throws std::out_of_range for an offset past the end instead of writing there.
    bytes.at(offset) = static_cast<unsigned char>(value);
    bytes.at(offset + 1) = static_cast<unsigned char>(value >> 8);
}

void putLe32(Bytes &bytes, size_t offset, uint32_t value)
{
    putLe16(bytes, offset, static_cast<uint16_t>(value));
    putLe16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

void appendLe16(Bytes &bytes, uint16_t value)
{
    bytes.resize(bytes.size() + 2);
    putLe16(bytes, bytes.size() - 2, value);
}

void appendLe32(Bytes &bytes, uint32_t value)
{
    bytes.resize(bytes.size() + 4);
    putLe32(bytes, bytes.size() - 4, value);
}

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "launchforge-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, so pattern then names it.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // Using the error-code overload keeps the destructor from throwing.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void writeElftranStandIn(const fs::path &dir, int exitCode)
{
    fs::path script = dir / "elftran.exe";
    writeText(script, "#!/bin/sh\n"
                      "here=$(dirname \"$0\")\n"
                      "for arg in \"$@\"; do printf '%s\\n' \"$arg\"; done > \"$here/elftran.log\"\n"
                      "eval last=\\${$#}\n"
                      "cp \"$last\" \"$here/translated.bin\"\n"
                      "exit " +
                          std::to_string(exitCode) + "\n");
    // The script needs execute permission to be run; other users get no access.
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

ExactBuffer::ExactBuffer(const Bytes &bytes) : data_(new unsigned char[bytes.size()]), size_(bytes.size())
{
    std::copy(bytes.begin(), bytes.end(), data_.get());
}

std::vector<size_t> changedOffsets(const Bytes &before, const Bytes &after)
{
    // Different sizes throw, because the offsets could not be paired. Otherwise the offsets come
    // back in ascending order.
    if (before.size() != after.size())
        throw std::runtime_error("images differ in size");
    std::vector<size_t> offsets;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            offsets.push_back(i);
    return offsets;
}
