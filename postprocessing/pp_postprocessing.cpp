#include "postprocessing/pp_postprocessing.h"

#include <QCoreApplication>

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
    if (params.size() >= PP_MAX_SLOTS) return nullptr;
    params.emplace_back();
    params.back().eType = kind;
    return &params.back();
}

CPostProcessing::CPostProcessing() = default;
CPostProcessing::~CPostProcessing() = default;

QString CPostProcessing::displayName() const {
    if (m_sCategory == QLatin1String("user")) return m_sDisplayName;
    return QCoreApplication::translate("PPPreset", m_sDisplayName.toUtf8().constData());
}

QString CPostProcessing::categoryDisplayName() const {
    return QCoreApplication::translate("PPPresetCategory", m_sCategory.toUtf8().constData());
}

void CPostProcessing::setStructureParameters(int type, const float values[5], const int colours[4]) {
    m_iStructureType = type;
    for (int i = 0; i < 5; ++i) m_fStructureValues[i] = values ? values[i] : (i == 0 ? 0.0f : 1.0f);
    for (int i = 0; i < 4; ++i) m_iStructureColors[i] = colours ? colours[i] : 0xffffff;
}

void CPostProcessing::setFilmType(int type, float intensity, float grain) {
    m_iFilmType = type;
    m_fFilmTypeIntensity = intensity;
    m_fFilmTypeGrain = grain;
}

int CPostProcessing::operatorBadge(int index) const {
    if (index < 0 || index >= (int)m_vOperators.size()) return 65535;
    const PPOperator& op = m_vOperators[index];
    if (op.params.empty()) return 65535;
    int code = 65535;
    for (const PPParameter& slot : op.params) {
        if (slot.eType == eCOMBO) {
            const int mode = (int)slot.pfValues[0];
            code = mode == 0 ? 0 : mode == 37 ? 2 : mode == 38 ? 3 : mode == 39 ? 4 : 1;
        } else if (slot.eType == eGEO) {
            for (int r = 0; r < 32; ++r)
                if (slot.pfValues[r * 8] != 0.0f) {
                    code |= 128;
                    break;
                }
        }
    }
    return code;
}
