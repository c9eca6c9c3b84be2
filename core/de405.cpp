#include "core/de405.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <zlib.h>

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/messages.h"
#include "core/stat_state.h"

namespace {

constexpr const char* kNoDateText = JplNoDateText;
constexpr const char* kNoDateTitle = JplNoDateTitle;
constexpr const char* kEvalFaultText = "Ошибка чтения файлов JPL";
constexpr const char* kEvalFaultTitle = "Orvane7";

// Start JDs of the 20-year files 1600, 1620, ..., 2180 and the end of the last one.
constexpr int kFirstYear = 1600;
constexpr int kFileCount = 30;
constexpr std::array<double, kFileCount + 1> kFileStart = {
    2305424.5, 2312752.5, 2320048.5, 2327344.5, 2334640.5, 2341968.5, 2349264.5, 2356560.5,
    2363856.5, 2371184.5, 2378480.5, 2385776.5, 2393104.5, 2400400.5, 2407696.5, 2414992.5,
    2422320.5, 2429616.5, 2436912.5, 2444208.5, 2451536.5, 2458832.5, 2466128.5, 2473456.5,
    2480752.5, 2488048.5, 2495344.5, 2502672.5, 2509968.5, 2517264.5, 2524592.5};

int16_t RecordsInFile(int32_t year) {
    switch (year) {
        case 1680: case 1760: case 1820: case 1900: case 1980: case 2040: case 2120: case 2180:
            return 230;
        default:
            return 229;
    }
}

// The open file, read as whitespace-separated items through a buffer of its own.
class DeFile {
public:
    ~DeFile() { Close(); }
    bool Open(const std::filesystem::path& path) {
        Close();
        f_ = std::fopen(path.c_str(), "rb");
        pos_ = len_ = 0;
        lineStart_ = true;
        return f_ != nullptr;
    }
    // Reads `bytes` (kept by the caller while open) as the file's content.
    void OpenMemory(std::string_view bytes) {
        Close();
        mem_ = bytes;
        memOpen_ = true;
        lineStart_ = true;
    }
    void Close() {
        if (f_) std::fclose(f_);
        f_ = nullptr;
        memOpen_ = false;
        mem_ = {};
        pos_ = len_ = 0;
    }
    bool IsOpen() const { return f_ != nullptr || memOpen_; }
    // The byte offset of the next character to be read (a file on disk only).
    long Tell() const {
        const long at = f_ ? std::ftell(f_) : -1;
        return at < 0 ? -1 : at - static_cast<long>(len_ - pos_);
    }
    // Goes to byte `offset` of a file on disk, as at the start of a line.
    bool Seek(long offset) {
        if (!f_ || std::fseek(f_, offset, SEEK_SET) != 0) return false;
        pos_ = len_ = 0;
        lineStart_ = true;
        return true;
    }
    // Takes the line end that follows (CR LF, LF or CR).
    void SkipLineEnd() {
        if (pos_ == len_ && !Fill()) return;
        const char c = buf_[pos_];
        if (c != '\r' && c != '\n') return;
        ++pos_;
        lineStart_ = true;
        if (c == '\r' && (pos_ < len_ || Fill()) && buf_[pos_] == '\n') ++pos_;
    }
    // Whether a line end (or the start of the file) came before the item read last.
    bool ItemStartedLine() const { return startedLine_; }
    // Skips the blanks after an item; true when the line ends there (or the file does).
    bool AtLineEnd() {
        for (;;) {
            if (pos_ == len_ && !Fill()) return true;
            const char c = buf_[pos_];
            if (c == '\r' || c == '\n') return true;
            if (!IsBlank(c)) return false;
            ++pos_;
        }
    }

