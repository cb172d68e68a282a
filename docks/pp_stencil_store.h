// The stencils of the stencil painter as the post-processing dock keeps them in a project.
#pragma once

#include <QPointF>

// One stencil correction: source and destination point and radius relative to the image size,
// opacity, and whether the painter looks for the best-matching source near the given one.
struct SStencil {
    QPointF fPntSrcPosRel{0.0, 0.0};
    float fRadiusRel = 0.0f;
    float fOpacity = 1.0f;
    QPointF fPntDstPosRel{0.0, 0.0};
    bool bFindBestMatch = false;
};

class IPPStencilStore {
public:
    static constexpr int kMaxStencils = 500;
    virtual ~IPPStencilStore() = default;
    // Empties every slot.
    virtual void ResetStencils() = 0;
    // The number of slots in use.
    virtual int GetStencilCount() const = 0;
    // The record of slot `index`; the default record for a slot not in use.
    virtual SStencil GetStencil(int index) const = 0;
    // Indices outside 0..kMaxStencils-1 are ignored.
    virtual void SetStencil(int index, const SStencil& stencil) = 0;
};
