#include "series_options.h"

#include <atomic>

#include "hdr/mp_exposure_coding.h"

namespace {
SSeriesLoadOptions g_loadOptions;
SSeriesProgramOptions g_programOptions;
ISeriesHost g_defaultHost;
std::atomic<ISeriesHost*> g_host{nullptr};
}  // namespace

int ISeriesHost::projectSaveMode() { return MP_SAVEMODE_WRITTEN; }

SSeriesLoadOptions& SeriesLoadOptions() { return g_loadOptions; }
SSeriesProgramOptions& SeriesProgramOptions() { return g_programOptions; }

ISeriesHost* SeriesHost() {
    ISeriesHost* host = g_host.load();
    return host ? host : &g_defaultHost;
}

void SetSeriesHost(ISeriesHost* host) { g_host.store(host); }