    // The next item as a double ("D" or "d" taken as the exponent letter, a leading "+" allowed).
    bool ReadDouble(double& v) {
        char tok[kMaxItem + 1];
        std::size_t n = 0;
        if (!NextItem(tok, n)) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (tok[i] == 'D' || tok[i] == 'd') tok[i] = 'E';
        return ParseReal(std::string_view(tok, n), v);
    }
    // The next item as a whole number within the range of an Integer.
    bool ReadInt16(int16_t& v) {
        char tok[kMaxItem + 1];
        std::size_t n = 0;
        if (!NextItem(tok, n)) return false;
        const char* b = tok;
        if (*b == '+') ++b;
        const char* e = tok + n;
        auto r = std::from_chars(b, e, v);
        return r.ec == std::errc() && r.ptr == e;
    }

private:
    static constexpr std::size_t kMaxItem = 64;
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    bool Fill() {
        if (memOpen_) {
            len_ = mem_.copy(buf_.data(), buf_.size());
            mem_.remove_prefix(len_);
        } else {
            if (!f_) return false;
            len_ = std::fread(buf_.data(), 1, buf_.size(), f_);
        }
        pos_ = 0;
        return len_ > 0;
    }
    // Copies the next item into tok; false at the end of the file or for an item longer than kMaxItem.
    bool NextItem(char* tok, std::size_t& n) {
        n = 0;
        for (;;) {
            if (pos_ == len_ && !Fill()) return false;
            const char c = buf_[pos_];
            if (!IsBlank(c)) break;
            if (c == '\r' || c == '\n') lineStart_ = true;
            ++pos_;
        }
        startedLine_ = lineStart_;
        lineStart_ = false;
        for (;;) {
            if (pos_ == len_ && !Fill()) break;
            const char c = buf_[pos_];
            if (IsBlank(c)) break;
            if (n == kMaxItem) return false;
            tok[n++] = c;
            ++pos_;
        }
        tok[n] = '\0';
        return n > 0;
    }

    std::FILE* f_ = nullptr;
    bool memOpen_ = false;
    std::string_view mem_;  // the bytes not yet taken into buf_
    std::array<char, 1 << 16> buf_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool lineStart_ = true;    // nothing but blanks since the last line end
    bool startedLine_ = false;
};

std::filesystem::path gFolder;
std::filesystem::path gSetUpScript = "scripts/setup-jpl.sh";
// The years whose files scripts/setup-jpl.sh writes (converted from the binary DE405 that Debian ships).
constexpr int kConvertedFirstYear = 1960;
constexpr int kConvertedLastYear = 2040;
// The file that the last failed attempt could not use: its year (0 when none), and whether it is there but
// damaged (else it is not there at all).
int32_t gFaultYear = 0;
bool gFaultDamaged = false;
DeFile gFile;
int32_t gFileYear = 0;      // the year of the open file on disk; 0 for none or for bytes in memory
bool gRecordReady = false;  // a record was read in full and nothing has failed since
int gRecordsRead = 0;       // records read from the open file

bool KnownYear(int32_t year) {
    return year >= kFirstYear && year < kFirstYear + 20 * kFileCount && (year - kFirstYear) % 20 == 0;
}

// The row of kFileStart of a known year.
int RowOf(int32_t year) { return (year - kFirstYear) / 20; }

void RefuseDate() { CoreMsg(JplWithMissingFile(kNoDateText), kNoDateTitle); }

// A path as one word of a shell command: as it stands when it holds nothing the shell reads otherwise,
// else in single quotes.
std::string ShellWord(const std::string& s) {
    bool plain = !s.empty();
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        plain = plain && (u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("/._-+,:@%").find(c) != std::string_view::npos);
    }
    if (plain) return s;
    std::string quoted = "'";
    for (const char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool EvalFault() {
    CoreMsg(kEvalFaultText, kEvalFaultTitle);
    return false;
}

// A read that failed: nothing usable stays in memory and the file is closed. A file on disk that failed
// before its last record (or that holds records out of place) is damaged. With `report` the date message
// is shown; without it the caller says what failed.
bool ReadFailed(bool report, bool damaged = false) {
    if (gFileYear != 0 && (damaged || gRecordsRead < RecordsInFile(gFileYear))) {
        gFaultYear = gFileYear;
        gFaultDamaged = true;
    }
    gRecordReady = false;
    JplClose();
    if (report) RefuseDate();
    return false;
}

// One record from `f` into rec[1..ncoef], its header into `number` and `count`. False when the file ends
// inside it or it breaks the layout: a header that is not the record number `expected` and the count of
// coefficients (the numbers of the record but the two of padding) alone on their line, or a line that does
// not hold exactly three numbers (a number missing or one too many shifts every coefficient after it).
bool ParseRecord(DeFile& f, int ncoef, int expected, std::vector<double>& rec, int16_t& number, int16_t& count) {
    if (!f.ReadInt16(number) || !f.ItemStartedLine() || !f.ReadInt16(count) || f.ItemStartedLine() || !f.AtLineEnd())
        return false;
    if (number != expected || count != ncoef - 2) return false;
    for (int i = 1; i <= ncoef; ++i) {
        if (!f.ReadDouble(rec[i]) || f.ItemStartedLine() != ((i - 1) % 3 == 0)) return false;
        if ((i % 3 == 0 || i == ncoef) && !f.AtLineEnd()) return false;
    }
    return true;
}

// Whether a record (its numbers in rec[1..]) holds `jd`, at its start, inside or at its end.
bool HoldsDate(const std::vector<double>& rec, double jd) { return rec[1] <= jd && jd <= rec[2]; }

// The CRC-32 of all of `file`; false when it cannot be read to its end.
bool FileCrc32(const std::filesystem::path& file, uint32_t& crc) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    std::vector<char> buf(std::size_t{1} << 20);
    crc = 0;
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;) crc = JplCrc32({buf.data(), n}, crc);
    const bool read = std::ferror(f) == 0;
    std::fclose(f);
    return read;
}

