// The series' windows the main window builds: the exposure dock (docks/), the HDR operator dock,
// the series load options dialog and the RAW cameras window.
#pragma once

#include <QDialog>

#include "docks/hdr_exposure_dock.h"
#include "hdrinfodialog.h"
#include "docks/hdr_operator_dock.h"
#include "modules/raw/hdr_rawdev_window.h"
#include "modules/raw/hdr_rawformat_window.h"
