/*
 * Reads and writes 3D LUTs as ".cube" text for CCurrentLut. Loading gathers size, title and values
 * in local variables and touches the caller's table and the members after the last check has
 * passed, so a refused file changes nothing but the error text. Writing goes the other way: it
 * formats the whole text in memory and then replaces the target in one commit. Both work on a
 * table passed in by the caller and share m_iLUTSize, m_sLUTTitle and m_sLastError, so the size
 * set by a load decides how many entries a later write takes from its table.
 */
#include "postprocessing/lut/pp_cube_lut.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/mp_settings.h"
#include "gui_dialogs.h"

namespace {

// A cube file of 64 points is about 7 MB; anything far larger is not a LUT.
constexpr qint64 kMaxCubeFileBytes = 64ll * 1024 * 1024;

// A fixed set that ignores the locale. It contains '\r', so the last token of a line ending in CR
// LF comes out without the CR.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Points into the text being split and owns nothing: a token is valid only while that buffer
// lives.
struct Token {
    const char* begin;
    const char* end;
    std::string_view view() const { return std::string_view(begin, (size_t)(end - begin)); }
};

// Splits [p, end) at any run of white space into at most max tokens; returns the token count
// (max + 1 when there are more).
int SplitTokens(const char* p, const char* end, Token* tokens, int max) {
    int n = 0;
    while (p < end) {
        while (p < end && IsBlank(*p)) ++p;
        // Blanks at the end of the line leave nothing to collect; without this exit an empty token
        // would be stored.
        if (p == end) break;
        const char* start = p;
        while (p < end && !IsBlank(*p)) ++p;
        // Checked before storing, so the array needs room for max tokens only. With max 4, a line
        // of five or more tokens returns 5 and fails every exact count test of the caller.
        if (n == max) return max + 1;
        tokens[n++] = Token{start, p};
    }
    return n;
}

// The whole token as a finite decimal number: optional sign, digits with an optional point,
// optional exponent. "+0.5", ".5" and "1e-3" convert; "0,5", "1.0x", "inf" and "nan" do not.
bool ParseNumber(const Token& t, float& out) {
    // std::from_chars takes a minus but no plus, so the plus is skipped by hand. A second sign is
    // refused here, as "+-1" would otherwise be read as -1.
    const char* b = t.begin;
    if (b < t.end && *b == '+') {
        ++b;
        if (b == t.end || *b == '-' || *b == '+') return false;
    }
    if (b == t.end) return false;
    // from_chars also accepts "inf" and "nan" as texts. Demanding a digit or a point after the
    // optional minus keeps them out, "-inf" included.
    const char* digits = (*b == '-') ? b + 1 : b;
    if (digits == t.end || !((*digits >= '0' && *digits <= '9') || *digits == '.')) return false;
    float v = 0.0f;
    const auto r = std::from_chars(b, t.end, v, std::chars_format::general);
    // Three ways to fail: no number or one out of float range ("1e99"), text left over ("0,5"
    // stops at the comma), or a value that is not finite. The caller's variable is written only
    // after all three are passed.
    if (r.ec != std::errc() || r.ptr != t.end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Takes no plus sign and no fraction: "+33" and "33.0" fail. The output can change even on
// failure, since "33x" stores 33 before the leftover is noticed; callers must not use it then.
bool ParseInt(const Token& t, int& out) {
    const auto r = std::from_chars(t.begin, t.end, out);
    return r.ec == std::errc() && r.ptr == t.end;
}

// Looks at the first character only, so the token must not be empty. A line such as "-abc"
// therefore counts as damaged data and not as an unknown keyword to skip.
bool IsDataToken(const Token& t) {
    const char c = *t.begin;
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// "%8.6f" without the locale: six decimals, at least eight characters, right-aligned.
char* AppendFixed(char* out, float value) {
    // The longest finite float needs 47 characters here: a minus, 39 digits, the point and six
    // decimals.
    char digits[64];
    const auto r = std::to_chars(digits, digits + sizeof digits, (double)value, std::chars_format::fixed, 6);
    const int len = (int)(r.ptr - digits);
    for (int pad = 8 - len; pad > 0; --pad) *out++ = ' ';
    for (int i = 0; i < len; ++i) *out++ = digits[i];
    return out;
}

}  // namespace

// Both tables get their full 786432 floats at once, so any size up to kMaxSize fits without
// resizing.
CCurrentLut::CCurrentLut() : m_fLUT(kTableFloats, 0.0f), m_fLUTCalc(kTableFloats, 0.0f) {}

bool CCurrentLut::writeCubeLutFile(const QString& path, const float* table) {
    m_sLastError.clear();
    const int n = m_iLUTSize;
    // A null table is accepted for size 0, because no entry is read then.
    if (n < 0 || n > kMaxSize || (n > 0 && !table)) {
        m_sLastError = QStringLiteral("%1: no LUT of 0 to %2 points to write (size %3)").arg(path).arg(kMaxSize).arg(n);
        return false;
    }
    // The title sits between double quotes on one line: quotes and line breaks cannot be part of it.
    QString title = m_sLUTTitle;
    title.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));

    QByteArray text;
    // The cast comes first so that the product is formed in size_t.
    const size_t entries = (size_t)n * n * n;
    // An ordinary line takes 27 bytes: three numbers of 8 characters, two blanks and the line
    // break. 30 leaves room for signs, 512 covers the header, and longer text merely makes the
    // array grow.
    text.reserve(512 + (int)(entries * 30));
    text += "#Created by ";
    text += QStringLiteral("%1 %2")
                .arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL LUMORA"),
                     QCoreApplication::translate("Program", "LUMORA VERSION_PRO"))
                .toUtf8();
    text += "\nTITLE \"" + title.toUtf8() + "\"\n\n#LUT size\nLUT_3D_SIZE " + QByteArray::number(n) + "\n\n";
    text += "#LUT data domain\nDOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n\n#LUT data points\n";
    // Three numbers of at most 47 characters with their separators need 144 bytes.
    char line[256];
    for (size_t e = 0; e < entries; ++e) {
        char* p = line;
        // Entries go out in memory order, which is already the file's order. With N = 33, entry 34
        // is the grid point r = 1, g = 1, b = 0 and starts at float 102.
        p = AppendFixed(p, table[e * 3]);
        *p++ = ' ';
        p = AppendFixed(p, table[e * 3 + 1]);
        *p++ = ' ';
        p = AppendFixed(p, table[e * 3 + 2]);
        *p++ = '\n';
        text.append(line, (int)(p - line));
    }

