/*
 * Manages the data around a post-processing run: operator parameter slots, preset names, structure
 * and film settings, the source exposure and the working buffer. The source is kept both in the
 * object and in a global pointer, which a destroy observer clears when that exposure goes away.
 * Buffer allocation settles the working size first and reports a failure to the caller instead of
 * ending the program.
 */
#include "postprocessing/pp_postprocessing.h"

#include <QCoreApplication>
#include <cstdio>

#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_result_cache.h"
#include "series/bitmap_conversion.h"
#include "series/exposure.h"

IExposure* g_pPostProcessingSource = nullptr;

namespace {
// The preset tiles render from g_pPostProcessingSource at any later timer tick: an exposure that
// goes away must not stay behind there.
const bool g_forgetDestroyedSource = [] {
    IExposure::SetDestroyObserver([](IExposure* exposure) {
        if (g_pPostProcessingSource == exposure) g_pPostProcessingSource = nullptr;
    });
    return true;
}();
}  // namespace

// Number of values a slot of this kind can hold; an unknown kind holds none. A spline's 12 are six
// x, y pairs.
int PPParameterMaxValues(int kind) {
    switch (kind) {
    case eSLIDER: return 1;
    case ePOS: return 2;
    case eSPLINE: return 12;
    case eCOLOR: return 5;
    case eLINE: return 4;
    case eCOMBO: return 2;
    case eGEO: return PP_MAX_VALUES;
    default: return 0;
    }
}

PPParameter* PPOperator::addParameter(int kind) {
    // A full operator answers null, so callers must test the result before writing to it.
    if (params.size() >= PP_MAX_SLOTS) return nullptr;
    params.emplace_back();
    params.back().eType = kind;
    return &params.back();
}

CPostProcessing::CPostProcessing() = default;
CPostProcessing::~CPostProcessing() = default;

QString CPostProcessing::displayName() const {
    // Names in the user category are shown as stored; the others go through the translation.
    if (m_sCategory == QLatin1String("user")) return m_sDisplayName;
    return QCoreApplication::translate("PPPreset", m_sDisplayName.toUtf8().constData());
}

QString CPostProcessing::categoryDisplayName() const {
    if (m_sCategory.isEmpty()) return displayName();
    return QCoreApplication::translate("PPPresetCategory", m_sCategory.toUtf8().constData()) + QLatin1Char(' ') +
           displayName();
}

void CPostProcessing::setStructureParameters(int type, const float values[5], bool showDetection,
                                             const int colours[4]) {
    setStructureParameters(type, values, colours);
    m_bShowStructureDetection = showDetection;
}

void CPostProcessing::setSourceImage(IExposure* source) {
    m_pSource = source;
    // The global follows the most recent call, whichever object made it, and null clears it as
    // well.
    g_pPostProcessingSource = source;
}

bool CPostProcessing::allocateBuffers(const u16* source, int sourceWidth, int sourceHeight, int wantedWidth,
                                      int wantedHeight, bool tilePass) {
    if (!source || sourceWidth < 1 || sourceHeight < 1) return false;
    int width = wantedWidth;
    int height = wantedHeight;
    // A wanted box counts only if both sides lie between 1 and the source size; otherwise the full
    // source size is used, so the picture is never enlarged. For a 4000 x 3000 source, a box of
    // 5000 x 100 gives 4000 x 3000.
    if (width >= 1 && width <= sourceWidth && height >= 1 && height <= sourceHeight) {
        AdjustSizeToAspect(&width, &height, sourceWidth, sourceHeight);
    } else {
        width = sourceWidth;
        height = sourceHeight;
    }
    // A box far flatter than the source can shrink a side to nothing.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (PPAllocateBuffer(tilePass, source, sourceWidth, sourceHeight, width, height)) return true;
    // Out of memory: reported, the program keeps running and the caller skips the run.
    const QString line = QStringLiteral("CPostProcessing::allocateBuffers: no memory for a %1 x %2 working buffer")
                             .arg(width)
                             .arg(height);
    if (PPGetHooks().log)
        PPGetHooks().log(line);
    else
        std::printf("%s\n", line.toLocal8Bit().constData());
    IExposure::ReportOutOfMemory();
    return false;
}

void CPostProcessing::setStructureParameters(int type, const float values[5], const int colours[4]) {
    m_iStructureType = type;
    // Without an array the values become 0, 1, 1, 1, 1 and the colours white.
    for (int i = 0; i < 5; ++i) m_fStructureValues[i] = values ? values[i] : (i == 0 ? 0.0f : 1.0f);
    for (int i = 0; i < 4; ++i) m_iStructureColors[i] = colours ? colours[i] : 0xffffff;
}

void CPostProcessing::setFilmType(int type, float intensity, float grain) {
    m_iFilmType = type;
    m_fFilmTypeIntensity = intensity;
    m_fFilmTypeGrain = grain;
}

// Answers 65535 for an index out of range and for an operator without slots or without a combo
// slot.
int CPostProcessing::operatorBadge(int index) const {
    if (index < 0 || index >= (int)m_vOperators.size()) return 65535;
    const PPOperator& op = m_vOperators[index];
    if (op.params.empty()) return 65535;
    int code = 65535;
    for (const PPParameter& slot : op.params) {
        if (slot.eType == eCOMBO) {
            const int mode = (int)slot.pfValues[0];
            // Modes 0, 37, 38 and 39 have codes of their own and the rest share 1. Each combo slot
            // overwrites the code, so the last one decides.
            code = mode == 0 ? 0 : mode == 37 ? 2 : mode == 38 ? 3 : mode == 39 ? 4 : 1;
        } else if (slot.eType == eGEO) {
            // Looks through 32 records of eight values; a non-zero first value marks a record as
            // used, and one is enough. Bit 128 is added to the combo's code, so mode 38 with a
            // used record gives 3 + 128 = 131.
            for (int r = 0; r < 32; ++r)
                if (slot.pfValues[r * 8] != 0.0f) {
                    code |= 128;
                    break;
                }
        }
    }
    return code;
}
