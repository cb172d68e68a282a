// What the exposure dock asks of the program: the series commands its tile and its menu trigger.
// The main window implements it and hands it to the dock at construction; tests hand a stub.
#pragma once

#include "app/progress.h"

class CExposure;

class IExposureDockHost {
public:
    virtual ~IExposureDockHost() = default;

    // The tile's actions on its exposure, in the order the user made them.
    // The tile's check mark: the exposure takes part in the merge (active) or not.
    virtual void ActivateExposure(CExposure* exposure, bool active) = 0;
    // The tile's synthetic check box was clicked.
    virtual void SyntheticExposure(CExposure* exposure) = 0;
    // The tile's delete button: the exposure leaves the series (only sent while another
    // exposure stays active).
    virtual void DeleteExposure(CExposure* exposure) = 0;
    // A click on the tile's picture or weight picture: show the exposure or its weight map.
    virtual void DisplayExposureColour(CExposure* exposure) = 0;
    virtual void DisplayExposureWeightmap(CExposure* exposure) = 0;
    // The tile's sliders moved (relative values); a global weight of -1 means the dock's weight
    // preset set it.
    virtual void GlobalWeightChanged(CExposure* exposure, f32 globalWeight) = 0;
    virtual void SynExposureValueChanged(CExposure* exposure, f32 exposureValue) = 0;
    // The tile swapped two exposures of the series: the HDR image is merged again and shown.
    virtual void RecalculateHDR() = 0;

    // The dock's series commands.
    virtual void ReverseExposureOrder() = 0;
    virtual void RemoveNonSignificantImages() = 0;
    // Only every n-th exposure (n = 1, 2, 3) stays active.
    virtual void ActivateEveryNthExposure(int n) = 0;
    virtual void ActivateAllExposures() = 0;
    // Analyses the series and switches off the exposures it does not need.
    virtual void AnalyseExposureSeries() = 0;
};
