// The meta-object compiler through a cache of its outputs. AUTOMOC runs this program in place of
// moc (the configuration points Qt's moc target at it); moc reads all of Qt's headers for every
// header it is given, about half a CPU-second each, while the same moc with the same options, header,
// predefined macros and project headers read gives the same output:
//   key 1: moc, options (build and source folder taken out), header, predefined macros, and the
//          header's path from the output's folder (moc's output includes the header by it)
//          -> the list of project files moc read for them ("<key 1>.deps")
//   key 2: key 1 and the bytes of those files -> moc's output and dependency file
// Paths in the stored dependency files stand relative to the checkout and the build folder, so a
// clone in another folder hits the cache of an earlier one. Anything unexpected runs moc itself.
// One process and no helpers: starting a process costs more than the look-up.
//   lumora-moc-cache moc-arguments...
//   lumora-moc-cache --prune            (keeps the cache under its size)
// Its settings lie next to it, in "<program>.conf" (written by the configuration): moc, moc's
// identity, the cache folder, the checkout, the build folder and the size limit in MB, one a line.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Sha256 {
public:
    void add(const std::string& text) { add(text.data(), text.size()); }
    void add(const char* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            block_[fill_++] = static_cast<uint8_t>(data[i]);
            if (fill_ == 64) {
                compress();
                fill_ = 0;
            }
        }
        length_ += size;
    }
    std::string hex()
    {
        const uint64_t bits = length_ * 8;
        const char one = static_cast<char>(0x80);
        add(&one, 1);
        const char zero = 0;
        while (fill_ != 56)
            add(&zero, 1);
        for (int i = 7; i >= 0; --i)
            block_[fill_++] = static_cast<uint8_t>(bits >> (8 * i));
        compress();
        std::string out;
        char digits[9];
        for (uint32_t h : h_) {
            std::snprintf(digits, sizeof digits, "%08x", h);
            out += digits;
        }
        return out;
    }

private:
    static uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
    void compress()
    {
        static const uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block_[4 * i]) << 24 | uint32_t(block_[4 * i + 1]) << 16 |
                   uint32_t(block_[4 * i + 2]) << 8 | uint32_t(block_[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<uint32_t, 8> v = h_;
        for (int i = 0; i < 64; ++i) {
            const uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
            const uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const uint32_t t2 = s0 + maj;
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (int i = 0; i < 8; ++i)
            h_[i] += v[i];
    }
    std::array<uint32_t, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t block_[64] = {};
    size_t fill_ = 0;
    uint64_t length_ = 0;
};

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Writes through a temporary file and a rename, so that a reader never sees half a file.
bool writeFile(const std::string& path, const std::string& text)
{
    const std::string tmp = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), std::streamsize(text.size())) || !out.flush()) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size())
        out.append(text, pos, hit - pos).append(to);
    out.append(text, pos, std::string::npos);
    return out;
}

struct Settings {
    std::string moc, mocId, cache, source, build;
    uintmax_t limitBytes = 256u << 20;
};

// The build folder before the checkout: it may lie inside it.
std::string toCacheForm(const std::string& text, const Settings& s)
{
    return replaceAll(replaceAll(text, s.build, "<bin>"), s.source, "<src>");
}
std::string fromCacheForm(const std::string& text, const Settings& s)
{
    return replaceAll(replaceAll(text, "<bin>", s.build), "<src>", s.source);
}

bool fileSum(const std::string& path, std::string& sum)
{
    std::string text;
    if (!readFile(path, text))
        return false;
    Sha256 h;
    h.add(text);
    sum = h.hex();
    return true;
}

// Key 2 from key 1 and the bytes of the listed project files (cache form, one a line).
bool secondKey(const std::string& key1, const std::string& list, const Settings& s, std::string& key2)
{
    Sha256 h;
    h.add(key1 + "\n");
    std::istringstream lines(list);
    for (std::string line, sum; std::getline(lines, line);) {
        if (line.empty())
            continue;
        if (!fileSum(fromCacheForm(line, s), sum))
            return false;
        h.add(line + " " + sum + "\n");
    }
    key2 = h.hex();
    return true;
}

void touch(const std::string& path) { utime(path.c_str(), nullptr); }

