/*
 * Keeps the process-wide option values and the current host behind accessor functions, so callers
 * share one set of each. The host methods defined here forward to the engine.
 */
#include "series_options.h"

#include <atomic>

#include "hdr/mp_exposure_coding.h"
#include "services/mp_estimators.h"
#include "services/mp_stacking.h"

namespace {
SSeriesLoadOptions g_loadOptions;
SSeriesProgramOptions g_programOptions;
ISeriesHost g_defaultHost;
// Null stands for the default host. Nothing here deletes an installed host, so its owner must keep
// it alive while it is in use.
std::atomic<ISeriesHost*> g_host{nullptr};
}  // namespace

int ISeriesHost::projectSaveMode() { return MP_SAVEMODE_WRITTEN; }

bool ISeriesHost::createLuminanceRGBFromMaster(const u16* image, int width, int height, int multithreaded) {
    return MP_MT_CreateLuminanceRGBFromMaster(image, width, height, multithreaded) == MP_SUCCESS;
}

float ISeriesHost::estimateDeNoise(int width, int height, const u16* image, int mode) {
    return MP_EstimateDeNoise(width, height, image, mode);
}

SSeriesLoadOptions& SeriesLoadOptions() { return g_loadOptions; }
SSeriesProgramOptions& SeriesProgramOptions() { return g_programOptions; }

ISeriesHost* SeriesHost() {
    ISeriesHost* host = g_host.load();
    return host ? host : &g_defaultHost;
}

void SetSeriesHost(ISeriesHost* host) { g_host.store(host); }
