// The post-processing dock's current LUT and its ".cube" text files.
//
// Table layout (in files and in memory): entry e = r + g * N + b * N * N of an N-point LUT holds
// the output red, green and blue of the grid point (r, g, b), red varying fastest; grid index i
// stands for the input i / (N - 1). Every table has room for 64 x 64 x 64 entries.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class CCurrentLut {
public:
    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 64;
    static constexpr int kEntries = kMaxSize * kMaxSize * kMaxSize;
    static constexpr int kTableFloats = kEntries * 3;

    CCurrentLut();

    // Writes the title, the size and the first N^3 entries of the table (N = m_iLUTSize; with
    // N = 0 only the header). The file is written beside its target and renamed over it, so a
    // failed write keeps the old file. Returns false (and sets lastError) when the size is outside
    // 0..64, the table is missing or the file cannot be written.
    bool writeCubeLutFile(const QString& path, const float* table);

    // Reads a 3D LUT of 2 to 64 points into the table and sets m_iLUTSize and, where the file has a
    // title line, m_sLUTTitle. Values are separated by any white space; every value must be a
    // whole number text ("+0.5", ".5" and "1e-3" are numbers); the file must hold exactly N^3
    // data lines. A 1D LUT, a domain other than 0..1, a size outside 2..64 or a damaged line is
    // refused: false, lastError names the file and the reason, the table, size and title stay as
    // they were, and with showMessage set the refusal is shown in a message box.
    bool LoadLUTFromFile(const QString& path, float* table, bool showMessage);

    const QString& lastError() const { return m_sLastError; }

    // Where a refusal is shown when LoadLUTFromFile is asked to show it: (title, text). Empty:
    // a message box.
    std::function<void(const QString& title, const QString& text)> m_showMessage;

    int m_iLUTSize = 0;
    QString m_sLUTTitle;
    QString m_sLUTImagePath;
    std::vector<float> m_fLUT;      // as loaded or derived
    std::vector<float> m_fLUTCalc;  // m_fLUT after the LUT parameters: what is saved and applied

private:
    QString m_sLastError;
};
