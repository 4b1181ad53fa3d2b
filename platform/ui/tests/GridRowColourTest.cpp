/*
 * Checks that colouring a grid row paints each of its cells, leaves the other rows alone, and
 * makes that row the current and selected one. The second test passes rows outside the grid and a
 * null grid, and expects an exception with no cell touched.
 */
#include "platform/ui/GridRowColour.h"
#include "testing/TestMain.h"

#include <QTableWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tervian;

TEST(GridRowColour, PaintsTheWholeRowAndNothingElse) {
    for (const int columns : {1, 3}) {
        QTableWidget grid(4, columns);
        // Just one cell gets an item; the others are null, so painting the row has to create
        // theirs while keeping this one's text.
        grid.setItem(2, 0, new QTableWidgetItem("kept text"));
        // The lowest byte is red: C8 is 200, F0 is 240 and FD is 253.
        const QColor colour = ui::colourFromBgr(0xFDF0C8);  // stored blue-green-red
        EXPECT_EQ(colour, QColor(200, 240, 253));

        ui::Set_GridRowBackColor(&grid, colour, 2);

        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < columns; ++column) {
                const QTableWidgetItem* item = grid.item(row, column);
                // A cell without an item counts as unpainted, which is what the other rows are
                // expected to be.
                const bool painted = item && item->background().color() == colour;
                EXPECT_EQ(painted, row == 2) << row << "," << column;
            }
        EXPECT_EQ(grid.item(2, 0)->text(), "kept text");
        EXPECT_EQ(grid.currentRow(), 2);
        EXPECT_EQ(grid.currentColumn(), 0);
        // Used to leave the selection on the first cell alone.
        const QList<QTableWidgetSelectionRange> selected = grid.selectedRanges();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0].topRow(), 2);
        EXPECT_EQ(selected[0].bottomRow(), 2);
        EXPECT_EQ(selected[0].leftColumn(), 0);
        EXPECT_EQ(selected[0].rightColumn(), columns - 1);
    }
}

TEST(GridRowColour, ARowOutsideTheGridPaintsNothing) {
    QTableWidget grid(2, 2);
    // Rows count from 0, so 2 is the first one past the end of a two-row grid.
    EXPECT_THROW(ui::Set_GridRowBackColor(&grid, Qt::red, 2), std::out_of_range);
    EXPECT_THROW(ui::Set_GridRowBackColor(&grid, Qt::red, -1), std::out_of_range);
    EXPECT_THROW(ui::Set_GridRowBackColor(nullptr, Qt::red, 0), std::invalid_argument);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(grid.item(row, column), nullptr);
}
