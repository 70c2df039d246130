// Files, folders and fixtures shared by the launchforge tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

Bytes readBytes(const std::filesystem::path &path);
std::string readText(const std::filesystem::path &path);
std::vector<std::string> readLines(const std::filesystem::path &path);
void writeBytes(const std::filesystem::path &path, const Bytes &bytes);
void writeText(const std::filesystem::path &path, const std::string &text);

// A file made from assembler sources in the build.
std::filesystem::path fixture(const std::string &name);

uint32_t le32(const Bytes &bytes, size_t offset);
void putLe16(Bytes &bytes, size_t offset, uint16_t value);
void putLe32(Bytes &bytes, size_t offset, uint32_t value);
void appendLe16(Bytes &bytes, uint16_t value);
void appendLe32(Bytes &bytes, uint32_t value);

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Puts a stand-in "elftran.exe" into dir. It writes its arguments, one a
// line, to dir/elftran.log, copies the file named by its last argument to
// dir/translated.bin and exits with exitCode.
void writeElftranStandIn(const std::filesystem::path &dir, int exitCode);

// A heap copy of exactly the image's size, so that AddressSanitizer reports
// any access past its end.
class ExactBuffer {
public:
    explicit ExactBuffer(const Bytes &bytes);
    unsigned char *data() { return data_.get(); }
    size_t size() const { return size_; }
    Bytes bytes() const { return Bytes(data_.get(), data_.get() + size_); }

private:
    std::unique_ptr<unsigned char[]> data_;
    size_t size_;
};

// Offsets at which two images of the same size differ.
std::vector<size_t> changedOffsets(const Bytes &before, const Bytes &after);
