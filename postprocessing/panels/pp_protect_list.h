// The one list of protection-mask types that every protection combo box of the post-processing
// dock (colour tones, grain, Virtual Detail, optimiser) and the RAW development module offer.
#pragma once

class QComboBox;

// Appends the 146 rows of the list (109 mask types with their value as user data, 37
// separators) after any rows the box has, and shows up to 80 rows at once. Null: nothing.
void fillSharpenProtectMaskComboBox(QComboBox* comboBox);