// The checksum that the record of `folder` gives for its file `name` (the last line for it counts); false
// when no line gives one. A line that is not a name, blanks and eight hex digits is passed over.
bool RecordedCrc32(const std::filesystem::path& folder, const std::string& name, uint32_t& crc) {
    std::ifstream in(folder / JplChecksumsName, std::ios::binary);
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t blank = line.find_last_of(" \t");
        if (line.empty() || line[0] == ';' || blank == std::string::npos) continue;
        const std::string_view digits = std::string_view(line).substr(blank + 1);
        const std::size_t nameEnd = line.find_last_not_of(" \t", blank);
        if (nameEnd == std::string::npos || line.compare(0, nameEnd + 1, name) != 0 || digits.size() != 8) continue;
        uint32_t v = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) continue;
        crc = v;
        found = true;
    }
    return found;
}

// What the record of checksums says of the file `name` of `folder`.
enum class Recorded { No, Same, Changed };
Recorded CompareWithRecord(const std::filesystem::path& folder, const std::string& name) {
    uint32_t recorded = 0, crc = 0;
    if (!RecordedCrc32(folder, name, recorded)) return Recorded::No;
    return FileCrc32(folder / name, crc) && crc == recorded ? Recorded::Same : Recorded::Changed;
}

}  // namespace

void SetJplFolder(const std::filesystem::path& folder) { gFolder = folder; }

const std::filesystem::path& JplFolder() { return gFolder; }

void SetJplSetUpScript(const std::filesystem::path& script) { gSetUpScript = script; }

std::string JplWithMissingFile(std::string text) {
    const int32_t year = gFaultYear;
    gFaultYear = 0;
    if (year == 0) return text;
    const std::string name = "ascp" + std::to_string(year) + ".405";
    const std::string folder = gFolder.empty() ? std::string("JPL") : gFolder.string();
    const bool converted = JplIsConvertedYear(year);
    const std::string command = "bash " + ShellWord(gSetUpScript.string()) + " " + ShellWord(folder);
    text += gFaultDamaged ? "\nФайл \\JPL\\" + name + " повреждён: " : "\nНет файла \\JPL\\" + name + ": ";
    // A damaged file goes first: the set-up script leaves the files that are there.
    if (converted)
        text += std::string(gFaultDamaged ? "удалите его и запишите" : "запишите") + " файлы DE405 командой " + command;
    else
        text += std::string(gFaultDamaged ? "положите вместо него файл " : "положите файл ") + name +
                " эфемерид JPL DE405 в папку " + folder;
    return text;
}

bool JplIsFileYear(int32_t year) { return KnownYear(year); }

bool JplIsConvertedYear(int32_t year) { return year >= kConvertedFirstYear && year <= kConvertedLastYear; }

