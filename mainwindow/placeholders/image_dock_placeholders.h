// The image docks (EXIF, histogram, information) for the main window's sources that include them
// from here.
#pragma once

#include <QDialog>
#include <QDockWidget>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "docks/hdr_exif_dock.h"
#include "docks/hdr_histogram_dock.h"
#include "docks/hdr_image_preview.h"
#include "docks/hdr_info_dock.h"
#include "docks/hdr_timeline_dock.h"
#include "standin_reset_log.h"

class CShortcutTable;
class QScrollArea;
class QTextBrowser;
class QToolBar;