    QSaveFile file(path);
    // The tests run left to right, so commit is reached only after a complete write. Until then
    // the target is untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        m_sLastError = QStringLiteral("%1: the LUT file cannot be written (%2)").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool CCurrentLut::LoadLUTFromFile(const QString& path, float* table, bool showMessage) {
    m_sLastError.clear();
    MP_DebugPrintf("LoadLUTFromFile: %s\n", path.toLocal8Bit().constData());

    // Kept outside the lambda because the message box shows the size found, 0 if none was read.
    int size = 0;
    QString reason;
    bool haveTitle = false;
    QString title;
    std::vector<float> values;
    size_t dataLines = 0;

    // A lambda, so that each refusal can set its reason and return, and all of them meet in the
    // one error path below.
    auto parse = [&]() -> bool {
        if (!table) {
            reason = QStringLiteral("no table to read into");
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            reason = QStringLiteral("the file cannot be opened (%1)").arg(file.errorString());
            return false;
        }
        // Tested before readAll so that a huge file is never loaded into memory.
        if (file.size() > kMaxCubeFileBytes) {
            reason = QStringLiteral("the file is too large for a LUT");
            return false;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.contains('\0')) {
            reason = QStringLiteral("the file is not a text file");
            return false;
        }
        values.reserve((size_t)kTableFloats);
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        int lineNo = 0;
        bool sawSize = false, sawOneD = false;
        while (p < end) {
            // The last line may lack its line break; it then ends with the data.
            const char* lineEnd = static_cast<const char*>(memchr(p, '\n', (size_t)(end - p)));
            if (!lineEnd) lineEnd = end;
            const char* lineBegin = p;
            // Advanced before the line is examined, so that skipping it with continue cannot loop
            // forever.
            p = lineEnd < end ? lineEnd + 1 : end;
            ++lineNo;
            const char* q = lineBegin;
            while (q < lineEnd && IsBlank(*q)) ++q;
            // Skipped lines are already counted, so error messages give the line's real position
            // in the file. Passing this test also guarantees that t[0] exists.
            if (q == lineEnd || *q == '#') continue;
            Token t[5];
            // The longest line with a meaning, apart from the title, is a keyword with three
            // numbers, hence 4.
            const int count = SplitTokens(q, lineEnd, t, 4);
            const std::string_view key = t[0].view();
            if (IsDataToken(t[0])) {
                float rgb[3];
                if (count != 3 || !ParseNumber(t[0], rgb[0]) || !ParseNumber(t[1], rgb[1]) ||
                    !ParseNumber(t[2], rgb[2])) {
                    reason = QStringLiteral("line %1 is not a data line of three numbers").arg(lineNo);
                    return false;
                }
                // The size line may follow the data, so the final count is unknown here; this
                // limit bounds the memory until it is checked.
                if (dataLines >= (size_t)kEntries) {
                    reason = QStringLiteral("more than %1 data lines").arg(kEntries);
                    return false;
                }
                values.insert(values.end(), rgb, rgb + 3);
                ++dataLines;
            } else if (key == "TITLE") {
                // The rest of the line after the keyword and one blank, without its double quotes.
                const char* rest = t[0].end;
                if (rest < lineEnd && IsBlank(*rest)) ++rest;
                const char* restEnd = lineEnd;
                // The title is cut from the raw line and not from tokens, so its inner blanks
                // survive and the CR has to be dropped here.
                if (restEnd > rest && restEnd[-1] == '\r') --restEnd;
                title = QString::fromUtf8(rest, (int)(restEnd - rest)).remove(QLatin1Char('"'));
                haveTitle = true;
            } else if (key == "LUT_3D_SIZE") {
                if (count != 2 || !ParseInt(t[1], size)) {
                    reason = QStringLiteral("line %1 has no valid LUT size").arg(lineNo);
                    // ParseInt may have left a partial number behind, such as 33 from "33x"; the
                    // message must not show it as the size found.
                    size = 0;
                    return false;
                }
                sawSize = true;
            } else if (key == "LUT_1D_SIZE") {
                // Only noted here; the refusal comes after the loop and also applies to a file
                // that has a 3D size as well.
                sawOneD = true;
            } else if (key == "DOMAIN_MIN" || key == "DOMAIN_MAX") {
                const float expected = key == "DOMAIN_MIN" ? 0.0f : 1.0f;
                float v[3];
                if (count != 4 || !ParseNumber(t[1], v[0]) || !ParseNumber(t[2], v[1]) || !ParseNumber(t[3], v[2])) {
                    reason = QStringLiteral("line %1 is not a valid domain line").arg(lineNo);
                    return false;
                }
                // Exact comparison is fine, since 0 and 1 have exact float values: "1", "1.0" and
                // "1e0" all pass.
                if (v[0] != expected || v[1] != expected || v[2] != expected) {
                    reason = QStringLiteral("only the domain 0..1 is supported (line %1)").arg(lineNo);
                    return false;
                }
            } else if (key == "LUT_3D_INPUT_RANGE" || key == "LUT_1D_INPUT_RANGE") {
                float v[2];
                if (count != 3 || !ParseNumber(t[1], v[0]) || !ParseNumber(t[2], v[1]) || v[0] != 0.0f ||
                    v[1] != 1.0f) {
                    reason = QStringLiteral("only the domain 0..1 is supported (line %1)").arg(lineNo);
                    return false;
                }
            }
            // Any other keyword line carries nothing this reader uses.
        }
        if (sawOneD) {
            reason = QStringLiteral("1D LUTs are not supported");
            size = 0;
            return false;
        }
        if (!sawSize) {
            reason = QStringLiteral("the file has no LUT_3D_SIZE line");
            return false;
        }
        // Must come before the cube below, which would be meaningless for a negative size.
        if (size < kMinSize || size > kMaxSize) {
            reason = QStringLiteral("the size %1 is outside %2 to %3").arg(size).arg(kMinSize).arg(kMaxSize);
            return false;
        }
        const size_t expected = (size_t)size * size * size;
        // Size 33 needs exactly 35937 lines. Equality also guarantees that the copy after parsing
        // fits into a table of kTableFloats.
        if (dataLines != expected) {
            reason = QStringLiteral("%1 data lines where a LUT of size %2 has %3")
                         .arg(dataLines)
                         .arg(size)
                         .arg(expected);
            return false;
        }
        return true;
    };