bool JplFileIsOpen() { return gFile.IsOpen(); }

void JplClose() {
    gFile.Close();
    gFileYear = 0;
    if (Main.kodFile == 10) Main.kodFile = 0;
}

bool JplFileWhole(const std::filesystem::path& file, int32_t year) {
    if (!KnownYear(year)) return false;
    const auto f = std::make_unique<DeFile>();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || !f->Open(file)) return false;
    const int count = RecordsInFile(year);
    std::vector<double> first(JplNumbersPerRecord + 2), last(JplNumbersPerRecord + 2);
    int16_t number = 0, coefficients = 0;
    if (!ParseRecord(*f, JplNumbersPerRecord, 1, first, number, coefficients)) return false;
    f->SkipLineEnd();
    const long length = f->Tell();
    if (length <= 0 || size != static_cast<std::uintmax_t>(length) * static_cast<std::uintmax_t>(count)) return false;
    if (!f->Seek(length * (count - 1)) || !ParseRecord(*f, JplNumbersPerRecord, count, last, number, coefficients))
        return false;
    // The records follow each other without gaps from the first, which holds the first date of the file's
    // twenty years, to the last, which holds the first date after them (either may start or end there).
    const double days = first[2] - first[1];
    return days > 0 && HoldsDate(first, kFileStart[RowOf(year)]) && HoldsDate(last, kFileStart[RowOf(year) + 1]) &&
           last[2] - first[1] == days * count;
}

bool JplHeaderWhole(const std::filesystem::path& file) {
    constexpr std::uintmax_t kLongest = 1 << 20;  // JPL's header is some 8 kB
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kLongest) return false;
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return text.rfind("KSIZE=", 0) == 0 && text.find("GROUP   1070") != std::string::npos;
}

