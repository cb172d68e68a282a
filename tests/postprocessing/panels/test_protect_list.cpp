// The protection-mask list of the dock's protection combo boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <set>

#include "postprocessing/panels/pp_protect_list.h"

TEST(ProtectList, RowsValuesAndSeparators) {
    fillSharpenProtectMaskComboBox(nullptr);  // nothing happens
    QComboBox box;
    fillSharpenProtectMaskComboBox(&box);
    ASSERT_EQ(box.count(), 146);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.currentData().toInt(), 0);
    EXPECT_EQ(box.maxVisibleItems(), 80);
    std::set<int> values;
    int separators = 0;
    for (int row = 0; row < box.count(); ++row) {
        const QVariant data = box.itemData(row);
        if (!data.isValid()) {
            ++separators;
            EXPECT_TRUE(box.itemText(row).isEmpty()) << row;
            continue;
        }
        const int value = data.toInt();
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 108);
        EXPECT_TRUE(values.insert(value).second) << "value " << value << " twice";
    }
    EXPECT_EQ(separators, 37);
    EXPECT_EQ(values.size(), 109u);
    // Values are not row numbers; project rows map to their entries.
    struct Case {
        int row, value;
    };
    for (const Case c : {Case{6, 20}, Case{20, 103}, Case{47, 29}, Case{145, 100}, Case{1, -1}})
        EXPECT_EQ(box.itemData(c.row).isValid() ? box.itemData(c.row).toInt() : -1, c.value) << c.row;
    // Filling twice appends a second copy.
    fillSharpenProtectMaskComboBox(&box);
    EXPECT_EQ(box.count(), 292);
    EXPECT_EQ(box.itemData(146 + 47).toInt(), 29);
}
