// The style sheet of the main window's question boxes: %1 is the buttons' minimum width; the
// STYLE_ tokens are resolved by the window's style.
#pragma once

inline constexpr char kQuestionBoxStyle[] =
    "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
    "min-width:%1px; min-height: 30px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
    "#STYLE_MAINCOLOR+3; }";
