// The post-processing dock, the presets dock and the preset combiner.
#pragma once

#include <QDialog>

#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_preset_combine_window.h"
#include "docks/hdr_presets_dock.h"
#include "hdrinfodialog.h"
#include "mainwindow/texture_library.h"
#include "standin_reset_log.h"
