// What the result writers need of the main window, the options window, the crop window, the
// current exposure series and the progress window. The main window provides a host of its
// own; the defaults serve a program in which those parts do not exist.
#pragma once

#include <QString>
#include <vector>

#include "core/mp_types.h"

class QPainter;
struct SCropData;

// The options window's file-format controls at the moment of writing (defaults: the options'
// own defaults).
struct SFileFormatOptions {
    double jpgQualityRel = 85.0 / 90.0;  // relative value of the JPEG quality slider, 0..1
    bool jpgOptimize = false;
    bool jpgProgressive = false;
    int tifCompression = 0;  // "nicht komprimiert", "Packbits", "Deflate", "LZW"
    int pngCompression = 2;  // "nicht komprimiert", "png compress schnell", "normal", "maximal"
    bool pngInterlace = false;
};

// The current series' data for a 32-bit file made by the float HDR merge: its size in the current
// preview mode and, in series order, the active exposures' 16-bit image and two maps.
struct SSeriesFloatSource {
    struct Exposure {
        const u16* image = nullptr;  // RGB48
        const u16* map = nullptr;    // 16-bit map
        const i16* ghost = nullptr;  // signed 16-bit map
    };
    int width = 0;
    int height = 0;
    std::vector<Exposure> active;
};

class CResultWriterHost {
public:
    virtual ~CResultWriterHost() = default;

    // The options window's file-format controls; the defaults while there is no options window.
    virtual SFileFormatOptions fileFormatOptions() const;
    // Resolution in dots per inch of the current series' master exposure; 0 without a current
    // series or master exposure.
    virtual int masterExposureDpi() const { return 0; }
    // Fills the source of the float HDR merge; false without a current series.
    virtual bool seriesFloatSource(SSeriesFloatSource*) const { return false; }
    // The crop window's subtitle painting (DrawCropSubtitle by default).
    virtual void drawSubtitle(QPainter& painter, const SCropData& crop) const;

    // Progress window: by default the program's progress functions.
    virtual void sendProgressMessage(int stepId, const QString& text, int kind, float progress) const;
    virtual void postProgressMessage(int stepId, const QString& text, int kind) const;
    virtual void setStepProgress(int stepId, float value) const;
};

// The host with every default.
const CResultWriterHost& DefaultResultWriterHost();