int runMoc(char** argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int prune(const Settings& s)
{
    struct Entry {
        fs::file_time_type time;
        uintmax_t size;
        fs::path path;
    };
    std::vector<Entry> entries;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(s.cache, error)) {
        if (item.is_regular_file(error))
            entries.push_back({item.last_write_time(error), item.file_size(error), item.path()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    uintmax_t total = 0;
    for (const Entry& entry : entries) {
        total += entry.size;
        if (total > s.limitBytes)
            fs::remove(entry.path, error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Settings s;
    {
        std::string text;
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        const std::string program = length > 0 ? std::string(self, size_t(length)) : std::string(argv[0]);
        if (!readFile(program + ".conf", text))
            return 2;
        std::istringstream lines(text);
        std::string limit;
        std::getline(lines, s.moc);
        std::getline(lines, s.mocId);
        std::getline(lines, s.cache);
        std::getline(lines, s.source);
        std::getline(lines, s.build);
        std::getline(lines, limit);
        if (!limit.empty())
            s.limitBytes = std::stoull(limit) << 20;
    }
    if (std::string(argv[1]) == "--prune")
        return s.cache.empty() ? 0 : prune(s);

    // moc's own argument list, moc first.
    std::vector<char*> mocArgs;
    mocArgs.push_back(s.moc.data());
    for (int i = 1; i < argc; ++i)
        mocArgs.push_back(argv[i]);
    mocArgs.push_back(nullptr);
    auto execMoc = [&]() {
        execv(mocArgs[0], mocArgs.data());
        std::perror(s.moc.c_str());
        return 127;
    };

    // Only the form AUTOMOC uses: an output (-o), a dependency file, the header last.
    std::string output, predefs, norm;
    bool depFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[i + 1];
        else if (arg == "--include" && i + 1 < argc)
            predefs = argv[i + 1];
        else if (arg == "--output-dep-file")
            depFile = true;
        norm += toCacheForm(arg, s) + "\n";
    }
    const std::string input = argv[argc - 1];
    std::string inputSum, predefsSum;
    std::error_code error;
    if (s.cache.empty() || output.empty() || !depFile || !fileSum(input, inputSum) ||
        (!predefs.empty() && !fileSum(predefs, predefsSum)) ||
        (fs::create_directories(s.cache, error), !fs::is_directory(s.cache, error)))
        return execMoc();

    // moc names the header in its output by its path from the output's folder: build folders at
    // different depths below or beside the checkout need different outputs.
    const std::string includePath =
        fs::absolute(input, error).lexically_normal().lexically_relative(
            fs::absolute(output, error).lexically_normal().parent_path()).generic_string();
    Sha256 h1;
    h1.add(s.mocId + "\n" + norm + inputSum + "\n" + predefsSum + "\n" + includePath + "\n");
    const std::string key1 = h1.hex();
    const std::string base = s.cache + "/";
    std::string list, key2, text, dep;
    if (readFile(base + key1 + ".deps", list) && secondKey(key1, list, s, key2) &&
        readFile(base + key2 + ".cpp", text) && readFile(base + key2 + ".d", dep) &&
        writeFile(output + ".d", fromCacheForm(dep, s)) && writeFile(output, text)) {
        touch(base + key1 + ".deps");
        touch(base + key2 + ".cpp");
        touch(base + key2 + ".d");
        return 0;
    }

    const int status = runMoc(mocArgs.data());
    // An output that names a folder of this checkout would not fit another clone: not kept.
    if (status != 0 || !readFile(output, text) || !readFile(output + ".d", dep) ||
        text.find(s.source) != std::string::npos || text.find(s.build) != std::string::npos)
        return status;
    dep = toCacheForm(dep, s);
    // The project files moc read, other than the header and the predefined macros (their bytes
    // are in key 1); the first word names the output.
    const std::string inputForm = toCacheForm(input, s), predefsForm = toCacheForm(predefs, s);
    std::istringstream words(replaceAll(dep, "\\\n", " "));
    std::string word;
    list.clear();
    for (bool first = true; words >> word; first = false) {
        if (first || word == inputForm || word == predefsForm)
            continue;
        if (word.rfind("<src>/", 0) == 0 || word.rfind("<bin>/", 0) == 0)
            list += word + "\n";
    }
    if (secondKey(key1, list, s, key2) && writeFile(base + key2 + ".cpp", text) &&
        writeFile(base + key2 + ".d", dep))
        writeFile(base + key1 + ".deps", list);
    return 0;
}