uint32_t JplCrc32(std::string_view bytes, uint32_t crc) {
    return static_cast<uint32_t>(
        crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

bool JplFileSound(const std::filesystem::path& folder, const std::string& name) {
    switch (CompareWithRecord(folder, name)) {
        case Recorded::Same: return true;
        case Recorded::Changed: return false;
        case Recorded::No: break;
    }
    if (name == "header.405") return JplHeaderWhole(folder / name);
    int32_t year = 0;
    const bool ascp = name.size() == 12 && name.rfind("ascp", 0) == 0 && name.compare(8, 4, ".405") == 0 &&
                      std::from_chars(name.data() + 4, name.data() + 8, year).ptr == name.data() + 8;
    return ascp && JplFileWhole(folder / name, year);
}

namespace {

bool OpenFile(bool report) {
    JplClose();
    gFaultYear = 0;
    const int32_t year = Main.GodJPL;
    Main.NfileJPL = JplFileNumber;
    Main.kodFile = 0;
    const bool known = KnownYear(year);
    const std::filesystem::path path = gFolder / ("ascp" + std::to_string(year) + ".405");
    // A file, or a link to one: a folder of that name is not opened.
    std::error_code regular;
    if (!known || !std::filesystem::is_regular_file(path, regular) || !gFile.Open(path)) {
        // Missing, as against there but not to be opened (a folder of that name, no permission).
        std::error_code ec;
        if (known && !std::filesystem::exists(path, ec) && !ec) {
            gFaultYear = year;
            gFaultDamaged = false;
        }
        if (report) RefuseDate();
        return false;
    }
    // Changed since the set-up wrote it: damaged, however its records read.
    if (CompareWithRecord(gFolder, path.filename().string()) == Recorded::Changed) {
        gFile.Close();
        gFaultYear = year;
        gFaultDamaged = true;
        if (report) RefuseDate();
        return false;
    }
    Main.kodFile = 10;
    gFileYear = year;
    gRecordsRead = 0;
    return true;
}

bool ReadRecord(bool report) {
    const int ncoef = Main.NcoefJPL;
    if (!gFile.IsOpen() || ncoef < 2) return ReadFailed(report);
    auto& rec = Stat.RecJPL;
    if (rec.size() != static_cast<std::size_t>(ncoef) + 2) rec.assign(static_cast<std::size_t>(ncoef) + 2, 0.0);
    gRecordReady = false;
    if (!ParseRecord(gFile, ncoef, gRecordsRead + 1, rec, Main.NrecJPL, Main.Nscr)) return ReadFailed(report);
    // The first record of a file on disk holds the first date of its twenty years, else it is another year's.
    if (gRecordsRead == 0 && gFileYear != 0 && !HoldsDate(rec, kFileStart[RowOf(gFileYear)]))
        return ReadFailed(report, true);
    ++gRecordsRead;
    gRecordReady = true;
    return true;
}

bool ReadToDate(bool report) {
    gRecordReady = false;
    if (!gFile.IsOpen() || Main.NcoefJPL < 2) return ReadFailed(report);
    Stat.RecJPL.assign(static_cast<std::size_t>(Main.NcoefJPL) + 2, 0.0);
    do {
        if (!ReadRecord(report)) return false;
        Main.Nobj = static_cast<int16_t>(Main.NcoefJPL + 1);
        Main.JDbeg = Stat.RecJPL[1];
        Main.JDend = Stat.RecJPL[2];
    } while (Main.JDjpl >= Main.JDend);
    // A file whose records start after the date does not hold it either.
    if (!(Main.JDbeg <= Main.JDjpl)) return ReadFailed(report, true);
    return true;
}

}  // namespace

bool JplOpenFile() { return OpenFile(true); }

bool JplReadRecord() { return ReadRecord(true); }

void JplOpenBytes(std::string_view bytes) {
    JplClose();
    gFaultYear = 0;
    gRecordReady = false;
    gFile.OpenMemory(bytes);
    Main.kodFile = 10;
    gRecordsRead = 0;
}

bool JplReadToDate() { return ReadToDate(true); }

namespace {

// The record of `jd` from the file that covers it, read from the file's start; JDjpl := jd.
JplLoadResult LoadAt(double jd, bool report) {
    gFaultYear = 0;
    Main.JDjpl = jd;
    if (!(jd >= kFileStart.front() && jd < kFileStart.back())) {
        RefuseDate();
        return JplLoadResult::NoDate;
    }
    int row = 0;
    while (jd >= kFileStart[row + 1]) ++row;
    Main.GodJPL = kFirstYear + 20 * row;
    Main.NrecFile = RecordsInFile(Main.GodJPL);

    gRecordReady = false;
    if (!OpenFile(report) || !ReadToDate(report)) return JplLoadResult::ReadFailed;
    return JplLoadResult::Loaded;
}

}  // namespace

JplLoadResult JplLoad() { return LoadAt(Main.JD, true); }

JplLoadResult JplTryLoad() { return LoadAt(Main.JD, false); }

bool JplReadOn(double jd) {
    MainState& m = Main;
    m.JDjpl = jd;
    const auto& rec = Stat.RecJPL;
    const bool inMemory = gRecordReady && rec.size() > 2 && m.JDbeg == rec[1] && m.JDend == rec[2];
    if (inMemory && jd >= m.JDbeg && jd < m.JDend) return true;
    // Forward to a date of the open file or of the next one, the records are read on; any other date is
    // loaded afresh from its own file.
    const bool readOn = inMemory && gFile.IsOpen() && gFileYear != 0 && gFileYear == m.GodJPL && jd >= m.JDend &&
                        jd < kFileStart[std::min(RowOf(gFileYear) + 2, kFileCount)];
    if (!readOn) return LoadAt(jd, true) == JplLoadResult::Loaded;
    gFaultYear = 0;
    while (jd >= m.JDend) {
        const double before = m.JDbeg;
        do {
            if (m.NrecJPL >= m.NrecFile) {  // the last record of the file: the next file
                m.GodJPL += 20;
                m.NrecFile = RecordsInFile(m.GodJPL);
                if (!OpenFile(true)) {
                    gRecordReady = false;
                    return false;
                }
            }
            if (!ReadRecord(true)) return false;
        } while (Stat.RecJPL[1] == before);  // the first record of a file repeats the last of the one before
        m.JDbeg = Stat.RecJPL[1];
        m.JDend = Stat.RecJPL[2];
    }
    // Records that leave a gap before the date.
    if (!(m.JDbeg <= jd)) return ReadFailed(true, true);
    return true;
}

bool JplEval(int32_t body, int16_t frame) {
    auto& M = Main;
    auto& S = Stat;
    if (body < 0 || body > 11) return EvalFault();
    const int item = body == 0 ? 11 : (body == 11 ? 10 : static_cast<int>(body));

    const int n = M.NcJPL[item];
    const int d = M.DdJPL[item];
    if (n < 1 || n > 15 || d < 4 || d > 32 || 32 % d != 0) return EvalFault();
    const int m = 32 / d;
    const int first = M.IptJPL[item];
    const int last = first + 3 * n * m - 1;
    const auto& rec = S.RecJPL;
    if (first < 3 || last > M.NcoefJPL || rec.size() < static_cast<std::size_t>(last) + 1) return EvalFault();

    // The date must lie inside the record in memory: no extrapolation.
    const double jd = M.JDjpl;
    if (!gRecordReady || M.JDbeg != rec[1] || M.JDend != rec[2] || !(jd >= M.JDbeg && jd < M.JDend))
        return EvalFault();

    int i = first;
    for (int j = 1; j <= m; ++j) {
        for (int c = 1; c <= 3; ++c)
            for (int l = 1; l <= n; ++l) M.CoefJPL(j, l, c) = rec[i++];
        M.JDsub[j] = M.JDbeg + d * (j - 1);
    }

    // The sub-interval, tested before it becomes an integer: a record whose span is far longer than its
    // sub-intervals would give a number no integer holds.
    const double sub = std::floor((jd - M.JDbeg) / d) + 1;
    if (!(sub >= 1 && sub <= m)) return EvalFault();
    const int j = static_cast<int>(sub);
    const double tau = (jd - M.JDsub[j]) * 2 / d - 1;
    M.TauJPL = tau;

    M.Tcheb(j, 1) = 1;
    M.Tcheb(j, 2) = tau;
    M.Ucheb(j, 1) = 1;
    M.Ucheb(j, 2) = 2 * tau;
    for (int k = 3; k <= n; ++k) {
        M.Tcheb(j, k) = 2 * tau * M.Tcheb(j, k - 1) - M.Tcheb(j, k - 2);
        M.Ucheb(j, k) = 2 * tau * M.Ucheb(j, k - 1) - M.Ucheb(j, k - 2);
    }

    std::array<double, 4> p{};
    std::array<double, 4> v{};
    for (int c = 1; c <= 3; ++c) {
        double pos = M.CoefJPL(j, 1, c);
        double vel = 0;
        for (int l = 2; l <= n; ++l) {
            const double a = M.CoefJPL(j, l, c);
            pos += a * M.Tcheb(j, l);
            vel += (l - 1) * a * M.Ucheb(j, l - 1);
        }
        p[c] = pos;
        v[c] = vel;
    }
    S.XJ[item] = p[1];
    S.YJ[item] = p[2];
    S.ZJ[item] = p[3];
    S.VXJ[item] = v[1];
    S.VYJ[item] = v[2];
    S.VZJ[item] = v[3];

    std::array<double, 6> out{};
    if (frame == 0) {
        const double kp = 1000 / M.Lae;
        const double kv = 2000.0 / d / M.Lae;
        out = {p[1] * kp, p[2] * kp, p[3] * kp, v[1] * kv, v[2] * kv, v[3] * kv};
    } else if (frame == 1) {
        const double ce = std::cos(M.Eps0);
        const double se = std::sin(M.Eps0);
        const double kv = 2000 / M.sekD / d;
        out = {p[1] * 1000,
               (p[2] * ce + p[3] * se) * 1000,
               (p[3] * ce - p[2] * se) * 1000,
               v[1] * kv,
               (v[2] * ce + v[3] * se) * kv,
               (v[3] * ce - v[2] * se) * kv};
    } else {
        return true;
    }
    for (double x : out)
        if (!std::isfinite(x)) return EvalFault();
    M.X[body] = out[0];
    M.Y[body] = out[1];
    M.Z[body] = out[2];
    M.VX[body] = out[3];
    M.VY[body] = out[4];
    M.VZ[body] = out[5];
    return true;
}
