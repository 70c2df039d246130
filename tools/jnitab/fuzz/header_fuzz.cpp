/* libFuzzer target for JNITAB's header reader: the first byte gives the
 * number of headers (1 to 3), the rest their text, one header after another
 * separated by form feeds (the comment state and the class name carry over
 * from one header to the next, as they do in a run). The tool runs as a
 * build runs it, on files; when it succeeds, its table must hold names that
 * the headers declare after "JNICALL ", sorted byte-wise and no longer than
 * their field; when it fails, it must leave no table. */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern "C" int jnitabMain(int argc, char **argv);

namespace {

const size_t kMaxName = 255;

std::filesystem::path gFolder;

void removeFolder()
{
    std::error_code error;
    std::filesystem::remove_all(gFolder, error);
}

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/* The names of the table's rows: "   { \"name\", (unsigned int) name },  ",
 * the name in both places as it stands in the header. */
std::vector<std::string> tableNames(const std::string &table)
{
    static const std::string kHead = "   { \"", kMiddle = "\", (unsigned int) ", kTail = " },  ";
    std::vector<std::string> names;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, kHead.size(), kHead) != 0)
            continue;
        const size_t fixed = kHead.size() + kMiddle.size() + kTail.size();
        const size_t length = line.size() >= fixed ? (line.size() - fixed) / 2 : 0;
        const std::string name = line.substr(kHead.size(), length);
        if (line != kHead + name + kMiddle + name + kTail)
            std::abort();
        names.push_back(name);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp ? temp : "/tmp") + "/jnitab-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    gFolder = pattern;
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int headerCount = 1 + data[0] % 3;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);

    std::vector<std::string> arguments = { "JNITAB" };
    size_t start = 0;
    for (int h = 0; h < headerCount; ++h) {
        size_t end = h + 1 < headerCount ? text.find('\f', start) : std::string::npos;
        if (end == std::string::npos)
            end = text.size();
        const std::filesystem::path header = gFolder / ("header" + std::to_string(h));
        std::ofstream(header, std::ios::binary) << text.substr(start, end - start);
        arguments.push_back("-h:" + header.string());
        start = end < text.size() ? end + 1 : end;
    }
    const std::filesystem::path output = gFolder / "lookup.cpp";
    std::filesystem::remove(output);
    arguments.push_back("-out:" + output.string());

    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status = jnitabMain(int(argv.size() - 1), argv.data());

    if (status != EXIT_SUCCESS) {
        if (std::filesystem::exists(output))
            std::abort();
        return 0;
    }
    const std::vector<std::string> names = tableNames(readFile(output));
    if (names.empty())
        std::abort();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() > kMaxName || names[i].compare(0, 5, "Java_") != 0 ||
            text.find("JNICALL " + names[i]) == std::string::npos)
            std::abort();
        if (i > 0 && std::strcmp(names[i - 1].c_str(), names[i].c_str()) > 0)
            std::abort();
    }
    return 0;
}