    if (!parse()) {
        m_sLastError = QStringLiteral("%1: %2").arg(path, reason);
        if (showMessage) {
            // The text is HTML, so the path and the reason are escaped; both may contain
            // characters that would be read as markup.
            const QString text =
                QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT message not loadable text") +
                "<br/><br/>" +
                QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT message lut file loaded: %1")
                    .arg(path.toHtmlEscaped()) +
                "<br/><br/>" +
                QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT message size found: %1").arg(size) +
                "<br/><br/>" +
                QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT message allowed from 2 to %1")
                    .arg(kMaxSize) +
                "<br/><br/>" + reason.toHtmlEscaped();
            const QString title =
                QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT not loadable headline");
            // A handler set by the owner replaces the message box completely.
            if (m_showMessage) {
                m_showMessage(title, text);
                return false;
            }
            HDRMessageBox box(nullptr, QMessageBox::Information, title, text, QString(),
                              QCoreApplication::translate("HDRPostProcessingDockWidget", "Ok"));
            const QString style = MP_UI_GetScreenWidth() < 3840 ? "QPushButton{min-width:50px; min-height: 20px}"
                                                                : "QPushButton{min-width:80px; min-height: 30px}";
            for (QAbstractButton* b : box.buttons()) b->setStyleSheet(style);
            GUI::ExecMessageBox(box);
        }
        return false;
    }
    // Everything has been checked, so from here on nothing fails. Floats beyond the first size^3
    // entries keep their old values.
    std::copy(values.begin(), values.end(), table);
    m_iLUTSize = size;
    // A separate flag and not a test for empty text, so that a title line with nothing between its
    // quotes clears the old title.
    if (haveTitle) {
        m_sLUTTitle = title;
        MP_DebugPrintf("m_sLUTTitle = %s\n", title.toLocal8Bit().constData());
    }
    MP_DebugPrintf("m_iLUTSize = %d\n", size);
    return true;
}
